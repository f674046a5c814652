#pragma once
// The stock subsystem's documents as kinds of the one document entry form:
// other receipt (Tfm_RKGLEdit), other issue (Tfm_CKGLEdit), stock transfer
// (Tfm_DBGLEdit), stocktaking (Tfm_PDGLEdit) and cost re-pricing
// (Tfm_KCTJEdit), with the rules in which they differ from the purchase
// receipt.
#include "documents/DocumentKind.h"

#include <QString>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::stockdocs {

const documents::DocumentKind& otherReceipt();
const documents::DocumentKind& otherIssue();
const documents::DocumentKind& stockTransfer();
const documents::DocumentKind& stocktaking();
const documents::DocumentKind& costRepricing();

// Joins the five kinds to the program's document kinds (once; later calls do nothing).
void addStockDocumentKinds();

// The check made before a document of `kind` is approved, by its form and by
// the lists that approve documents: for a re-pricing, the saved quantities
// summed per goods and condition against the store's stock now
// ("商品(code,name)调价数量不能大于当前库存数量!"); a failed read gives the read
// text. Empty: the approval goes on (the stock procedure checks again under lock).
QString refuseBeforeApproval(Tfm_DM& dm, TBillType kind, qint64 id);

}  // namespace lnjxc::stockdocs
