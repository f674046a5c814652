/*
 * Builds the requisition-line picker and the one document form shared by the four parts kinds, and
 * registers both by class name. In the picker, the filter boxes feed LoadRequisitions, which fills
 * the upper grid through findRequisitions. loadLines then shows the open lines of the current
 * requisition below, and btn_SaveClick copies the chosen lines' autoid into PickedLineIDs and
 * closes with Ok. For the kinds with hpDrawn, the parts form adds a mode combo and a button box to
 * the header. Its button, or Enter in it, drops the document's lines, runs the picker preset from
 * the box, and hands the picked ids to takePicked, which writes lines and the requisition's header
 * into the model. openFromTicket runs that form modally in ticket mode, where a save or a cancel
 * ends the dialog.
 */
#include "service/RequisitionForms.h"

#include "data/Config.h"
#include "data/Database.h"
#include "documents/DocumentForms.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"
#include "documents/LineGrid.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/FieldEditors.h"
#include "frameworks/Grid.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "service/RequisitionKinds.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lnjxc::service {

using namespace lnjxc::documents;

// ================================================================ Tfm_SelectLY

namespace {

// The picker's dates may be emptied (Delete or Backspace): no date condition then.
QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date) {
    // It is returned as a plain QDateEdit; dateOf is what turns its empty marker back into a null
    // date.
    auto* e = new TOptionalDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setValue(date);
    return e;
}

// A null QDate means no bound: findRequisitions adds a date condition only for a valid date.
QDate dateOf(const QDateEdit* e) { return e->date() == TOptionalDateEdit::emptyDate() ? QDate() : e->date(); }

}  // namespace

Tfm_SelectLY::Tfm_SelectLY(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_SelectLY"));
    setWindowTitle(QStringLiteral("领用单选择"));
    resize(860, 560);
    // Enter belongs to the boxes (a search) and to the lines (a choice), not to the base form's navigation.
    KeyNavigator::exclude(this);

    // Three rows of label and editor pairs; each pair takes two grid columns.
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnl_Top"));
    auto* grid = new QGridLayout(top);
    auto box = [top](const char* name) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    edt_LYDH = box("edt_LYDH");
    edt_LYR = box("edt_LYR");
    edt_JJDH = box("edt_JJDH");
    edt_SPCode = box("edt_SPCode");
    edt_LYS = box("edt_LYS");
    // The last seven days, today included.
    const QDate today = QDate::currentDate();
    // For example, on the 10th the range starts on the 4th, which is seven days counting the 4th
    // through the 10th. The end bound is turned into "before the 11th" by findRequisitions, so the
    // whole of today is included.
    dt_Begin = dateEdit(top, "dt_Begin", today.addDays(-6));
    dt_End = dateEdit(top, "dt_End", today);
    btn_Query = new QPushButton(QStringLiteral("查 询"), top);
    btn_Query->setObjectName(QStringLiteral("btn_Query"));
    // The label goes in column col*2 and the editor in col*2+1, so the third pair uses columns 4
    // and 5.
    auto pair = [&](int row, int col, const QString& caption, QWidget* editor) {
        grid->addWidget(new QLabel(caption, top), row, col * 2, Qt::AlignRight);
        grid->addWidget(editor, row, col * 2 + 1);
    };
    pair(0, 0, QStringLiteral("领用单号："), edt_LYDH);
    pair(0, 1, QStringLiteral("领用人："), edt_LYR);
    pair(0, 2, QStringLiteral("接件单号："), edt_JJDH);
    pair(1, 0, QStringLiteral("单据日期 从"), dt_Begin);
    pair(1, 1, QStringLiteral("到"), dt_End);
    pair(1, 2, QStringLiteral("物品编码："), edt_SPCode);
    pair(2, 0, QStringLiteral("领用数："), edt_LYS);
    // Column 5 puts the button under the third column of editors.
    grid->addWidget(btn_Query, 2, 5);

    gd_Master = new TDataGrid(this, QStringLiteral("gd_Master"));
    // Only one requisition can be current, and the lower grid always shows the lines of that one.
    gd_Master->setMultiSelect(false);
    gd_Master->setFooterVisible(false);  // nothing is summed over the requisitions
    gd_Master->setColumns({GridColumn::text(QStringLiteral("BillNo"), QStringLiteral("领用单号"), 120),
                           GridColumn::date(QStringLiteral("dtDate"), QStringLiteral("单据日期")),
                           GridColumn::text(QStringLiteral("OptName"), QStringLiteral("操作员"), 70),
                           GridColumn::text(QStringLiteral("StoreName"), QStringLiteral("出库仓库")),
                           GridColumn::text(QStringLiteral("LYR"), QStringLiteral("领用人"), 70),
                           GridColumn::text(QStringLiteral("Handler"), QStringLiteral("经手人"), 70),
                           GridColumn::text(QStringLiteral("JJDH"), QStringLiteral("接件单号"), 110),
                           GridColumn::text(QStringLiteral("SHName"), QStringLiteral("审核人"), 70),
                           GridColumn::dateTime(QStringLiteral("SHDate"), QStringLiteral("审核时间")),
                           GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 150)});
    gd_Detail = new TDataGrid(this, QStringLiteral("gd_Detail"));
    // Several lines can be chosen at once, up to the size of PickedLineIDs (checked in
    // btn_SaveClick).
    gd_Detail->setMultiSelect(true);
    const QString qty = QStringLiteral("0.##");
    gd_Detail->setColumns({GridColumn::text(QStringLiteral("Code"), QStringLiteral("物品编码"), 90).count(QStringLiteral("记录数：0")),
                           GridColumn::text(QStringLiteral("Name"), QStringLiteral("物品名称"), 120),
                           GridColumn::text(QStringLiteral("spdl"), QStringLiteral("物品大类")).hidden(),
                           GridColumn::text(QStringLiteral("sppp"), QStringLiteral("物品品牌")).hidden(),
                           GridColumn::text(QStringLiteral("spxh"), QStringLiteral("规格型号")),
                           GridColumn::text(QStringLiteral("sptm"), QStringLiteral("条码")),
                           GridColumn::text(QStringLiteral("prop"), QStringLiteral("物品属性"), 70),
                           GridColumn::text(QStringLiteral("spdw"), QStringLiteral("单位"), 50),
                           GridColumn::text(QStringLiteral("status"), QStringLiteral("状态"), 50),
                           GridColumn::number(QStringLiteral("sl"), QStringLiteral("领用数"), qty, 70).sum(qty),
                           GridColumn::number(QStringLiteral("dj"), QStringLiteral("单价")).hidden(),
                           GridColumn::number(QStringLiteral("je"), QStringLiteral("金额")).hidden(),
                           GridColumn::number(QStringLiteral("hys"), QStringLiteral("耗用数"), qty, 70).sum(qty),
                           GridColumn::number(QStringLiteral("gfs"), QStringLiteral("退回数"), qty, 70).sum(qty),
                           GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 120)});

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnl_Bottom"));
    auto* row = new QHBoxLayout(bottom);
    row->addWidget(new QLabel(QStringLiteral("提示：请选择第二个网格中的物品明细"), bottom));
    row->addStretch();
    btn_Save = new QPushButton(QStringLiteral("选 择"), bottom);
    btn_Save->setObjectName(QStringLiteral("btn_Save"));
    btn_Cancel = new QPushButton(QStringLiteral("退 出"), bottom);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    row->addWidget(btn_Save);
    row->addWidget(btn_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(gd_Master, 1);
    layout->addWidget(gd_Detail, 1);
    layout->addWidget(bottom);

    // Changing the current requisition reloads the lower grid. Activating a line chooses it, just
    // as the select button does.
    connect(btn_Query, &QPushButton::clicked, this, &Tfm_SelectLY::LoadRequisitions);
    connect(btn_Save, &QPushButton::clicked, this, &Tfm_SelectLY::btn_SaveClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &Tfm_SelectLY::btn_CancelClick);
    connect(gd_Master, &TDataGrid::currentRowChanged, this, [this](int) { loadLines(); });
    connect(gd_Detail, &TDataGrid::rowActivated, this, [this](int) { btn_SaveClick(); });
    // These filters let eventFilter see Enter before the boxes, grids and buttons handle it.
    for (QLineEdit* e : {edt_LYDH, edt_LYR, edt_JJDH, edt_SPCode, edt_LYS}) e->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{gd_Master->table(), gd_Detail->table(), btn_Query, btn_Save, btn_Cancel})
        w->installEventFilter(this);
}

// Only Enter or Return without Ctrl or Alt is taken over, and where it goes depends on the widget.
// Every other event, and Enter in any other widget, goes to the base form's filter.
bool Tfm_SelectLY::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (watched == gd_Detail->table()) {
                btn_SaveClick();
                return true;
            }
            // Enter on a requisition goes down to its lines.
            if (watched == gd_Master->table()) {
                // With no lines the focus stays where it is, but the key is still consumed.
                if (gd_Detail->rowCount() > 0) gd_Detail->table()->setFocus(Qt::OtherFocusReason);
                return true;
            }
            // A button under the cursor is pressed by Enter as by Space.
            if (auto* b = qobject_cast<QPushButton*>(watched)) {
                b->click();
                return true;
            }
            // Enter in any filter box runs the search with all the boxes as they stand.
            if (qobject_cast<QLineEdit*>(watched)) {
                LoadRequisitions();
                return true;
            }
        }
    }
    return Tfm_BaseForm::eventFilter(watched, event);
}

void Tfm_SelectLY::FormShow() {
    Tfm_BaseForm::FormShow();
    // Only the first show loads and places the cursor. A later show keeps the user's filter, list
    // and focus.
    if (shown_) return;
    shown_ = true;
    LoadRequisitions();
    // The cursor starts on the requisitions when some are listed, else in the first box.
    if (gd_Master->rowCount() > 0) gd_Master->table()->setFocus(Qt::OtherFocusReason);
    else edt_LYDH->setFocus(Qt::OtherFocusReason);
}

// The filter is read fresh from the widgets on each call, so a preset written into a box before
// the first show (see edt_LYPropertiesButtonClick) is part of the first search.
void Tfm_SelectLY::LoadRequisitions() {
    RequisitionFilter f;
    f.begin = dateOf(dt_Begin);
    f.end = dateOf(dt_End);
    f.billNo = edt_LYDH->text();
    f.person = edt_LYR->text();
    f.ticketNo = edt_JJDH->text();
    f.goods = edt_SPCode->text();
    f.quantity = edt_LYS->text();
    RequisitionSearch found = findRequisitions(ctx().dm, f);
    // A refusal is an invalid or out-of-range quantity, or a read failure. Both grids are emptied:
    // once the upper grid is empty, loadLines finds no current record and clears the lower one.
    if (!found.refusal.isEmpty()) {
        gd_Master->setRows(RowSet());
        loadLines();
        info(found.refusal);
        return;
    }
    gd_Master->setRows(std::move(found.rows));
    // loadLines is called directly, so the lower grid follows the new list without depending on
    // currentRowChanged firing; with no rows it is simply emptied.
    if (gd_Master->rowCount() > 0) gd_Master->setCurrentRow(0);
    loadLines();
}

// The lines are read for the current requisition's BillNo, and the first line is made current when
// there is one.
void Tfm_SelectLY::loadLines() {
    const std::optional<Row> r = gd_Master->currentRecord();
    if (!r) {
        gd_Detail->setRows(RowSet());
        return;
    }
    try {
        gd_Detail->setRows(openRequisitionLines(ctx().dm, r->text(QStringLiteral("BillNo"))));
    } catch (const DbError& e) {
        gd_Detail->setRows(RowSet());
        info(docText::readFailed(e));
        return;
    }
    if (gd_Detail->rowCount() > 0) gd_Detail->setCurrentRow(0);
}

void Tfm_SelectLY::btn_SaveClick() {
    if (gd_Detail->rowCount() == 0) {
        info(QStringLiteral("对不起,当前无物品数据!"));
        return;
    }
    std::vector<int> rows = gd_Detail->selectedRows();
    // When nothing is selected but a line is current, that line is selected. This way Enter or
    // activation on one line picks it without a separate selection.
    if (rows.empty() && gd_Detail->currentRow() >= 0) {
        gd_Detail->selectRow(gd_Detail->currentRow());
        rows = gd_Detail->selectedRows();
    }
    if (rows.empty()) {
        info(QStringLiteral("对不起,请选择待耗用的物品明细!"));
        return;
    }
    // The limit is the array's size (100). A larger selection is refused as a whole, and nothing
    // is written.
    if (rows.size() > PickedLineIDs.size()) {
        info(QStringLiteral("对不起,单次选择不能大于100条!"));
        return;
    }
    // The array is zeroed first, so the slot after the last id holds 0. For example, with three
    // lines picked, slots 0 to 2 hold their autoid and slot 3 holds 0, which is where pickedIds
    // stops.
    PickedLineIDs.fill(0);
    size_t slot = 0;
    for (int r : rows) PickedLineIDs[slot++] = gd_Detail->rows().at(r).id(QStringLiteral("autoid"));
    done(toInt(TModalResult::Ok));
}

// The ids are read in slot order and the scan stops at the first 0. The picker's slots are filled
// in the order of selectedRows.
std::vector<qint64> Tfm_SelectLY::pickedIds() const {
    std::vector<qint64> out;
    for (qint64 id : PickedLineIDs) {
        if (id == 0) break;
        out.push_back(id);
    }
    return out;
}

// ================================================================ the parts documents

TPartsDocumentForm::TPartsDocumentForm(AppContext& ctx, const DocumentKind& kind, QWidget* parent)
    : TStockDocumentForm(ctx, kind, parent) {
    // Kinds without hpDrawn (the requisition and the intake) get only the base form. For them
    // cmb_Mode and edt_LY stay null, which is why FormShow and closeEvent test cmb_Mode.
    if (!drawn()) return;
    // The requisition box: how its text presets the picker, the text, the button.
    cmb_Mode = new QComboBox(Panel1);
    cmb_Mode->setObjectName(QStringLiteral("cmb_Mode"));
    // Only the captions differ between the two kinds. The index means the same in both (0 number,
    // 1 requisitioner, 2 ticket), and the picker preset in edt_LYPropertiesButtonClick switches on
    // it.
    cmb_Mode->addItems(kind.kind == TBillType::btHY
                           ? QStringList{QStringLiteral("按领用单查询"), QStringLiteral("按领用人查询"), QStringLiteral("按接件单查询")}
                           : QStringList{QStringLiteral("领用单"), QStringLiteral("领用人"), QStringLiteral("接件单")});
    edt_LY = new TButtonEdit(Panel1);
    edt_LY->setObjectName(QStringLiteral("edt_LY"));
    edt_LY->setMaxLength(100);
    if (kind.has(hpMemoInHeader)) {
        // Before the remark, on its row: the remark keeps the rest of it.
        QLabel* memo = labelOf(edt_Memo);
        // The remark's grid row is read before its label and editor are removed. The combo and box
        // then take the first pair, the label goes to column 2, and the remark spans five columns
        // from column 3.
        int row = 0, column = 0, rows = 0, columns = 0;
        headerLayout->getItemPosition(headerLayout->indexOf(edt_Memo), &row, &column, &rows, &columns);
        headerLayout->removeWidget(memo);
        headerLayout->removeWidget(edt_Memo);
        addPair(headerLayout, row, 0, cmb_Mode, edt_LY);
        headerLayout->addWidget(memo, row, 2);
        headerLayout->addWidget(edt_Memo, row, 3, 1, 5);
    } else {
        // In the first free place of the header's last row.
        int row = headerLayout->rowCount() - 1, pair = 0;
        while (pair < 4 && headerLayout->itemAtPosition(row, pair * 2)) ++pair;
        if (pair == 4) {
            ++row;
            pair = 0;
        }
        addPair(headerLayout, row, pair, cmb_Mode, edt_LY);
    }
    connect(edt_LY, &TButtonEdit::buttonClicked, this, &TPartsDocumentForm::edt_LYPropertiesButtonClick);
    // Enter in the box is its own: it opens the picker (see eventFilter).
    edt_LY->setProperty(KeyNavigator::enterPicksProperty(), true);
    edt_LY->installEventFilter(this);
    // Lines come only from the picker: no line is added by hand.
    gd_list()->N3->setVisible(false);
    // The requisition box is emptied whenever a document is loaded.
    connect(&model(), &DocumentModel::linesReset, this, [this] {
        if (!model().entering()) edt_LY->clear();
    });
}

// Among the parts kinds, only the consumption and the return carry hpDrawn.
bool TPartsDocumentForm::drawn() const { return kind().has(hpDrawn); }

bool TPartsDocumentForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_LY && event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Enter is handled here only while the box has focus. The base filter never sees it, so it
        // cannot navigate on its own.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Enter on a typed text, or while nothing is picked yet, opens the
            // picker; otherwise (lines picked, the box untouched) it walks on
            // and keeps the lines.
            if (model().entering() && !edt_LY->isReadOnly() && (edt_LY->isModified() || model().lineCount() == 0))
                edt_LYPropertiesButtonClick();
            else
                focusNextChild();
            return true;
        }
    }
    return TStockDocumentForm::eventFilter(watched, event);
}

// openFromTicket disables edt_JJDH, and that disabled box is the only marker of ticket mode. It
// counts only for the consumption and the intake.
bool TPartsDocumentForm::ticketMode() const {
    const TBillType k = kind().kind;
    return (k == TBillType::btHY || k == TBillType::btRJ) && edt_JJDH && !edt_JJDH->isEnabled();
}

QString TPartsDocumentForm::modeKey() const {
    // The consumption and the return each keep their own stored mode.
    return kind().kind == TBillType::btHY ? QStringLiteral("SelectLYMode") : QStringLiteral("SelectLYMode2");
}

void TPartsDocumentForm::FormShow() {
    if (cmb_Mode) {
        // A stored value outside the combo's range falls back to 0. For example, 5 with three
        // items gives index 0.
        const int mode = Config::sysSetInteger(modeKey());
        cmb_Mode->setCurrentIndex(mode >= 0 && mode < cmb_Mode->count() ? mode : 0);
    }
    TStockDocumentForm::FormShow();
}

void TPartsDocumentForm::closeEvent(QCloseEvent* e) {
    // The mode is written back on close, so the next form of this kind starts with it.
    if (cmb_Mode) Config::setSysSetInteger(modeKey(), cmb_Mode->currentIndex());
    TStockDocumentForm::closeEvent(e);
}

// The base form sets up view or edit first. For drawn kinds, the store and requisitioner boxes are
// then locked in both modes, and only the requisition box follows viewOnly.
void TPartsDocumentForm::applyViewMode(bool viewOnly) {
    TStockDocumentForm::applyViewMode(viewOnly);
    if (!drawn()) return;
    // Store and requisitioner come from the requisition, never typed.
    for (TLookupEdit* box : {edt_StoreName, edt_LYR}) {
        box->setReadOnly(true);
        box->setButtonVisible(false);
        box->setFocusPolicy(Qt::NoFocus);
        // Grey as every box that is never typed in.
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(0xEE, 0xEE, 0xEE));
        box->setPalette(p);
    }
    edt_LY->setReadOnly(viewOnly);
    edt_LY->setButtonVisible(!viewOnly);
}

// The ticket number is applied only once entering has begun and only when one was given. It is
// trimmed first, so a blank number leaves the model's value alone.
void TPartsDocumentForm::act_AddExecute() {
    TStockDocumentForm::act_AddExecute();
    if (!model().entering()) return;
    if (const QString ticket = TicketNo.trimmed(); !ticket.isEmpty()) model().setTicketNo(ticket);
    if (drawn()) edt_LY->setFocus(Qt::OtherFocusReason);
}

void TPartsDocumentForm::act_EditExecute() {
    TStockDocumentForm::act_EditExecute();
    if (model().entering()) {
        if (drawn()) edt_LY->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Opened from a ticket, an approved document is only looked at.
    if (ticketMode() && model().approved()) {
        setToolPanelShown(false);
        OpenMode = TOpenMode::View;
    }
}

void TPartsDocumentForm::act_SaveExecute() {
    // The entering flag is taken before the save. Only a switch from entering to not entering,
    // meaning a save that went through, closes a ticket-mode dialog with Ok. A refused save leaves
    // the dialog open.
    const bool was = model().entering();
    TStockDocumentForm::act_SaveExecute();
    if (was && !model().entering() && ticketMode()) done(toInt(TModalResult::Ok));
}

void TPartsDocumentForm::act_CancelExecute() {
    TStockDocumentForm::act_CancelExecute();
    // In ticket mode, cancel always ends the dialog with the Cancel result.
    if (ticketMode()) done(toInt(TModalResult::Cancel));
}

void TPartsDocumentForm::edt_LYPropertiesButtonClick() {
    DocumentModel& doc = model();
    // The button does nothing outside entry or for kinds without a requisition box.
    if (!drawn() || !doc.entering()) return;
    // Every line picked before goes, whatever the picker then returns.
    flushEditors();
    doc.takeLines({});
    Tfm_SelectLY picker(ctx(), this);
    const QString preset = edt_LY->text().trimmed();
    // The mode picks which picker box gets the trimmed text. Any index other than 1 or 2 presets
    // the requisition number. The picker's first show then searches with it.
    switch (cmb_Mode->currentIndex()) {
    case 1: picker.edt_LYR->setText(preset); break;
    case 2: picker.edt_JJDH->setText(preset); break;
    default: picker.edt_LYDH->setText(preset); break;
    }
    const int result = picker.exec();
    // Clearing the modified flag means a later Enter in the box walks on, as long as lines were
    // taken (see eventFilter). If no lines were taken, Enter still reopens the picker because
    // lineCount is 0.
    edt_LY->setModified(false);
    // On cancel, or when the picker is closed any other way, nothing is taken, and the document
    // stays without lines because they were dropped above.
    if (result == toInt(TModalResult::Ok)) takePicked(picker.pickedIds());
    // The cursor comes back to the box, or goes on to the first quantity of the lines taken.
    activateWindow();
    if (doc.lineCount() > 0) gd_list()->focusField(0, LineField::sl);
    else edt_LY->setFocus(Qt::OtherFocusReason);
}

void TPartsDocumentForm::takePicked(const std::vector<qint64>& ids) {
    DocumentModel& doc = model();
    if (!drawn() || !doc.entering() || ids.empty()) return;
    DrawnLines picked;
    // On a read error only the message is shown. The lines were already dropped by the caller, so
    // the document is left empty.
    try {
        picked = readDrawnLines(ctx().dm, ids);
    } catch (const DbError& e) {
        info(docText::readFailed(e));
        return;
    }
    doc.takeLines(std::move(picked.lines));
    // Without the requisition's header the lines are kept, but store, person, handler, ticket and
    // remark are left unchanged.
    if (!picked.headerFound) return;
    // Only the consumption replaces the box's text with the requisition number. The return keeps
    // whatever was typed.
    if (kind().kind == TBillType::btHY) edt_LY->setText(picked.requisitionNo);
    doc.setStore(TRecordId(picked.StoreID), picked.StoreName);
    doc.setPerson(TRecordId(picked.LYRID), picked.LYR);
    doc.setHandler(picked.Handler);
    // A consumption opened from a ticket keeps the ticket's number.
    if (!ticketMode()) doc.setTicketNo(picked.JJDH);
    doc.setMemo(picked.memo);
}

// ================================================================ registration

namespace {
// These four factories take over the class names that the base registration gave to these kinds.
const DocumentKind* const kPartsKinds[] = {&repairRequisition(), &requisitionConsumption(), &requisitionReturn(), &oldPartsIntake()};
}

void registerRequisitionForms() {
    addRequisitionKinds();
    // The other kinds first; the parts kinds then get their own form.
    registerDocumentForms();
    for (const DocumentKind* kind : kPartsKinds)
        FormRegistry::registerForm(kind->className,
                                   [kind](AppContext& ctx, QWidget* parent) -> QWidget* { return new TPartsDocumentForm(ctx, *kind, parent); });
    FormRegistry::registerForm(QStringLiteral("Tfm_SelectLY"),
                               [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Tfm_SelectLY(ctx, parent); });
}

int openFromTicket(AppContext& ctx, TBillType kind, TOpenMode mode, TRecordId id, const QString& ticketNo, bool toolbar, QWidget* owner) {
    // -1 means the kind has no ticket mode, and no form is built.
    if (kind != TBillType::btHY && kind != TBillType::btRJ) return -1;
    const DocumentKind& k = kind == TBillType::btHY ? requisitionConsumption() : oldPartsIntake();
    auto* form = new TPartsDocumentForm(ctx, k, owner);
    form->setOpenMode(mode);
    // A new document gets a null id, and the ticket number goes into TicketNo. act_AddExecute then
    // writes it into the model once entering starts.
    form->setBillID(mode == TOpenMode::Add ? TRecordId() : id);
    if (mode == TOpenMode::Add) form->TicketNo = ticketNo;
    // Disabling the ticket box is what makes ticketMode() true for this form.
    form->edt_JJDH->setEnabled(false);
    if (!toolbar) form->setToolPanelShown(false);
    form->setWindowModality(Qt::ApplicationModal);
    const int result = form->exec();
    // The form is deleted right after exec returns, so nothing may keep a pointer to it.
    delete form;
    // The keyboard goes back to the ticket.
    if (owner && owner->window()->isVisible()) owner->window()->activateWindow();
    return result;
}

}  // namespace lnjxc::service
