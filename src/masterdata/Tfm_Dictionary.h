#pragma once
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"

class QComboBox;

namespace lnjxc {

// An entry of one dictionary kind: code proposed within the kind, the goods
// categories for fault, cause, measure and repair-item kinds, the price for
// repair items. Codes may repeat.
class Tfm_DictionaryEdit : public Tfm_BaseSingleEdit {
    Q_OBJECT
public:
    // `kind`: the entry's kind (DictClass); `caption`: the page's caption (the selector's text).
    Tfm_DictionaryEdit(AppContext& ctx, int kind, const QString& caption, QWidget* parent = nullptr);
    int DictClass;

protected:
    std::vector<ColumnValue> CodeScope() const override;
    void NewRecord() override;
};

// 系统字典: one kind at a time, chosen in the kind selector on the toolbar. A
// picker shows the kind it was opened for (PickFilter kind), with the
// selector disabled (and empty for a kind the selector does not offer).
// Built-in entries (stop 2) show always and can be neither edited nor deleted;
// stopped entries cannot be deleted; a store named by a document or a stock
// balance cannot be deleted.
class Tfm_Dictionary : public Tfm_BaseSingle {
    Q_OBJECT
public:
    explicit Tfm_Dictionary(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* cmb_Kind = nullptr;
    // The list's kind: the picker's kind, else the selector's (0: none chosen).
    int currentKind() const;

    void FormShow() override;
    void LoadList() override;
    SqlFilter ListFilter() const override;
    bool BeforeEdit() override;
    bool BeforeDelete() override;
    bool RefuseDelete() override;
    void DefineReportVariables(std::vector<ReportVariable>& vars) override;
    void FillReportVariables(std::vector<ReportVariable>& vars) override;

protected:
    TEditBase* CreateEditor() override;

private:
    // The checks shared by edit and delete: a kind chosen, rows there.
    bool kindAndRows();
    int selectorKind() const;
};

}  // namespace lnjxc
