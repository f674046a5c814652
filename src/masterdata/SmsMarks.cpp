/*
 * Adds group-SMS marking to a list. TSmsMarks creates three actions and a drop-down tool button on
 * the list's toolbar, ticks or clears the SMS column of the list's flat grid, and collects the
 * ticked rows as recipients. send checks the list's approve right and that something is ticked,
 * then opens the configured dialog modally with the list as parent. TSmsCatalogueList exposes the
 * recipients through SmsRecipientSource so that the dialog can read them back.
 */
#include "masterdata/SmsMarks.h"

#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/ListBase.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace lnjxc {

const QString& TSmsMarks::field() {
    static const QString f = QStringLiteral("SMS");
    return f;
}

// The marks object and its actions are children of the list, so they are destroyed with it.
TSmsMarks::TSmsMarks(TListBase* list, const SmsMarkSettings& settings) : QObject(list), list_(list), settings_(settings) {
    act_SMS = new QAction(QStringLiteral("群 发"), list);
    act_SMS->setObjectName(QStringLiteral("act_SMS"));
    act_SelectAll = new QAction(QStringLiteral("全 选"), list);
    act_SelectAll->setObjectName(QStringLiteral("act_SelectAll"));
    act_ClearAll = new QAction(QStringLiteral("全 消"), list);
    act_ClearAll->setObjectName(QStringLiteral("act_ClearAll"));
    connect(act_SMS, &QAction::triggered, this, &TSmsMarks::send);
    connect(act_SelectAll, &QAction::triggered, this, [this] { tickAll(true); });
    connect(act_ClearAll, &QAction::triggered, this, [this] { tickAll(false); });
    // Sending stays off while the group-SMS dialog is not part of the program.
    act_SMS->setEnabled(FormRegistry::contains(settings_.dialogClass));

    button_ = new QToolButton(list->ToolBar);
    button_->setObjectName(QStringLiteral("btn_SMS"));
    button_->setText(QStringLiteral("群 发"));
    auto* menu = new QMenu(button_);
    menu->addActions({act_SMS, act_SelectAll, act_ClearAll});
    button_->setMenu(menu);
    button_->setPopupMode(QToolButton::MenuButtonPopup);
    // Clicking the main part of the button triggers act_SMS, so the button follows its enabled
    // state; the arrow opens the menu.
    connect(button_, &QToolButton::clicked, act_SMS, &QAction::trigger);
    list->ToolBar->insertWidget(list->bar_Print, button_);  // after the show button
}

void TSmsMarks::tickAll(bool on) {
    TDataGrid* grid = list_->flatGrid();
    if (!grid || !grid->isOpen() || grid->isEmpty()) return;
    grid->tickAll(field(), on);
    // sourceRow(0) maps the first row as shown to its index in the loaded rows.
    grid->setCurrentRow(grid->model()->sourceRow(0));
}

std::vector<Row> TSmsMarks::recipients() const {
    std::vector<Row> out;
    TDataGrid* grid = list_->flatGrid();
    if (!grid || !grid->isOpen()) return out;
    // tickedRows gives indexes into rows(), and those rows are copied out in that order.
    for (int r : grid->tickedRows(field())) out.push_back(grid->rows().at(r));
    return out;
}

void TSmsMarks::send() {
    // Sending is gated by the approve right under the configured rights prefix.
    if (!list_->ctx().hasRight(settings_.rightsPrefix, TRightOp::roApprove)) {
        list_->info(noRightMessage());
        return;
    }
    if (recipients().empty()) {
        list_->info(settings_.nothingTicked);
        return;
    }
    // Modal over the list, freed afterwards; it reads the recipients from its parent.
    list_->ctx().shell.ShowModalForm(list_->ctx(), settings_.dialogClass, list_);
}

TSmsCatalogueList::TSmsCatalogueList(AppContext& ctx, const ListDefinition& definition, const SmsMarkSettings& sms, QWidget* parent)
    : Tfm_BaseSingle(ctx, definition, parent), sms_(new TSmsMarks(this, sms)) {}

std::vector<Row> TSmsCatalogueList::smsRecipients() const { return sms_->recipients(); }

}  // namespace lnjxc
