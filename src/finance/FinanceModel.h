#pragma once
// What the finance document models share over the document model base: the
// header fields every finance document has and their entry. A saved finance
// document is never edited nor approved; a model says only what its own
// document is.
#include "documents/DocumentModelBase.h"
#include "finance/FinanceStore.h"

namespace lnjxc::finance {

using documents::LoadFailed;

class FinanceModel : public documents::DocumentModelBase {
    Q_OBJECT
public:
    FinanceModel(Tfm_DM& dm, const Session& session, documents::DocumentPrompter& prompter, QObject* parent = nullptr)
        : DocumentModelBase(dm, session, prompter, parent) {}

    const FinanceHeader& header() const { return *head_; }

    // ---- header entry (ignored outside entry mode; the number only while adding)
    void setBillNo(const QString& billNo);
    void setDate(const QDate& date);
    void setHandler(const QString& name);
    void setMemo(const QString& text);

protected:
    qint64 documentId() const override { return head_->AutoID; }
    void startDocument(const QString& billNo, const QDate& date, const QString& operatorName) override;
    // A new document's own defaults, after its number, date and operator.
    virtual void newDocumentDefaults() {}

    // The derived model's document header (a member that lives as long as the model).
    void bindHeader(FinanceHeader& header) { head_ = &header; }
    FinanceHeader& head() { return *head_; }

private:
    FinanceHeader* head_ = nullptr;
};

// A finance document's model over its service and its document: loading,
// numbering, saving, deleting and browsing are the service's.
template <class Service, class Kind, class Doc>
class FinanceDocumentModel : public FinanceModel {
public:
    FinanceDocumentModel(Tfm_DM& dm, const Session& session, const Kind& kind, documents::DocumentPrompter& prompter, QObject* parent)
        : FinanceModel(dm, session, prompter, parent), service_(dm, kind) {
        bindHeader(doc_);
    }

    const Kind& kind() const { return service_.kind(); }
    const Doc& doc() const { return doc_; }

protected:
    // The document was loaded or cleared.
    virtual void documentSet() {}

    QString rightsPrefix() const override { return kind().rightsPrefix; }
    bool loadDocument(qint64 id) override {
        QString message;
        std::optional<Doc> d = service_.load(id, &message);
        if (!message.isEmpty()) throw LoadFailed{message};
        if (!d) return false;
        doc_ = std::move(*d);
        documentSet();
        return true;
    }
    void clearDocument() override {
        doc_ = Doc();
        documentSet();
    }
    DocumentNumber nextNumber() override { return service_.nextNumber(); }
    WriteOutcome saveDocument() override { return service_.save(doc_); }
    QString refuseDelete(qint64 id) override { return service_.refuseDelete(id); }
    WriteOutcome removeDocument(qint64 id) override { return service_.remove(id); }
    std::optional<qint64> browseDocuments(BillStep step, qint64 currentId, QString* message) override {
        return service_.browse(step, currentId, message);
    }

    Service service_;
    Doc doc_;
};

}  // namespace lnjxc::finance
