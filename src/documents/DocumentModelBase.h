#pragma once
// The document form without its widgets, whatever the family: the document
// shown, the open mode, whether it was changed since it was loaded, and the
// toolbar operations in the form's order with its texts (loading, browsing,
// adding with a proposed number, cancelling, saving, deleting; editing and
// approving for the families that approve). A family's model says only what
// its document is: how it is read, numbered, checked, written and deleted.
#include "data/Messages.h"
#include "data/Numbering.h"
#include "data/Rights.h"
#include "data/Vocabulary.h"
#include "documents/DocumentStore.h"

#include <QDate>
#include <QObject>
#include <optional>

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::documents {

// How a model speaks to the operator: notices and Yes/No questions. The form
// answers through its notifier; tests by script. Never called while a
// transaction is open.
class DocumentPrompter {
public:
    virtual ~DocumentPrompter() = default;
    virtual void notice(const QString& text) = 0;
    virtual bool ask(const QString& text) = 0;
};

// A read failure while loading, carrying its text.
struct LoadFailed {
    QString message;
};

class DocumentModelBase : public QObject {
    Q_OBJECT
public:
    DocumentModelBase(Tfm_DM& dm, const Session& session, DocumentPrompter& prompter, QObject* parent = nullptr);

    Tfm_DM& dm() const { return dm_; }
    const Session& session() const { return session_; }

    // ---- state
    TOpenMode mode() const { return mode_; }
    bool entering() const { return mode_ != TOpenMode::View; }
    TRecordId billId() const { return billId_; }
    // A header is shown (loaded, or a new one being added).
    bool hasDocument() const { return exists_; }
    // Something was entered since the document was loaded, added or edit began.
    bool dirty() const { return dirty_; }
    // The document shown carries the approval stamp (families that approve).
    virtual bool approved() const { return false; }

    // ---- loading (LoadBill): the document `id` of the family's kind, or an
    // empty one for none. A read failure is shown and leaves the document as it was.
    bool loadBill(TRecordId id);

    // ---- toolbar operations; each checks its right, then the state, asks
    // where the form asks, and shows the outcome. True when it was done.
    bool add();
    void cancel();
    bool save();
    bool remove();
    bool browse(BillStep step);
    // Families whose saved documents are edited and approved override these.
    virtual bool edit() { return false; }
    virtual bool approve() { return false; }
    virtual bool unapprove() { return false; }

    void notice(const QString& text) const { prompter_.notice(text); }
    bool ask(const QString& text) { return prompter_.ask(text); }

signals:
    // The document was replaced or the mode changed.
    void documentChanged();
    void headerChanged();
    void linesReset();
    void lineChanged(int row);

protected:
    // ---- what a family's model says about its document
    virtual QString rightsPrefix() const = 0;
    // The key of the header shown (0: none saved).
    virtual qint64 documentId() const = 0;
    // Reads the stored document (true) or finds none (false); a read failure
    // throws LoadFailed and leaves the document shown as it was.
    virtual bool loadDocument(qint64 id) = 0;
    // An empty document.
    virtual void clearDocument() = 0;
    // The document was loaded or cleared: its lines are shown again.
    virtual void documentReplaced() { emit linesReset(); }
    virtual DocumentNumber nextNumber() = 0;
    // A new document: the proposed number (empty when numbering failed), the
    // client's date and the operator, and the family's defaults.
    virtual void startDocument(const QString& billNo, const QDate& date, const QString& operatorName) = 0;
    // Before saving: pending entries (a line being entered) are settled and
    // the form's checks made; false stops the save (the refusal was shown).
    virtual bool beforeSave() { return true; }
    virtual WriteOutcome saveDocument() = 0;
    // After a save went through: by default its text is shown and the saved
    // document is loaded in view mode.
    virtual void saved(const WriteOutcome& outcome);
    // The refusal before the delete question, or empty.
    virtual QString refuseDelete(qint64 id) = 0;
    virtual WriteOutcome removeDocument(qint64 id) = 0;
    virtual std::optional<qint64> browseDocuments(BillStep step, qint64 currentId, QString* message) = 0;
    // Entry is being cancelled (before the document is loaded again).
    virtual void entryCancelled() {}
    // Whether add starts a new document over one being entered (dropping what
    // was entered); by default add works in view mode only.
    virtual bool addsWhileEntering() const { return false; }

    bool hasRight(TRightOp op);
    bool refuse(const QString& text);
    // A saved document must be shown; otherwise "对不起,当前无数据!".
    bool needDocument();
    // Sets the mode and announces it.
    void setMode(TOpenMode m);
    // An entry changed the header.
    void changed();
    // An entry changed the document (lines).
    void touched() { dirty_ = true; }
    // The document `id` was saved: it is the one shown from now on, unchanged.
    void markSaved(TRecordId id);
    // Nothing entered since now (edit begins).
    void markClean() { dirty_ = false; }

private:
    Tfm_DM& dm_;
    const Session& session_;
    DocumentPrompter& prompter_;
    TOpenMode mode_ = TOpenMode::View;
    TRecordId billId_;
    bool exists_ = false;
    bool dirty_ = false;
};

}  // namespace lnjxc::documents
