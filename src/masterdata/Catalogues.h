#pragma once
// The catalogues as declarations: what each list shows and refuses to delete,
// what each edit dialog edits, proposes and refuses. The forms stand on these;
// the rules are read headless by the services and the tests.
#include "frameworks/EditDefinition.h"
#include "frameworks/ListDefinition.h"

#include <QStringList>

namespace lnjxc {

// One tree catalogue (departments, goods classes, partner classes): the same
// list and dialog with other tables, captions and rights.
struct TreeCatalogue {
    QString className;  // "Tfm_Dept"
    QString editClassName;
    ListDefinition list;
    EditDefinition edit;
};
const TreeCatalogue& deptCatalogue();
const TreeCatalogue& productClassCatalogue();
const TreeCatalogue& unitClassCatalogue();

const ListDefinition& employeeList();
const EditDefinition& employeeEdit();
const ListDefinition& productList();
const EditDefinition& productEdit();
const ListDefinition& unitsList();
const EditDefinition& unitsEdit();

// The partner types (tUnit.Prop) and the sets the documents' pickers admit.
QStringList partnerTypes();
QStringList supplierTypes();
QStringList customerTypes();

// A card number may be left empty or have 15 or 18 characters.
bool cardNumberLengthOk(const QString& cardNo);
QString cardNumberNotice();

// The SMS marks of the employee and partner lists.
struct SmsMarkSettings {
    QString rightsPrefix;  // the send right is this prefix + "09"
    QString nothingTicked; // the notice when no row is ticked
    QString dialogClass;   // the group-SMS dialog opened over the list
};
SmsMarkSettings employeeSms();
SmsMarkSettings unitsSms();

}  // namespace lnjxc
