/*
 * Builds the linked-documents panel and wires its widgets to TicketLinks. The combo box, four tool
 * buttons and intake list send their events to the handlers, which call TicketLinks; its changed
 * signal runs showLinks, which rebuilds every widget from the links' state. The hidden combo box
 * and list hold the AutoIDs at the same rows as the visible ones. filling_ stops the combo's own
 * index changes during a rebuild from calling select again. Shortcuts on the combo, grid and list
 * press a button only when it is enabled.
 */
#include "service/TicketLinksPanel.h"

#include "frameworks/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace lnjxc::service {

TicketLinksPanel::TicketLinksPanel(TicketLinks& links, QWidget* parent) : QWidget(parent), links_(links) {
    setObjectName(QStringLiteral("pnl_Links"));
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setHorizontalSpacing(6);
    lay->setVerticalSpacing(3);

    // ---- the consumption documents: the number box with its buttons, the state and total
    auto* top = new QHBoxLayout();
    top->setSpacing(2);
    top->addWidget(new QLabel(QStringLiteral("耗用单号："), this));
    cmb_HYD = new QComboBox(this);
    cmb_HYD->setObjectName(QStringLiteral("cmb_HYD"));
    cmb_HYD->setMinimumWidth(150);
    top->addWidget(cmb_HYD);
    cmb_HYID = new QComboBox(this);
    cmb_HYID->setObjectName(QStringLiteral("cmb_HYID"));
    // Never placed in a layout; it exists only to track cmb_HYD by index.
    cmb_HYID->hide();
    edt_HYD = new QWidget(this);
    edt_HYD->setObjectName(QStringLiteral("edt_HYD"));
    auto* bl = new QHBoxLayout(edt_HYD);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(1);
    // The array positions follow ConsumptionButton's order Add, Edit, Delete, View; the handler
    // casts the index back to that enum.
    const char16_t* glyphs[4] = {u"＋", u"△", u"－", u"⊙"};
    const char16_t* hints[4] = {u"添加耗用单", u"编辑耗用单", u"删除耗用单", u"查看耗用单"};
    // The buttons belong to the number box, as a box's own buttons do: the
    // cursor never stops on them (Enter walking through the ticket would press
    // them); with the cursor in the box or the lines, keys press them.
    const QKeySequence keys[4] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                  QKeySequence(Qt::CTRL | Qt::Key_Return)};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(edt_HYD);
        b->setObjectName(QStringLiteral("edt_HYDButton%1").arg(i));
        b->setText(QString::fromUtf16(glyphs[i]));
        // The key is shown in the platform's native text, for example "Ins (Insert)" style
        // spellings as the OS writes them.
        b->setToolTip(QString::fromUtf16(hints[i]) + QStringLiteral(" (") + keys[i].toString(QKeySequence::NativeText) + QLatin1Char(')'));
        b->setFixedSize(24, 22);
        b->setFocusPolicy(Qt::NoFocus);
        // i is captured by value, so each button reports its own position.
        connect(b, &QToolButton::clicked, this, [this, i] { edt_HYDPropertiesButtonClick(i); });
        bl->addWidget(b);
        buttons[i] = b;
    }
    top->addWidget(edt_HYD);
    lbl_SH = new QLabel(this);
    lbl_SH->setObjectName(QStringLiteral("lbl_SH"));
    top->addSpacing(8);
    // Stretch 1 lets the status label take the remaining width of the row.
    top->addWidget(lbl_SH, 1);
    lay->addLayout(top, 0, 0);

    gd_list = new TDataGrid(this, QStringLiteral("gd_list"));
    const QString qty = QStringLiteral("0.##");
    const QString money = QStringLiteral("0.00");
    // The first column's footer shows the record count; the quantity and amount columns carry
    // footer sums in their own formats.
    gd_list->setColumns({GridColumn::text(QStringLiteral("Code"), QStringLiteral("物品编码"), 90).count(QStringLiteral("记录数：0")),
                         GridColumn::text(QStringLiteral("name"), QStringLiteral("物品名称"), 120),
                         GridColumn::text(QStringLiteral("spxh"), QStringLiteral("规格型号"), 80),
                         GridColumn::text(QStringLiteral("prop"), QStringLiteral("物品属性"), 60),
                         GridColumn::text(QStringLiteral("spdw"), QStringLiteral("单位"), 40),
                         GridColumn::text(QStringLiteral("status"), QStringLiteral("状态"), 40),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("耗用数量"), qty, 60).sum(qty),
                         GridColumn::number(QStringLiteral("dj"), QStringLiteral("单价"), money, 60),
                         GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), money, 70).sum(money),
                         GridColumn::text(QStringLiteral("spdl"), QStringLiteral("物品大类")).hidden(),
                         GridColumn::text(QStringLiteral("sppp"), QStringLiteral("物品品牌")).hidden(),
                         GridColumn::number(QStringLiteral("cbj"), QStringLiteral("成本价"), money).hidden(),
                         GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注")).hidden()});
    gd_list->setMinimumHeight(96);
    lay->addWidget(gd_list, 1, 0);

    // ---- the old-parts intakes
    auto* side = new QGridLayout();
    side->setSpacing(2);
    side->addWidget(new QLabel(QStringLiteral("旧件入库(单号)"), this), 0, 0);
    btn_RJ = new QToolButton(this);
    btn_RJ->setObjectName(QStringLiteral("btn_RJ"));
    btn_RJ->setText(QStringLiteral("添加"));
    btn_RJ->setToolTip(QStringLiteral("添加旧件入库单 (Ins)"));
    btn_RJ->setFocusPolicy(Qt::NoFocus);
    connect(btn_RJ, &QToolButton::clicked, this, &TicketLinksPanel::btn_RJClick);
    side->addWidget(btn_RJ, 0, 1, Qt::AlignRight);
    lst_RJ = new QListWidget(this);
    lst_RJ->setObjectName(QStringLiteral("lst_RJ"));
    lst_RJ->setToolTip(QStringLiteral("双击查看单据"));
    connect(lst_RJ, &QListWidget::itemDoubleClicked, this, &TicketLinksPanel::lst_RJDblClick);
    side->addWidget(lst_RJ, 1, 0, 1, 2);
    lst_RJID = new QListWidget(this);
    lst_RJID->setObjectName(QStringLiteral("lst_RJID"));
    lst_RJID->hide();
    // The intake box spans both rows of column 1; stretches 4 to 1 give most of the width to the
    // consumption side.
    lay->addLayout(side, 0, 1, 2, 1);
    lay->setColumnStretch(0, 4);
    lay->setColumnStretch(1, 1);

    // Connected after the combo is built; the handler ignores changes made while filling_ is set.
    connect(cmb_HYD, &QComboBox::currentIndexChanged, this, &TicketLinksPanel::cmb_HYDPropertiesChange);
    // Each key is an action on the widget with WidgetWithChildrenShortcut, so it fires only while
    // focus is in that widget or its children, and the panel is the connection's context.
    const auto key = [this](QWidget* on, const QKeySequence& k, auto handler) {
        auto* a = new QAction(on);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        on->addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    for (QWidget* on : std::initializer_list<QWidget*>{cmb_HYD, gd_list})
        for (int i = 0; i < 4; ++i)
            key(on, keys[i], [this, i] {
                // isEnabled is false while edt_HYD is disabled, so a key never presses a button
                // that the mouse cannot.
                if (buttons[i]->isEnabled()) buttons[i]->click();
            });
    // Insert in the intake list adds an intake, matching the hint on btn_RJ.
    key(lst_RJ, QKeySequence(Qt::Key_Insert), [this] {
        if (btn_RJ->isEnabled()) btn_RJ->click();
    });
    // Ctrl+Enter opens the intake under the cursor as a double click does (Enter walks on).
    key(lst_RJ, QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { lst_RJDblClick(); });
    connect(&links_, &TicketLinks::changed, this, &TicketLinksPanel::showLinks);
    // The links already reloaded in their constructor, so this first fill shows their current
    // state.
    showLinks();
}

void TicketLinksPanel::setButtonsEnabled(bool on) {
    // Disabling edt_HYD also disables its four child buttons; the combo box and grid stay usable
    // for browsing.
    edt_HYD->setEnabled(on);
    btn_RJ->setEnabled(on);
}

void TicketLinksPanel::showLinks() {
    // Set before clearing, since clear and setCurrentIndex both emit currentIndexChanged.
    filling_ = true;
    cmb_HYD->clear();
    cmb_HYID->clear();
    for (const LinkedBill& b : links_.consumptions()) {
        cmb_HYD->addItem(b.billNo);
        cmb_HYID->addItem(QString::number(b.id));
    }
    // A current of -1 leaves both combo boxes with no item chosen.
    cmb_HYD->setCurrentIndex(links_.current());
    cmb_HYID->setCurrentIndex(links_.current());
    lbl_SH->setText(links_.statusText());
    // The palette is taken from the panel each time, so an unapproved document returns to the
    // default colour instead of keeping maroon.
    QPalette p = palette();
    if (const QColor c = links_.statusColor(); c.isValid()) p.setColor(QPalette::WindowText, c);
    lbl_SH->setPalette(p);
    gd_list->setRows(links_.lines());
    lst_RJ->clear();
    lst_RJID->clear();
    for (const LinkedBill& b : links_.intakes()) {
        lst_RJ->addItem(linked::intakeText(b));
        lst_RJID->addItem(QString::number(b.id));
    }
    filling_ = false;
}

void TicketLinksPanel::cmb_HYDPropertiesChange(int index) {
    if (filling_) return;
    // Keeps the hidden AutoID box at the same row as the visible one.
    cmb_HYID->setCurrentIndex(index);
    links_.select(index);
}

void TicketLinksPanel::edt_HYDPropertiesButtonClick(int button) {
    // Indices outside 0..3 are ignored.
    if (button < 0 || button > 3) return;
    links_.consumptionButton(ConsumptionButton(button));
}

void TicketLinksPanel::btn_RJClick() { links_.addIntake(); }

void TicketLinksPanel::lst_RJDblClick() {
    // An empty list does nothing; with no current row, currentRow is -1, which viewIntake refuses.
    if (lst_RJ->count() == 0) return;
    links_.viewIntake(lst_RJ->currentRow());
}

}  // namespace lnjxc::service
