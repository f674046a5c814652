/*
 * The ticket entry form. It builds the widgets over a TicketModel, copies the model's ticket into
 * them in showTicket and showStaff with refreshing_ set, and sends operator edits back through the
 * model's setters, typed() and pickers. Text boxes go into texts_ and amount boxes into amounts_,
 * keyed by lower-case column name, so view mode, refresh and flushEditors can reach each one by
 * its column. The staff grid is rebuilt from the model after each change, with its keys handled
 * through an event filter. Pickers give the cursor back through CursorBack. Playback, linked
 * documents and reports are passed to TicketPlayback, openFromTicket and ticketReport.
 */
#include "service/Tfm_JJLR.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "documents/DocumentTexts.h"
#include "documents/FormEditors.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DecimalInput.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/FieldEditors.h"
#include "frameworks/Refer.h"
#include "service/RequisitionForms.h"
#include "service/Tfm_SelectJJ.h"
#include "service/TicketSmsAndFollowUp.h"
#include "service/TicketLinksPanel.h"
#include "service/TicketReport.h"
#include "service/TicketTexts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc::service {

using namespace documents::editors;

namespace {

// Column indexes of gd_Emp. Column 0 holds the employee code and is hidden. The name column
// carries a picker box while entering. The coefficient and share columns are the editable ones.
enum StaffColumn { colCode, colName, colTcxs, colTcje };

// An empty amount shows as an empty box. A rate shows up to four decimals plus a percent sign, so
// 12.5 becomes "12.5%". Other amounts use the money format.
QString amountText(const Amount& a, bool rate) {
    if (!a) return {};
    return rate ? DisplayFormat::numberExact(*a, QStringLiteral("0.####")) + QLatin1Char('%') : money(*a);
}

// A typed amount: nullopt for an empty box; `ok` false for text that is no number.
Amount parseAmount(QString text, int places, Decimal::Parse* result) {
    // The percent sign is dropped so a rate shown as "12.5%" parses back as 12.5. A blank box
    // means the amount is cleared: it gives nullopt with Ok. A failed parse gives nullopt with the
    // failing result, which callers ignore.
    text.remove(QLatin1Char('%'));
    if (text.trimmed().isEmpty()) {
        *result = Decimal::Parse::Ok;
        return std::nullopt;
    }
    Decimal d;
    *result = Decimal::parse(text, &d, places);
    if (*result != Decimal::Parse::Ok) return std::nullopt;
    return d;
}

// A missing date editor or the empty-date sentinel gives an invalid QDateTime. A missing time
// editor means midnight, and seconds are always dropped.
QDateTime combine(const QDateEdit* date, const QTimeEdit* time) {
    if (!date || date->date() == noDate()) return {};
    const QTime t = time ? time->time() : QTime(0, 0);
    return QDateTime(date->date(), QTime(t.hour(), t.minute()));
}

// Scans the fee range wxf..tchj for a case-insensitive match on the column name. An unknown column
// falls back to wxf, so callers test isFee first, as moneyEdited does.
Fee feeOf(const QString& column) {
    for (int f = int(Fee::wxf); f <= int(Fee::tchj); ++f)
        if (column.compare(QLatin1String(feeColumn(Fee(f))), Qt::CaseInsensitive) == 0) return Fee(f);
    return Fee::wxf;
}

bool isFee(const QString& column) {
    for (int f = int(Fee::wxf); f <= int(Fee::tchj); ++f)
        if (column.compare(QLatin1String(feeColumn(Fee(f))), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// The model is made before links_ and playback_ because both take it by reference. build()
// follows, so the widgets exist before showPlayButton and the staff signal are wired.
Tfm_JJLR::Tfm_JJLR(AppContext& ctx, QWidget* parent) : TDocumentFormBase(ctx, parent) {
    describeForm(QStringLiteral("fm_JJLR"), QStringLiteral("接件单录入"), TicketModel::prefix());
    ModuleCaption = QStringLiteral("维修单");
    model_ = new TicketModel(ctx.dm, ctx.session, prompter(), *this, this);
    attachModel(model_);
    links_ = new TicketLinks(*model_, *this, this);
    playback_ = new TicketPlayback(*model_, recordingPlayer(), this);
    // No approval: the close button takes its place; every saved ticket prints.
    for (QToolButton* b : {btn_SP, btn_QS}) b->hide();
    printsWhenSaved();
    build();
    connect(playback_, &TicketPlayback::stateChanged, this, &Tfm_JJLR::showPlayButton);
    showPlayButton();
    connect(model_, &TicketModel::staffChanged, this, &Tfm_JJLR::showStaff);
    addSmsAndFollowUp(*this);
}

// Besides the child widgets' connections, this also drops the application focusChanged connection
// made in build().
Tfm_JJLR::~Tfm_JJLR() {
    // Closing down hides the window, and the box that had the focus reports
    // being left: by then the form's members are gone, so nothing of the form
    // may answer any more.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- building

QLineEdit* Tfm_JJLR::textBox(const QString& column, QWidget* parent, bool lookup) {
    const LookupBinding* b = lookup ? findLookup(column) : nullptr;
    QLineEdit* e = nullptr;
    // Only a lookup that has a button gets a TButtonEdit. Other lookups use a plain box that still
    // looks up when it is left.
    if (b && b->button != ButtonAction::None) {
        auto* be = new TButtonEdit(parent);
        connect(be, &TButtonEdit::buttonClicked, this, [this, column] {
            // The focused box's pending text reaches the model before the button's lookup runs.
            flushEditors();
            // A repair item chosen sends the cursor on to the repair fee it set.
            if (model_->button(column) && column == QLatin1String("wxxm")) amountEditor(QStringLiteral("wxf"))->setFocus();
        });
        e = be;
    } else {
        e = new QLineEdit(parent);
    }
    e->setObjectName(QStringLiteral("edt_") + column);
    if (const TextColumn* c = findTextColumn(column)) e->setMaxLength(c->length);
    if (b) {
        // A lookup box reports only when it is left with text that differs from the ticket's
        // value. Leaving it unchanged starts no lookup. Plain boxes write every keystroke instead.
        connect(e, &QLineEdit::editingFinished, this, [this, e, column] {
            if (refreshing_ || e->isReadOnly()) return;
            const QString now = model_->ticket().*(findTextColumn(column)->field);
            if (e->text() != now) model_->typed(column, e->text());
        });
    } else {
        connect(e, &QLineEdit::textEdited, this, [this, column](const QString& t) { model_->setText(column, t); });
    }
    // Lower-case keys let "CusName" and "cusname" reach the same box.
    texts_.insert(column.toLower(), e);
    return e;
}

QLineEdit* Tfm_JJLR::moneyBox(const QString& column, QWidget* parent, bool rate) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt_") + column);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Rate boxes get no decimal input, since their text carries a percent sign.
    if (!rate) makeDecimalInput(e);
    connect(e, &QLineEdit::editingFinished, this, [this, column] { moneyEdited(column); });
    amounts_.insert(column.toLower(), e);
    return e;
}

QDateEdit* Tfm_JJLR::dateEditor(const char* name, QWidget* parent) {
    // Every date of a ticket may be emptied from the keyboard (Delete or Backspace).
    auto* d = new TOptionalDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setMinimumWidth(0);
    return d;
}

void Tfm_JJLR::dateTimePair(QDateEdit*& date, QTimeEdit*& time, const char* dateName, const char* timeName, TicketTime which,
                            QWidget* parent) {
    date = dateEditor(dateName, parent);
    time = new QTimeEdit(parent);
    time->setObjectName(QLatin1String(timeName));
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    QDateEdit* d = date;
    QTimeEdit* t = time;
    // Both editors share one handler, so the model always gets the date and the time together. For
    // example, editing only the time still sends the date shown beside it.
    const auto changed = [this, d, t, which] {
        if (!refreshing_) model_->setDateTime(which, combine(d, t));
    };
    connect(date, &QDateEdit::dateChanged, this, changed);
    connect(time, &QTimeEdit::timeChanged, this, changed);
}

void Tfm_JJLR::build() {
    const auto label = [this](const QString& text, QWidget* parent, bool required = false) { return caption(text, required, parent); };
    // Puts a date and an optional time side by side, with the date taking three parts of the width
    // to the time's two.
    const auto pair = [](QWidget* dt, QWidget* tm, QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(dt, 3);
        if (tm) h->addWidget(tm, 2);
        return w;
    };

    // ---- the number, the follow-up rating and the close button
    edt_BillNo = numberBox();
    edt_BillNo->setFocusPolicy(Qt::StrongFocus);
    connect(edt_BillNo, &QLineEdit::textEdited, model_, &TicketModel::setBillNo);
    edt_HF = new QLineEdit(Panel1);
    edt_HF->setObjectName(QStringLiteral("edt_HF"));
    edt_HF->setReadOnly(true);
    edt_HF->setFocusPolicy(Qt::NoFocus);
    btn_FZ = new QPushButton(ticketText::openCaption(), Panel1);
    btn_FZ->setObjectName(QStringLiteral("btn_FZ"));
    btn_FZ->setFocusPolicy(Qt::NoFocus);
    connect(btn_FZ, &QPushButton::clicked, this, &Tfm_JJLR::btn_FZClick);
    addPair(headerLayout, 0, 0, label(QStringLiteral("接件单号："), Panel1, true), edt_BillNo);
    addPair(headerLayout, 0, 1, label(QStringLiteral("服务评价："), Panel1), edt_HF);
    headerLayout->addWidget(btn_FZ, 0, 4);
    btn_Play = new QToolButton(Panel1);
    btn_Play->setObjectName(QStringLiteral("btn_Play"));
    btn_Play->setFocusPolicy(Qt::NoFocus);
    btn_Play->setAutoRaise(true);
    connect(btn_Play, &QToolButton::clicked, this, &Tfm_JJLR::btn_PlayClick);
    headerLayout->addWidget(btn_Play, 0, 5, Qt::AlignLeft);
    // Closing and playing from the keyboard: Alt+Z and Alt+R, as the toolbar's keys.
    for (auto [button, k] : {std::pair<QAbstractButton*, QKeySequence>{btn_FZ, QKeySequence(Qt::ALT | Qt::Key_Z)},
                             std::pair<QAbstractButton*, QKeySequence>{btn_Play, QKeySequence(Qt::ALT | Qt::Key_R)}}) {
        auto* a = new QAction(this);
        // The action's name is "act_" plus the button name without its "btn_" prefix, so btn_FZ
        // gives act_FZ. A disabled button ignores its key.
        a->setObjectName(QStringLiteral("act_") + button->objectName().mid(4));
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, button, [button] {
            if (button->isEnabled()) button->click();
        });
    }
    headerLayout->setColumnStretch(1, 2);
    headerLayout->setColumnStretch(3, 2);
    headerLayout->setColumnStretch(5, 3);

    // ---- the body: customer and appliance | service | dispatch and staff | fees | shipping
    auto* grid = new QGridLayout();
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    bodyLayout->addLayout(grid);
    const auto group = [this](const QString& title) {
        auto* g = new QGroupBox(title, body);
        auto* l = new QGridLayout(g);
        l->setContentsMargins(6, 2, 6, 2);
        l->setHorizontalSpacing(4);
        l->setVerticalSpacing(2);
        return std::pair{g, l};
    };

    auto [cust, cl] = group(QStringLiteral("用户及商品信息"));
    QLineEdit* cus = textBox(QStringLiteral("CusName"), cust, true);
    cus->setPlaceholderText(QStringLiteral("没建档的单位请留空白"));
    cus->setToolTip(QStringLiteral("没建档的单位请留空白"));
    addPair(cl, 0, 0, label(QStringLiteral("用户单位："), cust), cus);
    addPair(cl, 0, 1, label(QStringLiteral("用户姓名："), cust), textBox(QStringLiteral("Mobile"), cust, false));
    addPair(cl, 1, 0, label(QStringLiteral("联系电话："), cust), textBox(QStringLiteral("Phone"), cust, true));
    addPair(cl, 1, 1, label(QStringLiteral("用户类型："), cust), textBox(QStringLiteral("yhlx"), cust, true));
    addPair(cl, 2, 0, label(QStringLiteral("用户地址："), cust), textBox(QStringLiteral("Address"), cust, false));
    addPair(cl, 2, 1, label(QStringLiteral("信息来源："), cust), textBox(QStringLiteral("xxly"), cust, true));
    addPair(cl, 3, 0, label(QStringLiteral("商品大类："), cust, true), textBox(QStringLiteral("spdl"), cust, true));
    addPair(cl, 3, 1, label(QStringLiteral("商品品牌："), cust, true), textBox(QStringLiteral("sppp"), cust, true));
    addPair(cl, 4, 0, label(QStringLiteral("规格型号："), cust), textBox(QStringLiteral("spxh"), cust, false));
    edt_BuyDate = dateEditor("edt_BuyDate", cust);
    // The empty-date sentinel is stored as a null QDate. Changes made while refreshing are not
    // written back.
    connect(edt_BuyDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!refreshing_) model_->setBuyDate(d == noDate() ? QDate() : d);
    });
    addPair(cl, 4, 1, label(QStringLiteral("购机日期："), cust), edt_BuyDate);
    addPair(cl, 5, 0, label(QStringLiteral("购机商场："), cust), textBox(QStringLiteral("BuyUnit"), cust, true));
    edt_BuyQuatity = new QLineEdit(cust);
    edt_BuyQuatity->setObjectName(QStringLiteral("edt_BuyQuatity"));
    edt_BuyQuatity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The quantity is a whole number from 0 to 999999. Text that does not parse, such as an
    // emptied box, clears it in the model.
    edt_BuyQuatity->setValidator(new QIntValidator(0, 999999, edt_BuyQuatity));
    connect(edt_BuyQuatity, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const int q = t.trimmed().toInt(&ok);
        model_->setBuyQuantity(ok ? std::optional<int>(q) : std::nullopt);
    });
    addPair(cl, 5, 1, label(QStringLiteral("购机数量："), cust), edt_BuyQuatity);
    addPair(cl, 6, 0, label(QStringLiteral("保修卡号："), cust), textBox(QStringLiteral("BXCard"), cust, false));
    addPair(cl, 6, 1, label(QStringLiteral("购机价格："), cust), moneyBox(QStringLiteral("BuyPrice"), cust, false));
    addPair(cl, 7, 0, label(QStringLiteral("发 票 号："), cust), textBox(QStringLiteral("InvoiceNo"), cust, false));
    addPair(cl, 7, 1, label(QStringLiteral("机 身 码："), cust), textBox(QStringLiteral("njm"), cust, false));
    cl->setColumnStretch(1, 1);
    cl->setColumnStretch(3, 1);
    grid->addWidget(cust, 0, 0);

    auto [serv, sl] = group(QStringLiteral("服务信息"));
    grp_WXType = new QGroupBox(QStringLiteral("服务类型"), serv);
    grp_WXType->setObjectName(QStringLiteral("grp_WXType"));
    // The layout starts empty; fillLists puts the service-type buttons in it when the form shows.
    new QGridLayout(grp_WXType);
    wxTypes = new QButtonGroup(grp_WXType);
    // The model stores the chosen button's caption as the service type.
    connect(wxTypes, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) { model_->setText(QStringLiteral("wxtype"), b->text()); });
    sl->addWidget(grp_WXType, 0, 0, 1, 4);
    addPair(sl, 1, 0, label(QStringLiteral("报修故障："), serv), textBox(QStringLiteral("BXGZ"), serv, true));
    addPair(sl, 1, 1, label(QStringLiteral("服务性质："), serv), textBox(QStringLiteral("fwxz"), serv, true));
    addPair(sl, 2, 0, label(QStringLiteral("服务方式："), serv), textBox(QStringLiteral("fwfs"), serv, true));
    addPair(sl, 2, 1, label(QStringLiteral("超期原因："), serv), textBox(QStringLiteral("cqyy"), serv, true));
    dateTimePair(edt_JJDate, edt_JJTime, "edt_JJDate", "edt_JJTime", TicketTime::jjdate, serv);
    addPair(sl, 3, 0, label(QStringLiteral("接单时间："), serv, true), pair(edt_JJDate, edt_JJTime, serv));
    addPair(sl, 3, 1, label(QStringLiteral("接 单 员："), serv), textBox(QStringLiteral("jjy"), serv, true));
    addPair(sl, 4, 0, label(QStringLiteral("接单部门："), serv), textBox(QStringLiteral("jjdept"), serv, true));
    addPair(sl, 4, 1, label(QStringLiteral("收 货 员："), serv), textBox(QStringLiteral("shy"), serv, true));
    dateTimePair(edt_YYBeginDate, edt_YYBeginTime, "edt_YYBeginDate", "edt_YYBeginTime", TicketTime::yybegin, serv);
    dateTimePair(edt_YYEndDate, edt_YYEndTime, "edt_YYEndDate", "edt_YYEndTime", TicketTime::yyend, serv);
    addPair(sl, 5, 0, label(QStringLiteral("预约起始："), serv), pair(edt_YYBeginDate, edt_YYBeginTime, serv));
    addPair(sl, 5, 1, label(QStringLiteral("预约结束："), serv), pair(edt_YYEndDate, edt_YYEndTime, serv));
    sl->setColumnStretch(1, 1);
    sl->setColumnStretch(3, 1);
    grid->addWidget(serv, 0, 1);

    auto [disp, dl] = group(QStringLiteral("派工及完工"));
    dateTimePair(edt_pgdate, edt_pgtime, "edt_pgdate", "edt_pgtime", TicketTime::pgdate, disp);
    addPair(dl, 0, 0, label(QStringLiteral("派工时间："), disp), pair(edt_pgdate, edt_pgtime, disp));
    chk_wgflag = new QCheckBox(QStringLiteral("完工时间"), disp);
    chk_wgflag->setObjectName(QStringLiteral("chk_wgflag"));
    // clicked fires only for the operator's clicks, not for setChecked in showTicket.
    connect(chk_wgflag, &QCheckBox::clicked, this, [this](bool on) { model_->setCompleted(on); });
    dateTimePair(edt_wgdate, edt_wgtime, "edt_wgdate", "edt_wgtime", TicketTime::wgdate, disp);
    dl->addWidget(chk_wgflag, 0, 2, Qt::AlignRight);
    dl->addWidget(pair(edt_wgdate, edt_wgtime, disp), 0, 3);
    gd_Emp = new QTableWidget(0, 4, disp);
    gd_Emp->setObjectName(QStringLiteral("gd_Emp"));
    gd_Emp->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("服务人员"), QStringLiteral("系数"), QStringLiteral("提成金额")});
    gd_Emp->setColumnHidden(colCode, true);
    gd_Emp->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    gd_Emp->setColumnWidth(colTcxs, 60);
    gd_Emp->setColumnWidth(colTcje, 80);
    gd_Emp->verticalHeader()->setDefaultSectionSize(22);
    gd_Emp->setSelectionBehavior(QAbstractItemView::SelectRows);
    gd_Emp->setSelectionMode(QAbstractItemView::SingleSelection);
    gd_Emp->setMinimumHeight(72);
    // Tab leaves the grid; Enter walks its cells (see staffKey).
    gd_Emp->setTabKeyNavigation(false);
    // Key presses on the grid go first to staffKey through eventFilter.
    gd_Emp->installEventFilter(this);
    gd_Emp->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* PM_PJ = new QMenu(this);
    PM_PJ->setObjectName(QStringLiteral("PM_PJ"));
    N3 = PM_PJ->addAction(QStringLiteral("增加行"), this, &Tfm_JJLR::N3Click);
    N3->setObjectName(QStringLiteral("N3"));
    N4 = PM_PJ->addAction(QStringLiteral("删除行"), this, &Tfm_JJLR::N4Click);
    N4->setObjectName(QStringLiteral("N4"));
    connect(gd_Emp, &QWidget::customContextMenuRequested, this, [this, PM_PJ](const QPoint& at) {
        // The add and delete rows menu opens only while entering.
        if (model_->entering()) PM_PJ->popup(gd_Emp->viewport()->mapToGlobal(at));
    });
    connect(gd_Emp, &QTableWidget::cellChanged, this, [this](int row, int column) { staffEdited(row, column); });
    connect(gd_Emp, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == colName) gd_EmpEmpNamePropertiesButtonClick(row);
    });
    dl->addWidget(gd_Emp, 1, 0, 1, 4);
    addPair(dl, 2, 0, label(QStringLiteral("故障原因："), disp), textBox(QStringLiteral("gzyy"), disp, true));
    addPair(dl, 2, 1, label(QStringLiteral("维修措施："), disp), textBox(QStringLiteral("wxcs"), disp, true));
    addPair(dl, 3, 0, label(QStringLiteral("措施大类："), disp), textBox(QStringLiteral("wxxm"), disp, true));
    addPair(dl, 3, 1, label(QStringLiteral("使用材料："), disp), textBox(QStringLiteral("sycl"), disp, true));
    dl->setColumnStretch(1, 1);
    dl->setColumnStretch(3, 1);
    grid->addWidget(disp, 1, 0);

    auto [fees, fl] = group(QStringLiteral("收费及提成"));
    addPair(fl, 0, 0, label(QStringLiteral("维 修 费："), fees), moneyBox(QStringLiteral("wxf"), fees, false));
    addPair(fl, 0, 1, label(QStringLiteral("维提比例："), fees), moneyBox(QStringLiteral("wxtcbl"), fees, true));
    addPair(fl, 0, 2, label(QStringLiteral("维修提成："), fees), moneyBox(QStringLiteral("wxtcje"), fees, false));
    addPair(fl, 1, 0, label(QStringLiteral("材 料 费："), fees), moneyBox(QStringLiteral("clf"), fees, false));
    addPair(fl, 1, 1, label(QStringLiteral("材料比例："), fees), moneyBox(QStringLiteral("cltcbl"), fees, true));
    addPair(fl, 1, 2, label(QStringLiteral("材料提成："), fees), moneyBox(QStringLiteral("cltcje"), fees, false));
    addPair(fl, 2, 0, label(QStringLiteral("其它收费："), fees), moneyBox(QStringLiteral("qtf"), fees, false));
    addPair(fl, 2, 1, label(QStringLiteral("上 门 费："), fees), moneyBox(QStringLiteral("smf"), fees, false));
    addPair(fl, 2, 2, label(QStringLiteral("其它提成："), fees), moneyBox(QStringLiteral("qttcje"), fees, false));
    addPair(fl, 3, 0, label(QStringLiteral("收费合计："), fees), moneyBox(QStringLiteral("sfhj"), fees, false));
    addPair(fl, 3, 2, label(QStringLiteral("提成合计："), fees), moneyBox(QStringLiteral("tchj"), fees, false));
    addPair(fl, 4, 0, label(QStringLiteral("发 货 员："), fees), textBox(QStringLiteral("fhy"), fees, true));
    addPair(fl, 4, 1, label(QStringLiteral("发货单号："), fees), textBox(QStringLiteral("fhdh"), fees, false));
    edt_fhdate = dateEditor("edt_fhdate", fees);
    connect(edt_fhdate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!refreshing_) model_->setShipDate(d == noDate() ? QDate() : d);
    });
    addPair(fl, 4, 2, label(QStringLiteral("发货日期："), fees), edt_fhdate);
    addPair(fl, 5, 0, label(QStringLiteral("运费支出："), fees), moneyBox(QStringLiteral("fhyf"), fees, false));
    addPair(fl, 5, 1, label(QStringLiteral("其它支出："), fees), moneyBox(QStringLiteral("qtzc"), fees, false));
    cmb_jszt = new QComboBox(fees);
    cmb_jszt->setObjectName(QStringLiteral("cmb_jszt"));
    // The first, empty entry stands for no settlement state. textActivated fires only on the
    // operator's choice, not when showTicket sets it.
    cmb_jszt->addItems({QString(), QStringLiteral("未结算"), QStringLiteral("结算中"), QStringLiteral("已结算")});
    connect(cmb_jszt, &QComboBox::textActivated, this, [this](const QString& t) { model_->setText(QStringLiteral("jszt"), t); });
    addPair(fl, 6, 0, label(QStringLiteral("结算状态："), fees), cmb_jszt);
    QLineEdit* jsje = moneyBox(QStringLiteral("jsje"), fees, false);
    jsje->setToolTip(QStringLiteral("只录入与厂家的结算金额,用于安装和保修业务;未结算前为合同价,不是向用户的收费"));
    addPair(fl, 6, 1, label(QStringLiteral("结算金额："), fees), jsje);
    auto* note = new QLabel(QStringLiteral("(厂家结算金额,非用户收费)"), fees);
    note->setObjectName(QStringLiteral("lbl_jsje"));
    fl->addWidget(note, 6, 4, 1, 2);
    for (int c : {1, 3, 5}) fl->setColumnStretch(c, 1);
    grid->addWidget(fees, 1, 1);
    auto [linkBox, ll] = group(QStringLiteral("耗用及旧件"));
    pnl_Links = new TicketLinksPanel(*links_, linkBox);
    ll->addWidget(pnl_Links, 0, 0);
    grid->addWidget(linkBox, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // ---- the foot: remarks and the entering operator
    QLineEdit* memo = textBox(QStringLiteral("memo"), Panel2, false);
    addPair(footLayout, 0, 0, label(QStringLiteral("备注信息："), Panel2), memo);
    edt_OptName = new QLineEdit(Panel2);
    edt_OptName->setObjectName(QStringLiteral("edt_OptName"));
    edt_OptName->setReadOnly(true);
    edt_OptName->setFocusPolicy(Qt::NoFocus);
    edt_OptName->setFixedWidth(110);
    addPair(footLayout, 0, 1, label(QStringLiteral("制 单 员："), Panel2), edt_OptName);
    footLayout->setColumnStretch(1, 1);

    // As low as the contents allow (about 750 pixels): no longer past the bottom of an 800-pixel screen.
    setFixedSize(1180, layout()->minimumSize().height());

    // While the staff grid has the cursor, Enter and the arrows are the grid's.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only focus moves within this window count. Focus on the grid or on a widget inside it,
        // such as a cell editor, marks the grid as active.
        if (now && now->window() == this) setInGrid(now == gd_Emp || gd_Emp->isAncestorOf(now));
    });
}

// ---------------------------------------------------------------- showing

bool Tfm_JJLR::fillLists() {
    // Each call starts over, deleting the buttons of the last call.
    for (QAbstractButton* b : wxTypes->buttons()) {
        wxTypes->removeButton(b);
        delete b;
    }
    RowSet rs;
    try {
        // Active rows of code table 11, in code order. On a read error the message is shown and
        // the form reports failure.
        rs = ctx().dm.rows(QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop,0)<>1 AND ccode=? ORDER BY code"), {11});
    } catch (const DbError& e) {
        info(failure(Text::ReadFailed, e));
        return false;
    }
    auto* lay = static_cast<QGridLayout*>(grp_WXType->layout());
    // For example, 7 types give 2 columns of 4: buttons 0..3 fill column 0 and 4..6 fill column 1.
    // Five or fewer types stand in one row, one button per column.
    const int columns = rs.size() > 5 ? 2 : 1;
    const int perColumn = (rs.size() + columns - 1) / std::max(columns, 1);
    int i = 0;
    for (const Row& r : rs) {
        auto* b = new QRadioButton(r.text(QStringLiteral("name")).trimmed(), grp_WXType);
        b->setObjectName(QStringLiteral("rb_WXType%1").arg(i));
        wxTypes->addButton(b, i);
        // A short list stands in one row; a long one in two columns.
        if (columns == 1) lay->addWidget(b, 0, i);
        else lay->addWidget(b, i % std::max(perColumn, 1), i / std::max(perColumn, 1));
        ++i;
    }
    // Made when the form shows, the service types still take their place in
    // the entry order: after the appliance, before the reported fault.
    QWidget* before = textEditor(QStringLiteral("njm"));
    for (QAbstractButton* b : wxTypes->buttons()) {
        setTabOrder(before, b);
        before = b;
    }
    // The last button leads on to the reported-fault box; with no buttons the old order stays.
    if (!wxTypes->buttons().isEmpty()) setTabOrder(before, textEditor(QStringLiteral("BXGZ")));
    return true;
}

// With all set, the staff grid is redrawn as well as the ticket.
void Tfm_JJLR::showHeader(bool all) {
    showTicket();
    if (all) showStaff();
}

void Tfm_JJLR::showTicket() {
    const Ticket& t = model_->ticket();
    // While refreshing_ is set, the change signals raised by filling the widgets write nothing
    // back to the model.
    refreshing_ = true;
    setText(edt_BillNo, t.BillNo);
    // A new ticket has not been followed up either.
    setText(edt_HF, !model_->hasDocument()      ? QString()
                    : t.HF.trimmed().isEmpty() ? ticketText::notFollowedUp()
                                               : t.HF.trimmed());
    setText(edt_OptName, t.OptName);
    for (const TextColumn& c : ticketTextColumns())
        if (QLineEdit* e = textEditor(QString::fromLatin1(c.name))) setText(e, t.*(c.field));
    for (int f = int(Fee::wxf); f <= int(Fee::tchj); ++f)
        setText(amountEditor(QString::fromLatin1(feeColumn(Fee(f)))), amountText(t.money.at(Fee(f)), feePlaces(Fee(f)) == 4));
    for (const AmountColumn& c : ticketAmountColumns()) setText(amountEditor(QString::fromLatin1(c.name)), amountText(t.*(c.field), false));
    setText(edt_BuyQuatity, t.BuyQuatity ? QString::number(*t.BuyQuatity) : QString());
    setChoice(cmb_jszt, t.jszt);
    // A stored name that matches no item selects none.
    wxTypes->setExclusive(false);
    for (QAbstractButton* b : wxTypes->buttons()) b->setChecked(b->text() == t.wxtype.trimmed());
    wxTypes->setExclusive(true);
    // An invalid date shows as the empty-date sentinel, and an invalid date-time shows its time as
    // 00:00.
    const auto putDate = [](QDateEdit* d, const QDate& v) { d->setDate(v.isValid() ? v : noDate()); };
    const auto putTime = [&putDate](QDateEdit* d, QTimeEdit* tm, const QDateTime& v) {
        putDate(d, v.isValid() ? v.date() : QDate());
        tm->setTime(v.isValid() ? v.time() : QTime(0, 0));
    };
    putTime(edt_JJDate, edt_JJTime, t.jjdate);
    putTime(edt_YYBeginDate, edt_YYBeginTime, t.yybegin);
    putTime(edt_YYEndDate, edt_YYEndTime, t.yyend);
    putTime(edt_pgdate, edt_pgtime, t.pgdate);
    putTime(edt_wgdate, edt_wgtime, t.wgdate);
    putDate(edt_BuyDate, t.BuyDate);
    putDate(edt_fhdate, t.fhdate);
    chk_wgflag->setChecked(t.wgflag);
    refreshing_ = false;
    // This runs after refreshing_ is cleared, since it only sets captions and read-only states.
    showModeButtons();
}

void Tfm_JJLR::showStaff() {
    refreshing_ = true;
    const bool entering = model_->entering();
    // Replaced picker boxes are freed later by the grid: none of them may still show.
    for (int r = 0; r < gd_Emp->rowCount(); ++r)
        if (QWidget* w = gd_Emp->cellWidget(r, colName)) w->hide();
    gd_Emp->setRowCount(model_->staffCount());
    for (int r = 0; r < model_->staffCount(); ++r) {
        const StaffRow& s = model_->staff(r);
        const QString cells[] = {s.EmpCode, s.EmpName, s.tcxs ? DisplayFormat::numberExact(*s.tcxs, QStringLiteral("0.####")) : QString(),
                                 s.tcje ? money(*s.tcje) : QString()};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only the coefficient and share cells are editable, and only while entering.
            if (entering && (c == colTcxs || c == colTcje)) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c >= colTcxs) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gd_Emp->setItem(r, c, item);
        }
        // While entering, the name cell gets a read-only picker box. Otherwise any box from an
        // earlier call is removed.
        if (entering) {
            auto* box = new TButtonEdit(gd_Emp);
            box->setObjectName(QStringLiteral("gd_EmpEmpName"));
            box->setReadOnly(true);
            box->setFrame(false);
            // The cursor stays on the grid: Enter or Ctrl+Enter there opens the picker.
            box->setFocusPolicy(Qt::NoFocus);
            box->setText(s.EmpName);
            // The row is captured by value. This holds because the grid is rebuilt after each
            // staff change.
            connect(box, &TButtonEdit::buttonClicked, this, [this, r] { gd_EmpEmpNamePropertiesButtonClick(r); });
            gd_Emp->setCellWidget(r, colName, box);
        } else if (gd_Emp->cellWidget(r, colName)) {
            gd_Emp->removeCellWidget(r, colName);
        }
    }
    refreshing_ = false;
}

void Tfm_JJLR::showModeButtons() {
    btn_FZ->setText(model_->closeCaption());
    // Closing or reopening is offered only in view mode and when the model allows it.
    btn_FZ->setEnabled(!model_->entering() && model_->closeEnabled());
    // The completion time opens with the completion box only.
    const bool completing = model_->entering() && model_->ticket().wgflag;
    edt_wgdate->setReadOnly(!completing);
    edt_wgtime->setReadOnly(!completing);
}

void Tfm_JJLR::applyViewMode(bool viewOnly) {
    for (QLineEdit* e : texts_) {
        e->setReadOnly(viewOnly);
        if (auto* be = qobject_cast<TButtonEdit*>(e)) be->setButtonVisible(!viewOnly);
    }
    // The hint is for typing: a ticket only looked at shows an empty box empty.
    textEditor(QStringLiteral("CusName"))->setPlaceholderText(viewOnly ? QString() : QStringLiteral("没建档的单位请留空白"));
    for (QLineEdit* e : amounts_) e->setReadOnly(viewOnly);
    edt_BuyQuatity->setReadOnly(viewOnly);
    // The bill number can be typed only while adding a ticket.
    edt_BillNo->setReadOnly(model_->mode() != TOpenMode::Add);
    for (QAbstractButton* b : wxTypes->buttons()) b->setEnabled(!viewOnly);
    cmb_jszt->setEnabled(!viewOnly);
    chk_wgflag->setEnabled(!viewOnly);
    for (QAbstractSpinBox* e : std::initializer_list<QAbstractSpinBox*>{edt_BuyDate, edt_JJDate, edt_JJTime, edt_pgdate, edt_pgtime, edt_YYBeginDate,
                                                                         edt_YYBeginTime, edt_YYEndDate, edt_YYEndTime, edt_fhdate})
        e->setReadOnly(viewOnly);
    N3->setVisible(!viewOnly);
    N4->setVisible(!viewOnly);
    // The linked-document buttons need a stored ticket, so they stay off while adding.
    pnl_Links->setButtonsEnabled(model_->mode() != TOpenMode::Add);
    // Navigation, add, edit and delete belong to view mode; the close button too.
    showModeButtons();
}

// ---------------------------------------------------------------- entries

void Tfm_JJLR::moneyEdited(const QString& column) {
    QLineEdit* e = amountEditor(column);
    // Skips refreshes, read-only boxes and columns that have no amount box.
    if (refreshing_ || !e || e->isReadOnly()) return;
    const bool fee = isFee(column);
    // Fees take their places from feePlaces; every other amount uses 2.
    const int places = fee ? feePlaces(feeOf(column)) : 2;
    const Amount now = fee ? model_->ticket().money.at(feeOf(column)) : [&] {
        for (const AmountColumn& c : ticketAmountColumns())
            if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return model_->ticket().*(c.field);
        return Amount();
    }();
    // Text equal to the model's value as shown does nothing. For example, leaving "12.5%"
    // untouched does not parse it again.
    if (e->text() == amountText(now, places == 4)) return;
    Decimal::Parse result = Decimal::Parse::Ok;
    const Amount typed = parseAmount(e->text(), places, &result);
    // Out of range shows a message and leaves the model unchanged. Other parse failures are
    // ignored silently. Either way, showTicket then puts back the model's value.
    if (result == Decimal::Parse::OutOfRange) {
        info(text(Text::ValueOutOfRange));
    } else if (result == Decimal::Parse::Ok) {
        if (fee) model_->setFee(feeOf(column), typed);
        else model_->setAmount(column, typed);
    }
    showTicket();
}

void Tfm_JJLR::staffEdited(int row, int column) {
    // Guards against the cellChanged signals raised while showStaff fills the grid, and against
    // rows the model lacks.
    if (refreshing_ || row < 0 || row >= model_->staffCount()) return;
    if (column != colTcxs && column != colTcje) return;
    Decimal::Parse result = Decimal::Parse::Ok;
    // The coefficient takes 4 places and the share takes 2.
    const Amount v = parseAmount(gd_Emp->item(row, column)->text(), column == colTcxs ? 4 : 2, &result);
    if (result == Decimal::Parse::OutOfRange) info(text(Text::ValueOutOfRange));
    else if (result == Decimal::Parse::Ok) {
        if (column == colTcxs) model_->setCoefficient(row, v);
        else model_->setShare(row, v);
    }
    // The grid is rebuilt later: the edited item must not go while its editor closes.
    QMetaObject::invokeMethod(this, &Tfm_JJLR::showStaff, Qt::QueuedConnection);
}

// The customer box is the first to take the cursor.
QWidget* Tfm_JJLR::firstEditor() const { return textEditor(QStringLiteral("CusName")); }

bool Tfm_JJLR::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key, so the grid's own handling never sees it.
    if (watched == gd_Emp && event->type() == QEvent::KeyPress && staffKey(static_cast<QKeyEvent*>(event))) return true;
    return TDocumentFormBase::eventFilter(watched, event);
}

// The staff grid from the keyboard, as a document's line grid: Enter or Down
// in an empty grid and Down on the last row add a row; Enter on a row without
// an employee and Ctrl+Enter anywhere open the employee picker; Enter walks
// the cells and leaves the grid after the last one.
bool Tfm_JJLR::staffKey(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Alt combinations pass on, so the form's Alt shortcuts still work from the grid.
    if (e->modifiers() & Qt::AltModifier) return false;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int rows = gd_Emp->rowCount();
    const int row = gd_Emp->currentRow();
    const bool entering = model_->entering();
    // For example, Enter in an empty grid, or Down on the last of 3 rows, adds a row, but only
    // while entering.
    if (entering && !ctrl && (enter || e->key() == Qt::Key_Down) && (rows == 0 || (e->key() == Qt::Key_Down && row == rows - 1))) {
        N3Click();
        return true;
    }
    if (!enter) return false;
    // The picker opens with Ctrl+Enter on any row, or with Enter on the name cell of a row with no
    // employee (EmpID 0).
    if (entering && row >= 0 && row < rows && (ctrl || (gd_Emp->currentColumn() == colName && model_->staff(row).EmpID == 0))) {
        gd_EmpEmpNamePropertiesButtonClick(row);
        gd_Emp->setFocus();
        return true;
    }
    if (ctrl) return false;
    // Enter moves to the next visible column, skipping the hidden code column. From the share
    // column it wraps to the next row's name. On the last row the cursor leaves the grid.
    int column = gd_Emp->currentColumn() + 1;
    while (column < gd_Emp->columnCount() && gd_Emp->isColumnHidden(column)) ++column;
    if (row >= 0 && column < gd_Emp->columnCount()) {
        gd_Emp->setCurrentCell(row, column);
    } else if (row >= 0 && row + 1 < rows) {
        gd_Emp->setCurrentCell(row + 1, colName);
    } else {
        focusNextPrevChild(true);
    }
    return true;
}

void Tfm_JJLR::gd_EmpEmpNamePropertiesButtonClick(int row) {
    if (model_->entering()) model_->pickEmployee(row);
}

void Tfm_JJLR::N3Click() {
    // The row the cursor is on is posted first: without its employee no row is added.
    commitStaffCell();
    // A current row that cannot be posted stops the append.
    if (!model_->postStaffRow(gd_Emp->currentRow())) return;
    model_->appendStaff();
    gd_Emp->setCurrentCell(model_->staffCount() - 1, colName);
}

void Tfm_JJLR::N4Click() {
    const int row = gd_Emp->currentRow();
    // With no current row nothing is deleted.
    if (row >= 0) model_->deleteStaff(row);
}

void Tfm_JJLR::btn_FZClick() { model_->closeOrReopen(); }

void Tfm_JJLR::commitStaffCell() {
    // The editor open on a coefficient or share writes its value and closes, as
    // a document's line grid does before a save.
    const QModelIndex at = gd_Emp->currentIndex();
    if (!at.isValid() || (at.column() != colTcxs && at.column() != colTcje)) return;
    QWidget* editor = gd_Emp->indexWidget(at);
    if (!editor) return;
    // Committing writes the editor's text into the item, which raises cellChanged and so reaches
    // staffEdited.
    emit gd_Emp->itemDelegate()->commitData(editor);
    emit gd_Emp->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Tfm_JJLR::flushEditors() {
    commitStaffCell();
    // Only a writable line edit of this window that has the focus is flushed.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || box->window() != this || box->isReadOnly()) return;
    // An amount box goes through moneyEdited. A lookup box sends its text to typed() only when it
    // differs from the ticket. Plain boxes already wrote each keystroke.
    if (amounts_.values().contains(box)) {
        moneyEdited(amounts_.key(box));
        return;
    }
    const QString column = texts_.key(box);
    if (const LookupBinding* b = column.isEmpty() ? nullptr : findLookup(column)) {
        if (box->text() != model_->ticket().*(findTextColumn(QString::fromLatin1(b->column))->field)) model_->typed(column, box->text());
    }
}

// ---------------------------------------------------------------- pickers

namespace {
// A picker owned by the form gives the cursor back to the control that had
// it when the picker closes.
class CursorBack {
public:
    // The focus is remembered only when it lies inside the form.
    explicit CursorBack(QWidget* form) : form_(form), at_(QApplication::focusWidget()) {
        if (at_ && at_->window() != form) at_ = nullptr;
    }
    ~CursorBack() {
        // QPointer becomes null if the form or the remembered widget was destroyed meanwhile. A
        // hidden form is not activated.
        if (!form_ || !form_->isVisible()) return;
        form_->activateWindow();
        if (at_) at_->setFocus(Qt::OtherFocusReason);
    }
    CursorBack(const CursorBack&) = delete;
    CursorBack& operator=(const CursorBack&) = delete;

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> at_;
};
}  // namespace

std::optional<ReferValues> Tfm_JJLR::pick(const QString& formName, const PickFilter& filter) {
    // Declared before the picker, so it is destroyed after it and gives the cursor back once the
    // picker is gone.
    CursorBack back(this);
    TRefer refer(ctx(), this);
    if (refer.SelectRecord(formName, filter) != TModalResult::Ok) return std::nullopt;
    return refer.values();
}

std::optional<qint64> Tfm_JJLR::pickHistory(const QString& field, const QString& value) {
    CursorBack back(this);
    Tfm_SelectJJ picker(ctx(), this);
    picker.LookupField = field;
    picker.LookupValue = value;
    if (modalResultOf(picker.exec()) != TModalResult::Ok) return std::nullopt;
    const qint64 id = picker.chosenId();
    // An id of 0 or less counts as no choice.
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// ---------------------------------------------------------------- toolbar

// ---------------------------------------------------------------- linked documents, playback, printing

int Tfm_JJLR::openLinked(TBillType kind, TOpenMode mode, TRecordId id, const QString& ticketNo, bool toolbar) {
    return openFromTicket(ctx(), kind, mode, id, ticketNo, toolbar, this);
}

void Tfm_JJLR::showPlayButton() {
    const bool playing = playback_->playing();
    btn_Play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    btn_Play->setToolTip(playback_->hint());
    btn_Play->setEnabled(playback_->enabled());
}

void Tfm_JJLR::btn_PlayClick() { playback_->click(); }

void Tfm_JJLR::closeEvent(QCloseEvent* e) {
    // Leaving stops a recording that is playing.
    playback_->stop();
    TDocumentFormBase::closeEvent(e);
}

void Tfm_JJLR::fillReport(reports::ReportEngine& engine, bool design) {
    std::vector<StaffRow> staff;
    // The report gets a copy of the staff rows as the model holds them now.
    for (int r = 0; r < model_->staffCount(); ++r) staff.push_back(model_->staff(r));
    try {
        ticketReport::fill(engine, ctx().dm, ctx().session, model_->billId().value(), staff, links_->lines(), design);
    } catch (const DbError& e) {
        // A read error is shown as a message instead of leaving the exception to the report
        // engine.
        info(failure(Text::ReadFailed, e));
    }
}

reports::ReportTemplate Tfm_JJLR::defaultReport() const { return ticketReport::defaultTemplate(); }

void Tfm_JJLR::reportPrinted() {
    // The print count is kept by bill number; a failure only shows its message.
    const Outcome o = ticketReport::countPrint(ctx().dm, model_->ticket().BillNo);
    if (!o.ok) info(o.message);
}

}  // namespace lnjxc::service
