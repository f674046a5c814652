#include "masterdata/MasterdataForms.h"

#include "app/Shell.h"
#include "masterdata/Tfm_Dictionary.h"
#include "masterdata/Tfm_Employee.h"
#include "masterdata/Tfm_Product.h"
#include "masterdata/Tfm_Units.h"
#include "masterdata/TreeCatalogueForms.h"

namespace lnjxc {

void registerMasterdataForms() {
    static bool done = false;
    if (done) return;
    done = true;
    static FormRegistrar<Tfm_Dept> dept("Tfm_Dept");
    static FormRegistrar<Tfm_ProductClass> productClass("Tfm_ProductClass");
    static FormRegistrar<Tfm_UnitClass> unitClass("Tfm_UnitClass");
    static FormRegistrar<Tfm_Employee> employee("Tfm_Employee");
    static FormRegistrar<Tfm_Product> product("Tfm_Product");
    static FormRegistrar<Tfm_Units> units("Tfm_Units");
    static FormRegistrar<Tfm_Dictionary> dictionary("Tfm_Dictionary");
}

}  // namespace lnjxc
