#pragma once
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"
#include "masterdata/SmsMarks.h"

namespace lnjxc {

// 员工信息: employee code, name, department, duty and so on. A card number of
// a length other than 15 or 18 is pointed out when the box is left; the value
// stays, and nothing else of the row is touched.
class Tfm_EmployeeEdit : public Tfm_BaseSingleEdit {
    Q_OBJECT
public:
    explicit Tfm_EmployeeEdit(AppContext& ctx, QWidget* parent = nullptr);
    // Leaving the card number box.
    void checkCardNumber();
};

// The employee list beside the department tree, with SMS marks. As a picker it
// admits the duties handed over (PickFilter types) and employees without a duty.
class Tfm_Employee : public TSmsCatalogueList {
    Q_OBJECT
public:
    explicit Tfm_Employee(AppContext& ctx, QWidget* parent = nullptr);

protected:
    TEditBase* CreateEditor() override { return new Tfm_EmployeeEdit(ctx(), this); }
};

}  // namespace lnjxc
