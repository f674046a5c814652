/*
 * A modal dialog for following up on a ticket. It shows the ticket's bill number and customer
 * read-only, a grid of follow-up items with a rating box in each row's result cell, and an
 * editable overall-rating box. The opener calls setTicket before exec. FormShow then loads the
 * follow-up sheet once through FollowUpService, copies its items into items_ and builds the grid
 * with showItems. items() copies items_ and overwrites each copy's Result with its row's current
 * rating text, so the grid rows must stay in items_ order. followUpTicket runs the service's check
 * and addItems first, and opens the dialog only when both succeed.
 */
#include "service/Tfm_HF.h"

#include "data/Session.h"
#include "data/Vocabulary.h"
#include "frameworks/Notifier.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lnjxc::service {

namespace {
// Column indexes of gd_HF: the item name is in column 0 and the rating box sits as a cell widget
// in column 1, where ratingBox looks for it.
enum HFColumn { colName, colResult };
// tService.HF holds this many characters.
constexpr int kOverallLength = 300;
}  // namespace

Tfm_HF::Tfm_HF(AppContext& ctx, QWidget* parent)
    : Tfm_BaseForm(ctx, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fm_HF"));
    setWindowTitle(QStringLiteral("用户回访"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    const auto readOnlyBox = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    edt_BillNO = readOnlyBox("edt_BillNO");
    edt_CusName = readOnlyBox("edt_CusName");
    head->addWidget(new QLabel(QStringLiteral("接件单号："), this), 0, 0);
    head->addWidget(edt_BillNO, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("用户姓名："), this), 0, 2);
    head->addWidget(edt_CusName, 0, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    root->addLayout(head);

    gd_HF = new QTableWidget(0, 2, this);
    gd_HF->setObjectName(QStringLiteral("gd_HF"));
    gd_HF->setHorizontalHeaderLabels({QStringLiteral("回访项目"), QStringLiteral("回访结果")});
    gd_HF->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    gd_HF->setColumnWidth(colResult, 140);
    gd_HF->verticalHeader()->setDefaultSectionSize(24);
    gd_HF->setSelectionBehavior(QAbstractItemView::SelectRows);
    gd_HF->setSelectionMode(QAbstractItemView::SingleSelection);
    gd_HF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(gd_HF, 1);

    btn_Save = pushButton(this, "btn_Save", QStringLiteral("保存"));
    btn_Exit = pushButton(this, "btn_Exit", QStringLiteral("退出"));
    QHBoxLayout* foot = buttonRow({btn_Save, btn_Exit});
    auto* overall = new QLabel(QStringLiteral("总体评价："), this);
    cmb_HF = new QComboBox(this);
    cmb_HF->setObjectName(QStringLiteral("cmb_HF"));
    // One of the ratings, or a text of the operator's own.
    cmb_HF->setEditable(true);
    cmb_HF->setInsertPolicy(QComboBox::NoInsert);
    cmb_HF->addItems(followUpRatings());
    // Typing stops at kOverallLength characters, so the overall text fits the stored column.
    cmb_HF->lineEdit()->setMaxLength(kOverallLength);
    // Nothing is selected until FormShow puts the stored overall text in.
    cmb_HF->setCurrentIndex(-1);
    cmb_HF->setMinimumWidth(180);
    overall->setBuddy(cmb_HF);
    // The overall rating at the left of the buttons.
    foot->insertWidget(0, overall);
    foot->insertWidget(1, cmb_HF, 1);
    root->addLayout(foot);
    connect(btn_Save, &QPushButton::clicked, this, &Tfm_HF::btn_SaveClick);
    connect(btn_Exit, &QPushButton::clicked, this, &Tfm_HF::btn_ExitClick);
    setFixedSize(520, 400);
}

// The id and bill number stored here are what FormShow loads by and what Save writes to. The
// cursor goes to position 0 so a long text shows its start.
void Tfm_HF::setTicket(qint64 ticketId, const QString& billNo, const QString& cusName) {
    ticketId_ = ticketId;
    edt_BillNO->setText(billNo);
    edt_CusName->setText(cusName.trimmed());
    edt_BillNO->setCursorPosition(0);
    edt_CusName->setCursorPosition(0);
}

QComboBox* Tfm_HF::ratingBox(int row) const { return qobject_cast<QComboBox*>(gd_HF->cellWidget(row, colResult)); }

std::vector<FollowUpItem> Tfm_HF::items() const {
    // Row r of the grid was built from items_[r]. A row without a rating box keeps the Result it
    // was loaded with.
    std::vector<FollowUpItem> out = items_;
    for (int r = 0; r < int(out.size()); ++r)
        if (QComboBox* box = ratingBox(r)) out[size_t(r)].Result = box->currentText();
    return out;
}

void Tfm_HF::showItems() {
    // Setting the row count first lets each row's item and box replace whatever an earlier call
    // left there.
    gd_HF->setRowCount(int(items_.size()));
    for (int r = 0; r < int(items_.size()); ++r) {
        const FollowUpItem& item = items_[size_t(r)];
        auto* name = new QTableWidgetItem(item.Name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        gd_HF->setItem(r, colName, name);
        // Only the ratings can be chosen; an empty entry leaves the item unrated.
        auto* box = new QComboBox(gd_HF);
        box->setObjectName(QStringLiteral("gd_HFResult"));
        box->setFrame(false);
        // Index 0 is the empty entry, chosen when the stored result is blank.
        box->addItem(QString());
        box->addItems(followUpRatings());
        // Matching is on the trimmed text, so a stored " X " selects a list entry "X". A non-blank
        // text found in no entry is appended as the last entry and selected.
        const int at = box->findText(item.Result.trimmed());
        if (at >= 0) {
            box->setCurrentIndex(at);
        } else if (!item.Result.trimmed().isEmpty()) {
            // A rating stored by an older version stays as it was until it is changed.
            box->addItem(item.Result);
            box->setCurrentIndex(box->count() - 1);
        }
        gd_HF->setCellWidget(r, colResult, box);
    }
}

void Tfm_HF::FormShow() {
    Tfm_BaseForm::FormShow();
    // FormShow may run on each show. Loading only once keeps ratings the operator has already
    // changed.
    if (shown_) return;
    shown_ = true;
    FollowUpService svc(ctx().dm, ctx().session);
    const Result<FollowUpSheet> sheet = svc.load(ticketId_, edt_BillNO->text());
    // When loading fails, the message is shown and the grid and overall box stay empty.
    if (!sheet.ok) {
        info(sheet.message);
        return;
    }
    // Clearing the index first makes the edit text exactly the stored overall text, even one that
    // is no list entry.
    cmb_HF->setCurrentIndex(-1);
    cmb_HF->setEditText(sheet.value.overall);
    items_ = sheet.value.items;
    showItems();
    // The cursor starts on the first item's rating.
    if (gd_HF->rowCount() > 0) gd_HF->setCurrentCell(0, colResult);
}

void Tfm_HF::btn_SaveClick() {
    FollowUpService svc(ctx().dm, ctx().session);
    // items() supplies the ratings as they are shown now, not as they were loaded.
    const Outcome out = svc.save(ticketId_, edt_BillNO->text(), items(), cmb_HF->currentText());
    info(out.message);
    if (!out.ok) {
        // When a refused save comes with a blank overall rating, the cursor goes to that box. The
        // dialog stays open either way.
        if (cmb_HF->currentText().trimmed().isEmpty()) cmb_HF->setFocus();
        return;
    }
    done(toInt(TModalResult::Ok));
}

void Tfm_HF::btn_ExitClick() { done(toInt(TModalResult::Cancel)); }

// The order is check, then addItems, then the dialog. A refusal with no text returns false
// silently.
bool followUpTicket(AppContext& ctx, QWidget* owner, qint64 ticketId, const QString& billNo, const QString& cusName) {
    FollowUpService svc(ctx.dm, ctx.session);
    const TicketGuard c = svc.check(ticketId, billNo);
    if (!c.go) {
        if (!c.refusal.isEmpty()) ctx.notifier.showInfo(owner, c.refusal);
        return false;
    }
    if (const Outcome added = svc.addItems(billNo); !added.ok) {
        ctx.notifier.showInfo(owner, added.message);
        return false;
    }
    auto* dialog = new Tfm_HF(ctx, owner);
    dialog->setTicket(ticketId, billNo.trimmed(), cusName);
    // The dialog frees itself when it closes.
    return modalResultOf(dialog->exec()) == TModalResult::Ok;
}

}  // namespace lnjxc::service
