/*
 * Carries out the toolbar operations that every document family shares, and leaves what a document
 * is to the family's virtual hooks. Each operation checks the mode and the right first, then calls
 * the hooks in a fixed order. A refusal is shown through the prompter and the operation returns
 * false. loadBill is the one place that replaces the shown document: it sets billId_, exists_ and
 * dirty_, calls documentReplaced and announces the change, and add, cancel, saved and browse all
 * reload through it.
 */
#include "documents/DocumentModelBase.h"

#include "data/Session.h"
#include "documents/DocumentTexts.h"

namespace lnjxc::documents {

DocumentModelBase::DocumentModelBase(Tfm_DM& dm, const Session& session, DocumentPrompter& prompter, QObject* parent)
    : QObject(parent), dm_(dm), session_(session), prompter_(prompter) {}

bool DocumentModelBase::hasRight(TRightOp op) {
    if (HasRight(dm_, session_.OperatorCode, session_.OperatorIsAdmin, rightCode(rightsPrefix(), op))) return true;
    return refuse(noRightMessage());
}

bool DocumentModelBase::refuse(const QString& text) {
    notice(text);
    return false;
}

bool DocumentModelBase::needDocument() {
    if (exists_ && documentId() > 0) return true;
    return refuse(docText::noData());
}

void DocumentModelBase::setMode(TOpenMode m) {
    mode_ = m;
    emit documentChanged();
}

void DocumentModelBase::changed() {
    dirty_ = true;
    emit headerChanged();
}

void DocumentModelBase::markSaved(TRecordId id) {
    billId_ = id;
    dirty_ = false;
}

bool DocumentModelBase::loadBill(TRecordId id) {
    bool found = false;
    try {
        found = !id.isNone() && loadDocument(id.value());
    } catch (const LoadFailed& f) {
        return refuse(f.message);
    }
    // An empty id or a missing row leaves an empty document shown.
    if (!found) clearDocument();
    billId_ = id;
    exists_ = found;
    dirty_ = false;
    documentReplaced();
    emit documentChanged();
    return true;
}

bool DocumentModelBase::add() {
    if ((entering() && !addsWhileEntering()) || !hasRight(TRightOp::roAdd)) return false;
    mode_ = TOpenMode::Add;
    // The mode is already Add, so the documentChanged emitted inside loadBill reports add mode.
    loadBill(TRecordId());
    const DocumentNumber n = nextNumber();
    if (!n.ok) notice(n.message);
    startDocument(n.billNo, QDate::currentDate(), session_.OperatorName.trimmed());
    // loadBill of an empty id left exists_ false; the new header counts as shown.
    exists_ = true;
    dirty_ = false;
    emit documentChanged();
    return true;
}

void DocumentModelBase::cancel() {
    if (!entering()) return;
    const TOpenMode old = mode_;
    entryCancelled();
    setMode(TOpenMode::View);
    // An added document has no saved id to reload, so cancel moves to the last one instead.
    if (old == TOpenMode::Add) browse(BillStep::Last);
    else loadBill(billId_);
}

bool DocumentModelBase::save() {
    if (!entering() || !beforeSave()) return false;
    const WriteOutcome o = saveDocument();
    if (!o.ok) return refuse(o.message);
    saved(o);
    return true;
}

void DocumentModelBase::saved(const WriteOutcome& o) {
    notice(o.message);
    // The id is set before the reload, so a new document is read back under its new key.
    markSaved(TRecordId(o.id));
    setMode(TOpenMode::View);
    loadBill(billId_);
}

bool DocumentModelBase::remove() {
    if (entering() || !hasRight(TRightOp::roDelete) || !needDocument()) return false;
    const qint64 id = documentId();
    if (const QString r = refuseDelete(id); !r.isEmpty()) return refuse(r);
    if (!ask(docText::askDelete())) return false;
    const WriteOutcome o = removeDocument(id);
    if (!o.ok) return refuse(o.message);
    notice(o.message);
    browse(BillStep::Last);
    return true;
}

bool DocumentModelBase::browse(BillStep step) {
    if (entering()) return false;
    const bool relative = step == BillStep::Previous || step == BillStep::Next;
    const qint64 current = exists_ ? documentId() : 0;
    // Previous and Next need a saved document to step from; First and Last do not.
    if (relative && current <= 0) return false;
    QString message;
    const std::optional<qint64> id = browseDocuments(step, current, &message);
    if (id) return loadBill(TRecordId(*id));
    if (!message.isEmpty()) return refuse(message);
    // When First or Last find nothing, an empty document is shown; a relative step keeps the
    // current one.
    return !relative && loadBill(TRecordId());
}

}  // namespace lnjxc::documents
