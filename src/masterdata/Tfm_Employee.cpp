/*
 * Builds the employee editor, which warns about a card number of the wrong length when its box is
 * left, and the employee list with SMS marks.
 */
#include "masterdata/Tfm_Employee.h"

#include "masterdata/Catalogues.h"

#include <QLineEdit>

namespace lnjxc {

Tfm_EmployeeEdit::Tfm_EmployeeEdit(AppContext& ctx, QWidget* parent) : Tfm_BaseSingleEdit(ctx, employeeEdit(), parent) {
    setObjectName(QStringLiteral("fm_EmployeeEdit"));
    if (auto* card = editor<QLineEdit>(QStringLiteral("cardno")))
        connect(card, &QLineEdit::editingFinished, this, &Tfm_EmployeeEdit::checkCardNumber);
}

void Tfm_EmployeeEdit::checkCardNumber() {
    auto* card = editor<QLineEdit>(QStringLiteral("cardno"));
    // No notice appears when the box is missing, read-only, or the record is not being edited.
    // When it does appear, the text is kept and reselected for correction.
    if (!card || card->isReadOnly() || !dst_List()->editing() || cardNumberLengthOk(card->text())) return;
    info(cardNumberNotice());
    card->selectAll();
    card->setFocus();
}

Tfm_Employee::Tfm_Employee(AppContext& ctx, QWidget* parent) : TSmsCatalogueList(ctx, employeeList(), employeeSms(), parent) {}

}  // namespace lnjxc
