#include "finance/FinanceModel.h"

#include "data/Session.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"

namespace lnjxc::finance {

FinanceModel::FinanceModel(Tfm_DM& dm, const Session& session, documents::DocumentPrompter& prompter, QObject* parent)
    : QObject(parent), dm_(dm), session_(session), prompter_(prompter) {}

bool FinanceModel::hasRight(TRightOp op) {
    if (HasRight(dm_, session_.OperatorCode, session_.OperatorIsAdmin, rightCode(rightsPrefix(), op))) return true;
    return refuse(noRightMessage());
}

bool FinanceModel::refuse(const QString& text) {
    prompter_.notice(text);
    return false;
}

void FinanceModel::notice(const QString& text) { prompter_.notice(text); }
bool FinanceModel::ask(const QString& text) { return prompter_.ask(text); }

void FinanceModel::changed() {
    dirty_ = true;
    emit headerChanged();
}

bool FinanceModel::loadBill(TRecordId id) {
    bool found = false;
    try {
        found = !id.isNone() && loadDocument(id.value());
    } catch (const LoadFailed& f) {
        return refuse(f.message);
    }
    if (!found) clearDocument();
    billId_ = id;
    exists_ = found;
    dirty_ = false;
    emit linesReset();
    emit documentChanged();
    return true;
}

bool FinanceModel::add() {
    if (entering() || !hasRight(TRightOp::roAdd)) return false;
    mode_ = TOpenMode::Add;
    loadBill(TRecordId());
    const FinanceNumber n = nextNumber();
    if (!n.ok) notice(n.message);
    FinanceHeader& h = head();
    h.BillNo = n.billNo;
    h.date = QDate::currentDate();
    h.OptName = session_.OperatorName.trimmed();
    startDocument();
    exists_ = true;
    dirty_ = false;
    emit linesReset();
    emit documentChanged();
    return true;
}

void FinanceModel::cancel() {
    if (!entering()) return;
    const bool added = mode_ == TOpenMode::Add;
    mode_ = TOpenMode::View;
    if (added) browse(BillStep::Last);
    else loadBill(billId_);
}

bool FinanceModel::save() {
    if (!entering() || !beforeSave()) return false;
    const WriteOutcome o = saveDocument();
    if (!o.ok) return refuse(o.message);
    notice(o.message);
    mode_ = TOpenMode::View;
    loadBill(TRecordId(o.id));
    return true;
}

bool FinanceModel::remove() {
    if (entering() || !hasRight(TRightOp::roDelete)) return false;
    if (!exists_ || head().AutoID <= 0) return refuse(documents::docText::noData());
    const qint64 id = head().AutoID;
    if (const QString r = refuseDelete(id); !r.isEmpty()) return refuse(r);
    if (!ask(documents::docText::askDelete())) return false;
    const WriteOutcome o = removeDocument(id);
    if (!o.ok) return refuse(o.message);
    notice(o.message);
    browse(BillStep::Last);
    return true;
}

bool FinanceModel::browse(BillStep step) {
    if (entering()) return false;
    const bool relative = step == BillStep::Previous || step == BillStep::Next;
    const qint64 current = exists_ ? head().AutoID : 0;
    if (relative && current <= 0) return false;
    QString message;
    const std::optional<qint64> id = browseDocuments(step, current, &message);
    if (id) return loadBill(TRecordId(*id));
    if (!message.isEmpty()) return refuse(message);
    return !relative && loadBill(TRecordId());
}

void FinanceModel::setBillNo(const QString& billNo) {
    if (mode_ != TOpenMode::Add) return;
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
