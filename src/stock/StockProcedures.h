#pragma once
#include <QString>

namespace lnjxc {

class Tfm_DM;

// The answer of a stock procedure: Succ 1 means the document was applied (or
// taken back); any other value is a refusal whose reason says why (for a
// shortage: the goods, the store and the quantity there). Nothing of a refused
// call remains.
struct ProcedureResult {
    int Succ = 0;
    QString reason;
    bool ok() const { return Succ == 1; }
};

// Applies the approved document `autoId` of kind `billType` to the stock:
// tStoreBalance at moving weighted average cost per store, goods and condition,
// the lines' cbj where the kind records it, the requisition lines' hys/gfs,
// and a movement record (tStockMove) of everything it changed. Refuses a
// missing header, another kind, an approved document, a store <= 0, a line
// without goods, a balance that would go below zero, and consumption or
// return lines whose requisition line does not exist, is not approved or would
// be drawn beyond its quantity.
//
// Runs inside the caller's transaction on the caller's connection and never
// commits; the caller stamps the approval and commits, or rolls back.
// Statement failures throw DbError.
ProcedureResult p_UpdateStore(Tfm_DM& dm, qint64 autoId, int billType);

// Takes back exactly what p_UpdateStore did for that document, from its
// movement record. Refuses a missing header, another kind, an unapproved
// document, a requisition that consumption or return documents draw on, and a
// balance that would go below zero.
ProcedureResult p_UndoUpdateStore(Tfm_DM& dm, qint64 autoId, int billType);

}  // namespace lnjxc
