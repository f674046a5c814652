#pragma once
// The one form of every stock document (Tfm_CGGLEdit and the kinds after it):
// the document entry form over a kind's description, its header editors, the
// line grid and the document editing model. The form maps the model's state to
// its controls and hands the operator's entries to the model.
#include "documents/DocumentFormBase.h"
#include "documents/DocumentKind.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace lnjxc {
class TLookupEdit;
}

namespace lnjxc::documents {

class DocumentModel;
class TLineGrid;

class TStockDocumentForm : public TDocumentFormBase {
    Q_OBJECT
public:
    TStockDocumentForm(AppContext& ctx, const DocumentKind& kind, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return kind_; }
    DocumentModel& model() const { return *model_; }
    TLineGrid* gd_list() const { return grid_; }

    // ---- header and foot editors
    QLineEdit* edt_BillNo = nullptr;
    QDateEdit* edt_Date = nullptr;
    QLineEdit* edt_OptName = nullptr;
    TLookupEdit* edt_StoreName = nullptr;
    TLookupEdit* edt_StoreName2 = nullptr;  // transfer only
    TLookupEdit* edt_Unit = nullptr;
    QLineEdit* edt_SHXX = nullptr;  // the customer's contact text (issues to customers)
    TLookupEdit* edt_LYR = nullptr;  // the requisitioner or returner
    QLineEdit* edt_JJDH = nullptr;   // the service ticket's number
    QComboBox* cmb_LY = nullptr;
    TLookupEdit* edt_Handler = nullptr;
    QLineEdit* edt_yhe = nullptr;
    QComboBox* cmb_FKFS = nullptr;
    QLineEdit* edt_fkje = nullptr;
    QLineEdit* edt_InvoiceNo = nullptr;
    QLineEdit* edt_Memo = nullptr;
    QLineEdit* edt_zje = nullptr;
    QLineEdit* edt_wfje = nullptr;

    // ---- the goods of a line: the button (or Ctrl+Enter) and a typed code
    void gd_listCodePropertiesButtonClick(int row);
    void dst_DetailCodeSetText(int row, const QString& text);

protected:
    bool fillLists() override;
    void showHeader(bool all) override;
    void applyViewMode(bool viewOnly) override;
    QWidget* firstEditor() const override;
    void fillReport(reports::ReportEngine& engine, bool design) override;
    reports::ReportTemplate defaultReport() const override;

private:
    void buildHeader();
    void buildFoot();
    QLineEdit* decimalEditor(const char* name);
    TLookupEdit* lookupEditor(const char* name);

    const DocumentKind& kind_;
    DocumentModel* model_ = nullptr;
    TLineGrid* grid_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace lnjxc::documents
