/*
 * Registers each catalogue form class with the form registry under its class name. Each name is
 * paired with a factory that builds the form from the application context and a parent widget, so
 * forms can be opened later by name.
 */
#include "masterdata/MasterdataForms.h"

#include "frameworks/Shell.h"
#include "masterdata/Tfm_Dictionary.h"
#include "masterdata/Tfm_Employee.h"
#include "masterdata/Tfm_GroupSms.h"
#include "masterdata/Tfm_Product.h"
#include "masterdata/Tfm_Units.h"
#include "masterdata/Tfm_User.h"
#include "masterdata/TreeCatalogueForms.h"

namespace lnjxc {

namespace {
template <class Form>
void add(const char* className) {
    // The lambda captures nothing and is stored by the registry; each call of it builds a new Form
    // with the context and parent it is handed.
    FormRegistry::registerForm(QString::fromLatin1(className),
                               [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Form(ctx, parent); });
}
}  // namespace

// Registering again puts back a class that was removed or replaced meanwhile.
void registerMasterdataForms() {
    add<Tfm_Dept>("Tfm_Dept");
    add<Tfm_ProductClass>("Tfm_ProductClass");
    add<Tfm_UnitClass>("Tfm_UnitClass");
    add<Tfm_Employee>("Tfm_Employee");
    add<Tfm_Product>("Tfm_Product");
    add<Tfm_Units>("Tfm_Units");
    add<Tfm_Dictionary>("Tfm_Dictionary");
    add<Tfm_User>("Tfm_User");
    add<Tfm_EmpSMS>("Tfm_EmpSMS");
    add<Tfm_UnitSMS>("Tfm_UnitSMS");
}

}  // namespace lnjxc
