#pragma once
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"
#include "masterdata/SmsMarks.h"

namespace lnjxc {

// 往来单位信息. The running balance jcje is shown in the list only and never
// written here: saving writes the changed columns alone, so a balance that a
// receipt or payment changed meanwhile stays as the finance documents left it.
class Tfm_UnitsEdit : public Tfm_BaseSingleEdit {
    Q_OBJECT
public:
    explicit Tfm_UnitsEdit(AppContext& ctx, QWidget* parent = nullptr);
};

// The partner list beside the partner-class tree, with SMS marks and the sum
// of the balances of the rows shown. As a picker it admits the partner types
// handed over (suppliers, customers) and partners without a type.
class Tfm_Units : public TSmsCatalogueList {
    Q_OBJECT
public:
    explicit Tfm_Units(AppContext& ctx, QWidget* parent = nullptr);

protected:
    TEditBase* CreateEditor() override { return new Tfm_UnitsEdit(ctx(), this); }
};

}  // namespace lnjxc
