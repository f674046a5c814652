#pragma once
// The finance document forms on the document entry form's shape: receipts and
// payments (Tfm_SKGLEdit 销售收款单, Tfm_FKGLEdit 采购付款单) and other income
// and expense (Tfm_QTSREdit 其他收入单, Tfm_QTZCEdit 其他支出单). They are
// entered, viewed, browsed, deleted and printed, never edited or approved.
// Each form maps its headless model's state to its controls and hands the
// operator's entries to the model.
#include "documents/DocumentFormBase.h"
#include "finance/FinanceKinds.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace lnjxc {
class TLookupEdit;
}


namespace lnjxc::finance {

class FinanceModel;
class OtherMoneyModel;
class SettlementModel;
class TFinanceLineGrid;
class TFinanceLinesModel;

// What both finance forms share: the model behind the toolbar, the header
// editors every finance document has (number, date, operator, handler,
// remark), the line grid and the mapping of the model's state to them.
class TFinanceFormBase : public documents::TDocumentFormBase {
    Q_OBJECT
public:

    TFinanceLineGrid* gd_list() const { return grid_; }
    QLineEdit* edt_BillNo = nullptr;
    QDateEdit* edt_Date = nullptr;
    QLineEdit* edt_OptName = nullptr;
    TLookupEdit* edt_Handler = nullptr;
    QLineEdit* edt_Memo = nullptr;

protected:
    TFinanceFormBase(AppContext& ctx, const QString& formName, const QString& title, const QString& rightsPrefix, QWidget* parent);
    // The model and the grid's lines, made by the derived form's constructor.
    void attach(FinanceModel* model, TFinanceLinesModel* lines);
    FinanceModel& financeModel() const { return *model_; }
    // A read-only amount box.
    QLineEdit* amountBox(const char* name, QWidget* parent);
    void showHeader(bool all) override;
    void applyViewMode(bool viewOnly) override;

    bool refreshing_ = false;

private:
    FinanceModel* model_ = nullptr;
    TFinanceLineGrid* grid_ = nullptr;
};

// 销售收款单 / 采购付款单.
class TSettlementForm : public TFinanceFormBase {
    Q_OBJECT
public:
    TSettlementForm(AppContext& ctx, const SettlementKind& kind, QWidget* parent = nullptr);

    const SettlementKind& kind() const { return kind_; }
    SettlementModel& model() const { return *model_; }

    QComboBox* cmb_Type = nullptr;
    TLookupEdit* edt_Unit = nullptr;
    QComboBox* cmb_FKFS = nullptr;
    QLineEdit* edt_fkje = nullptr;
    QLineEdit* edt_InvoiceNo = nullptr;
    QLineEdit* edt_scjc = nullptr;
    QLineEdit* edt_kyje = nullptr;
    QLineEdit* edt_bcjc = nullptr;
    QCheckBox* chk_usejc = nullptr;

    // The partner box's button (the box itself resolves typed text on leaving).
    void edt_UnitPropertiesButtonClick();

protected:
    bool fillLists() override;
    void applyViewMode(bool viewOnly) override;
    void showHeader(bool all) override;
    void flushEditors() override;
    void fillReport(reports::ReportEngine& engine, bool design) override;
    reports::ReportTemplate defaultReport() const override;

private:
    const SettlementKind& kind_;
    SettlementModel* model_ = nullptr;
    bool typingAmount_ = false;
};

// 其他收入单 / 其他支出单.
class TOtherMoneyForm : public TFinanceFormBase {
    Q_OBJECT
public:
    TOtherMoneyForm(AppContext& ctx, const OtherMoneyKind& kind, QWidget* parent = nullptr);

    const OtherMoneyKind& kind() const { return kind_; }
    OtherMoneyModel& model() const { return *model_; }
    QLineEdit* edt_zje = nullptr;

protected:
    bool fillLists() override;
    void showHeader(bool all) override;
    void fillReport(reports::ReportEngine& engine, bool design) override;
    reports::ReportTemplate defaultReport() const override;

private:
    const OtherMoneyKind& kind_;
    OtherMoneyModel* model_ = nullptr;
    TFinanceLinesModel* lines_ = nullptr;
};

// Registers the four finance document forms and the finance query and ledger
// forms by class name, and the finance documents with the query base (once).
void registerFinanceForms();

}  // namespace lnjxc::finance
