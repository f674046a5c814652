#pragma once
// What the finance document forms share without their widgets: the document
// shown, the open mode (view, or adding a new document: a saved finance
// document is never edited), the header fields every finance document has,
// and the toolbar operations in the form's order with its texts: loading,
// adding with a proposed number, cancelling, saving, deleting and browsing
// within the kind. A document model says only what its own document is.
#include "data/Rights.h"
#include "data/Vocabulary.h"
#include "finance/FinanceStore.h"

#include <QDate>
#include <QObject>

namespace lnjxc {
struct Session;
}

namespace lnjxc::documents {
class DocumentPrompter;
}

namespace lnjxc::finance {

class FinanceModel : public QObject {
    Q_OBJECT
public:
    FinanceModel(Tfm_DM& dm, const Session& session, documents::DocumentPrompter& prompter, QObject* parent = nullptr);

    const Session& session() const { return session_; }
    Tfm_DM& dm() const { return dm_; }

    // ---- state
    TOpenMode mode() const { return mode_; }
    bool entering() const { return mode_ != TOpenMode::View; }
    TRecordId billId() const { return billId_; }
    bool hasDocument() const { return exists_; }
    // Something was entered since the document was added.
    bool dirty() const { return dirty_; }
    const FinanceHeader& header() const { return *head_; }

    // ---- loading and the toolbar; each checks its right and state, asks
    // where the form asks, and shows the outcome. True when it was done.
    // The document `id` of the kind, or an empty one for none; a read failure
    // is shown and leaves the document as it was.
    bool loadBill(TRecordId id);
    bool add();
    void cancel();
    bool save();
    bool remove();
    bool browse(BillStep step);

    // ---- header entry (ignored outside entry mode; the number only while adding)
    void setBillNo(const QString& billNo);
    void setDate(const QDate& date);
    void setHandler(const QString& name);
    void setMemo(const QString& text);

signals:
    // The document was replaced or the mode changed.
    void documentChanged();
    void headerChanged();
    void linesReset();
    void lineChanged(int row);

protected:
    // ---- what a document model says about its document
    virtual QString rightsPrefix() const = 0;
    // Loads the stored document (true) or finds none (false); a read failure
    // throws LoadFailed and leaves the document shown as it was.
    virtual bool loadDocument(qint64 id) = 0;
    // An empty document, then the defaults of a new one (the number is set after).
    virtual void clearDocument() = 0;
    virtual void startDocument() {}
    virtual FinanceNumber nextNumber() = 0;
    virtual WriteOutcome saveDocument() = 0;
    // Before saving: pending entries (a line being entered) are settled; false stops the save.
    virtual bool beforeSave() { return true; }
    virtual QString refuseDelete(qint64 id) = 0;
    virtual WriteOutcome removeDocument(qint64 id) = 0;
    virtual std::optional<qint64> browseDocuments(BillStep step, qint64 currentId, QString* message) = 0;

    // The derived model's document header (a member that lives as long as the model).
    void bindHeader(FinanceHeader& header) { head_ = &header; }
    FinanceHeader& head() { return *head_; }
    bool hasRight(TRightOp op);
    bool refuse(const QString& text);
    void notice(const QString& text);
    bool ask(const QString& text);
    // An entry changed the document.
    void changed();
    void touched() { dirty_ = true; }

private:
    Tfm_DM& dm_;
    const Session& session_;
    documents::DocumentPrompter& prompter_;
    FinanceHeader* head_ = nullptr;
    TOpenMode mode_ = TOpenMode::View;
    TRecordId billId_;
    bool exists_ = false;
    bool dirty_ = false;
};

// A read failure while loading, carrying its text.
struct LoadFailed {
    QString message;
};

}  // namespace lnjxc::finance
