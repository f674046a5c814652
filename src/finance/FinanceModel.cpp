/*
 * Sets the header fields shared by the finance models. Each setter writes the bound header and
 * calls changed() only in a mode that allows entry, so a viewed document's header stays as loaded.
 */
#include "finance/FinanceModel.h"

namespace lnjxc::finance {

void FinanceModel::startDocument(const QString& billNo, const QDate& date, const QString& operatorName) {
    FinanceHeader& h = head();
    h.BillNo = billNo;
    h.date = date;
    h.OptName = operatorName;
    newDocumentDefaults();
}

void FinanceModel::setBillNo(const QString& billNo) {
    // Only the number is limited to adding; the other setters accept any entry mode.
    if (mode() != TOpenMode::Add) return;
    head().BillNo = billNo;
    changed();
}

void FinanceModel::setDate(const QDate& date) {
    if (!entering()) return;
    head().date = date;
    changed();
}

void FinanceModel::setHandler(const QString& name) {
    if (!entering()) return;
    head().Handler = name;
    changed();
}

void FinanceModel::setMemo(const QString& text) {
    if (!entering()) return;
    head().memo = text;
    changed();
}

}  // namespace lnjxc::finance
