/*
 * Builds the finance document forms: receipts and payments that settle a partner's open documents,
 * and other income or expense entered as free lines. TFinanceFormBase lays out the number, date,
 * operator, handler and memo boxes; each subclass creates its model, adds its own header boxes and
 * then calls attach, which hands the model and a lines adapter to the shared document form and a
 * grid and wires the operator's edits into the model. showHeader copies the model's header into
 * the boxes with refreshing_ set, so signals raised by those programmatic writes are not sent back
 * to the model. registerFinanceForms registers the two settlement kinds and the two other-money
 * kinds by class name on its first call, then the query forms.
 */
#include "finance/FinanceForms.h"

#include "data/Database.h"
#include "frameworks/Shell.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"
#include "documents/FormEditors.h"
#include "finance/FinanceLineGrid.h"
#include "finance/FinanceQueryForms.h"
#include "finance/FinanceReport.h"
#include "finance/OtherMoneyModel.h"
#include "finance/SettlementModel.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DecimalInput.h"
#include "frameworks/DisplayFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc::finance {

using documents::CellEditor;
using namespace documents::editors;

namespace {

// Pairs a grid column with the cell editor and length limit the lines grid uses; the defaults give
// the column no editor.
LineColumn shown(GridColumn g, CellEditor editor = CellEditor::None, int maxLength = 0) {
    LineColumn c;
    c.grid = std::move(g);
    c.editor = editor;
    c.maxLength = maxLength;
    return c;
}

// ---------------------------------------------------------------- the lines of a receipt or payment

// The partner's open documents: only the share and the remark take entries,
// and only while a settling document is entered.
class SettlementLines : public TFinanceLinesModel {
public:
    // Declared in the same order as the vector columnsOf returns, so value() and setValue() can
    // switch directly on the grid's column index.
    enum Column { YWBillNo, dtDate, zje, yhe, yfje, wfje, fkje, memo };
    SettlementLines(SettlementModel& m, QObject* parent) : TFinanceLinesModel(columnsOf(m.kind()), parent), m_(m) {}

    // Cells take entries only while the model is entering a document and its current type has
    // lines enabled.
    bool entering() const override { return m_.entering() && m_.linesEnabled(); }
    int lineCount() const override { return m_.lineCount(); }
    QVariant value(int row, int column) const override {
        const SettlementLine& l = m_.line(row);
        switch (Column(column)) {
        case YWBillNo: return l.YWBillNo;
        case dtDate: return l.dtDate;
        case zje: return QVariant::fromValue(l.zje);
        case yhe: return QVariant::fromValue(l.yhe);
        case yfje: return QVariant::fromValue(l.yfje);
        case wfje: return QVariant::fromValue(l.wfje);
        case fkje: return QVariant::fromValue(l.fkje);
        case memo: return l.memo;
        }
        return {};
    }
    // Only the share (fkje) and the remark are written, through the model's setters; every other
    // column refuses with false.
    bool setValue(int row, int column, const QVariant& v) override {
        if (column == fkje) m_.setShare(row, decimalOf(v));
        else if (column == memo) m_.setLineMemo(row, v.toString());
        else return false;
        return true;
    }

private:
    // The settled, open and share captions come from the kind, so one adapter serves both receipts
    // and payments; the number column counts the lines and each amount column is summed.
    static std::vector<LineColumn> columnsOf(const SettlementKind& k) {
        return {shown(GridColumn::text(QStringLiteral("YWBillNo"), QStringLiteral("业务单据"), 130).count()),
                shown(GridColumn::date(QStringLiteral("dtDate"), QStringLiteral("单据日期"))),
                shown(GridColumn::number(QStringLiteral("zje"), QStringLiteral("总金额")).sum()),
                shown(GridColumn::number(QStringLiteral("yhe"), QStringLiteral("优惠金额")).sum()),
                shown(GridColumn::number(QStringLiteral("yfje"), k.settledCaption).sum()),
                shown(GridColumn::number(QStringLiteral("wfje"), k.openCaption).sum()),
                shown(GridColumn::number(QStringLiteral("fkje"), k.shareCaption).sum(), CellEditor::Number),
                shown(GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 180), CellEditor::Text, 300)};
    }
    // The adapter is created with the model as its parent, and attach reparents it to the model
    // again, so it never outlives the model this reference points to.
    SettlementModel& m_;
};

// ---------------------------------------------------------------- the lines of other income or expense

class OtherMoneyLines : public TFinanceLinesModel {
public:
    // Forwards the model's focusLine signal so the grid can move to the line the model names.
    OtherMoneyLines(OtherMoneyModel& m, QObject* parent) : TFinanceLinesModel(columnsOf(m.kind()), parent), m_(m) {
        connect(&m_, &OtherMoneyModel::focusLine, this, &TFinanceLinesModel::focusLine);
    }
    // The item and method cells offer the dictionary's lists.
    void fillItems() {
        // Indexes 1 and 2 are the item (fkxm) and method (fkfs) columns in columnsOf's order; the
        // model's lists must already be filled, as TOtherMoneyForm::fillLists ensures.
        setItems(1, m_.items());
        setItems(2, m_.methods());
    }

    bool entering() const override { return m_.entering(); }
    int lineCount() const override { return m_.lineCount(); }
    // MoneyField(column) is valid only because columnsOf lists the columns in MoneyField's order.
    QVariant value(int row, int column) const override { return m_.lineValue(row, MoneyField(column)); }
    bool setValue(int row, int column, const QVariant& v) override { return m_.setLineValue(row, MoneyField(column), v); }
    // Unlike the settlement lines, which are the partner's open documents, these lines are added
    // and removed by the operator.
    bool linesComeAndGo() const override { return true; }
    bool appendLine() override { return m_.appendLine(); }
    bool deleteLine(int row) override { return m_.deleteLine(row); }
    bool moveToLine(int row) override { return m_.moveToLine(row); }
    void leaveLines() override { m_.leaveLines(); }

private:
    // In MoneyField's order.
    static std::vector<LineColumn> columnsOf(const OtherMoneyKind& k) {
        // The amount column uses the 0.00 format and is summed; the memo column counts the lines
        // and allows 300 characters, the invoice number 50.
        return {shown(GridColumn::text(QStringLiteral("memo"), QStringLiteral("摘要"), 200).count(), CellEditor::Text, 300),
                shown(GridColumn::text(QStringLiteral("fkxm"), QStringLiteral("项目名称"), 140), CellEditor::Choice),
                shown(GridColumn::text(QStringLiteral("fkfs"), k.methodCaption, 100), CellEditor::Choice),
                shown(GridColumn::number(QStringLiteral("fkje"), k.amountCaption(), QStringLiteral("0.00"), 80).sum(), CellEditor::Number),
                shown(GridColumn::text(QStringLiteral("InvoiceNo"), QStringLiteral("发票号"), 100), CellEditor::Text, 50)};
    }
    OtherMoneyModel& m_;
};

}  // namespace

// ---------------------------------------------------------------- the shared form

TFinanceFormBase::TFinanceFormBase(AppContext& ctx, const QString& formName, const QString& title, const QString& rightsPrefix,
                                   QWidget* parent)
    : TDocumentFormBase(ctx, parent) {
    // Finance documents are described without an approval step; the number, date and operator
    // boxes come from the shared document form.
    describeForm(formName, title, rightsPrefix);
    withoutApproval();
    edt_BillNo = numberBox();
    edt_Date = dateBox();
    edt_OptName = operatorBox();
    edt_Handler = new TLookupEdit(ctx, Panel1);
    edt_Handler->setObjectName(QStringLiteral("edt_Handler"));
    // A name that matches no single employee is kept as typed.
    edt_Handler->setCatalogue(QStringLiteral("fm_Employee"), {}, 0);
    // The handler is stored only as text (see showHeader), so its length is limited here.
    edt_Handler->setMaxLength(100);
    edt_Memo = new QLineEdit(Panel2);
    edt_Memo->setObjectName(QStringLiteral("edt_Memo"));
    edt_Memo->setMaxLength(300);
    // The memo takes the first pair of the footer; stretching grid column 1 lets its box take the
    // spare width.
    addPair(footLayout, 0, 0, caption(QStringLiteral("备注信息："), false, Panel2), edt_Memo);
    footLayout->setColumnStretch(1, 1);
}

// Must be called after the subclass has created its model and header boxes: it hands the model to
// the document form, builds the grid over the lines adapter and connects the boxes to the model.
void TFinanceFormBase::attach(FinanceModel* model, TFinanceLinesModel* lines) {
    model_ = model;
    attachModel(model);
    lines->setParent(model);
    grid_ = new TFinanceLineGrid(lines, body);
    attachLineGrid(grid_);
    bodyLayout->addWidget(grid_);
    setFixedSize(909, 478);

    // The model's reset and per-line signals drive the adapter, which repaints the grid.
    connect(model_, &FinanceModel::linesReset, lines, &TFinanceLinesModel::linesReset);
    connect(model_, &FinanceModel::lineChanged, lines, &TFinanceLinesModel::lineChanged);
    // Entering and leaving the grid tells the form whether keyboard work is happening in the
    // lines.
    connect(grid_, &TFinanceLineGrid::entered, this, [this] { setInGrid(true); });
    connect(grid_, &TFinanceLineGrid::left, this, [this] { setInGrid(false); });

    // The operator's entries go to the model as they are typed or chosen.
    connect(edt_BillNo, &QLineEdit::textEdited, model_, &FinanceModel::setBillNo);
    // dateChanged also fires when showHeader sets the date, so refreshing_ keeps that write from
    // reaching the model; the noDate() placeholder goes back as an invalid QDate.
    connect(edt_Date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!refreshing_) model_->setDate(d == noDate() ? QDate() : d);
    });
    // Only the picked name is kept; no employee id reaches the model.
    connect(edt_Handler, &TLookupEdit::picked, this, [this](const ReferValues& v) { model_->setHandler(v.Name); });
    connect(edt_Memo, &QLineEdit::textEdited, model_, &FinanceModel::setMemo);
}

// Builds a display-only amount box: read-only, outside the tab order and right-aligned, filled
// only by showHeader.
QLineEdit* TFinanceFormBase::amountBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void TFinanceFormBase::showHeader(bool) {
    const FinanceHeader& h = model_->header();
    refreshing_ = true;
    setText(edt_BillNo, h.BillNo);
    // A document without a date shows the noDate() placeholder, which the dateChanged handler maps
    // back to an invalid date.
    edt_Date->setDate(h.date.isValid() ? h.date : noDate());
    setText(edt_OptName, h.OptName);
    // The handler carries no record id, only the stored name.
    edt_Handler->setStored(TRecordId(), h.Handler);
    setText(edt_Memo, h.memo);
    refreshing_ = false;
}

void TFinanceFormBase::applyViewMode(bool viewOnly) {
    edt_Handler->setReadOnly(viewOnly);
    edt_Memo->setReadOnly(viewOnly);
    // The number may be overtyped only while a new document is entered.
    edt_BillNo->setReadOnly(model_->mode() != TOpenMode::Add);
    edt_Date->setReadOnly(viewOnly);
}

// ---------------------------------------------------------------- receipts and payments

TSettlementForm::TSettlementForm(AppContext& ctx, const SettlementKind& kind, QWidget* parent)
    : TFinanceFormBase(ctx, kind.formName, kind.caption, kind.rightsPrefix, parent), kind_(kind) {
    // The model exists before the boxes are built; the form is its parent.
    model_ = new SettlementModel(ctx.dm, ctx.session, kind, prompter(), this);

    cmb_Type = new QComboBox(Panel1);
    cmb_Type->setObjectName(QStringLiteral("cmb_Type"));
    // The type list's order must match PaymentType, because the activated handler casts the index
    // directly.
    for (const QString& t : kind.typeTexts) cmb_Type->addItem(t);
    edt_Unit = new TLookupEdit(ctx, Panel1);
    edt_Unit->setObjectName(QStringLiteral("edt_Unit"));
    // The partner lookup offers only units of the kind's partner types.
    edt_Unit->setCatalogue(QStringLiteral("fm_Units"), PickFilter::ofTypes(kind.partnerTypes));
    cmb_FKFS = new QComboBox(Panel1);
    cmb_FKFS->setObjectName(QStringLiteral("cmb_FKFS"));
    edt_fkje = new QLineEdit(Panel1);
    edt_fkje->setObjectName(QStringLiteral("edt_fkje"));
    makeDecimalInput(edt_fkje, kMoneyPlaces);
    edt_InvoiceNo = new QLineEdit(Panel1);
    edt_InvoiceNo->setObjectName(QStringLiteral("edt_InvoiceNo"));
    edt_InvoiceNo->setMaxLength(50);
    // Three display amounts for the balance before, the total available and the balance after; the
    // model supplies their values.
    edt_scjc = amountBox("edt_scjc", Panel1);
    edt_kyje = amountBox("edt_kyje", Panel1);
    edt_bcjc = amountBox("edt_bcjc", Panel1);
    chk_usejc = new QCheckBox(QStringLiteral("使用结存款"), Panel1);
    chk_usejc->setObjectName(QStringLiteral("chk_usejc"));

    // The kind's word prefixes several captions, e.g. w + "单号：" for the number box.
    const QString w = kind.word;
    addPair(headerLayout, 0, 0, caption(w + QStringLiteral("单号："), true), edt_BillNo);
    addPair(headerLayout, 0, 1, caption(QStringLiteral("单据日期："), true), edt_Date);
    addPair(headerLayout, 0, 2, caption(QStringLiteral("制 单 员："), true), edt_OptName);
    addPair(headerLayout, 1, 0, caption(w + QStringLiteral("类型："), true), cmb_Type);
    addPair(headerLayout, 1, 1, caption(kind.partnerLabel, true), edt_Unit);
    addPair(headerLayout, 1, 2, caption(QStringLiteral("经 手 人："), false), edt_Handler);
    addPair(headerLayout, 2, 0, caption(w + QStringLiteral("方式："), false), cmb_FKFS);
    addPair(headerLayout, 2, 1, caption(w + QStringLiteral("金额："), false), edt_fkje);
    addPair(headerLayout, 2, 2, caption(QStringLiteral("发 票 号："), false), edt_InvoiceNo);
    addPair(headerLayout, 3, 0, caption(QStringLiteral("结存金额："), false), edt_scjc);
    addPair(headerLayout, 3, 1, caption(QStringLiteral("可用总额："), false), edt_kyje);
    addPair(headerLayout, 3, 2, caption(kind.afterCaption + QStringLiteral("："), false), edt_bcjc);
    // The check box sits after the three label/box pairs, in grid columns 6 and 7.
    headerLayout->addWidget(chk_usejc, 3, 6, 1, 2);
    // Each pair index p takes grid columns 2p and 2p+1, so columns 1, 3 and 5 are the boxes that
    // stretch.
    for (int c = 1; c < 6; c += 2) headerLayout->setColumnStretch(c, 1);

    // Attached only after every header box exists, since attach connects the shared boxes.
    attach(model_, new SettlementLines(*model_, model_));
    // The number is the server's: never typed, in either mode. Templates are
    // not uploaded from these forms; a right click on 打印 opens its menu too.
    edt_BillNo->setReadOnly(true);
    btn_Up->setEnabled(false);
    btn_Report->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btn_Report, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_Print->popup(btn_Report->mapToGlobal(at)); });

    connect(edt_Unit, &TLookupEdit::picked, this, [this](const ReferValues& v) {
        // A failed read leaves the partner as it was.
        if (!model_->choosePartner(v.AutoID, v.Name)) showHeader(true);
    });
    // An emptied box chooses no partner: no balance, no documents.
    connect(edt_Unit, &QLineEdit::editingFinished, this, [this] {
        // Acts only when an editable box was emptied by the operator while it still held a stored
        // partner; a box with text, or one already empty, is left alone.
        if (edt_Unit->isReadOnly() || !edt_Unit->text().trimmed().isEmpty() || edt_Unit->storedText().isEmpty()) return;
        edt_Unit->setStored(TRecordId(), QString());
        model_->choosePartner(TRecordId(), QString());
    });
    connect(cmb_Type, &QComboBox::activated, this, [this](int index) {
        // Only indexes 0 to 2 map to a PaymentType; the view mode is reapplied because the type
        // decides whether lines and the balance box are enabled.
        if (index >= 0 && index < 3) model_->setType(PaymentType(index));
        applyViewMode(!model_->entering());
    });
    connect(cmb_FKFS, &QComboBox::textActivated, model_, &SettlementModel::setPayMethod);
    connect(edt_fkje, &QLineEdit::textEdited, this, [this](const QString& t) {
        // typingAmount_ tells showHeader, if the model's change redraws the header, to leave the
        // half-typed text in place.
        typingAmount_ = true;
        model_->setAmount(amount(t));
        typingAmount_ = false;
    });
    // An amount left shows in its format ("1.5" becomes "1.50").
    connect(edt_fkje, &QLineEdit::editingFinished, this, [this] { setText(edt_fkje, model_->amountText()); });
    connect(edt_InvoiceNo, &QLineEdit::textEdited, model_, &SettlementModel::setInvoiceNo);
    // clicked fires only on the operator's clicks, not when showHeader calls setChecked, so no
    // guard is needed.
    connect(chk_usejc, &QCheckBox::clicked, model_, &SettlementModel::setUseBalance);
}

void TSettlementForm::edt_UnitPropertiesButtonClick() {
    // The partner picker opens only while a document is being entered.
    if (!model_->entering()) return;
    edt_Unit->pick();
}

bool TSettlementForm::fillLists() {
    cmb_FKFS->clear();
    try {
        // Fills the method list from tBase rows with this ccode whose stop is not 1 (a null stop
        // counts as active), ordered by code and trimmed.
        for (const Row& r : ctx().dm.rows(QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop,0)<>1 AND ccode=? ORDER BY code"), {7}))
            cmb_FKFS->addItem(r.text(QStringLiteral("name")).trimmed());
    } catch (const DbError& e) {
        // On a failed read the list stays empty and false is returned.
        info(documents::docText::readFailed(e));
        return false;
    }
    // No entry is selected until showHeader picks the document's own method.
    cmb_FKFS->setCurrentIndex(-1);
    return true;
}

void TSettlementForm::showHeader(bool all) {
    TFinanceFormBase::showHeader(all);
    const SettlementDoc& d = model_->doc();
    refreshing_ = true;
    // A UnitID of zero or less is shown with an empty record id and only the stored name.
    edt_Unit->setStored(d.UnitID > 0 ? TRecordId(d.UnitID) : TRecordId(), d.UnitName);
    cmb_Type->setCurrentIndex(int(model_->type()));
    setChoice(cmb_FKFS, d.fkfs.trimmed());
    // The amount being typed keeps its text ("1." is not yet "1.00").
    if (!typingAmount_) setText(edt_fkje, model_->amountText());
    setText(edt_InvoiceNo, d.InvoiceNo);
    // The balance boxes stay blank until the model has a document.
    const bool shown = model_->hasDocument();
    setText(edt_scjc, shown ? money(d.scjc) : QString());
    setText(edt_kyje, shown ? money(d.kyje) : QString());
    setText(edt_bcjc, model_->afterText());
    chk_usejc->setChecked(d.usejc);
    refreshing_ = false;
}

void TSettlementForm::applyViewMode(bool viewOnly) {
    TFinanceFormBase::applyViewMode(viewOnly);
    // Reset after the base class, which would make the number editable for a new document.
    edt_BillNo->setReadOnly(true);
    edt_Unit->setReadOnly(viewOnly);
    edt_fkje->setReadOnly(viewOnly);
    edt_InvoiceNo->setReadOnly(viewOnly);
    cmb_Type->setEnabled(!viewOnly);
    cmb_FKFS->setEnabled(!viewOnly);
    // Advances and refunds have no lines and always spend the balance.
    const bool lines = viewOnly || model_->linesEnabled();
    gd_list()->setEnabled(lines);
    chk_usejc->setEnabled(!viewOnly && lines);
}

void TSettlementForm::flushEditors() {
    // Sends the text of a still-focused amount box to the model before the shared flush.
    if (edt_fkje->hasFocus()) model_->setAmount(amount(edt_fkje->text()));
    TFinanceFormBase::flushEditors();
}

void TSettlementForm::fillReport(reports::ReportEngine& engine, bool design) {
    // Design mode passes false so the template gets the structure without the document's values,
    // and only defines the variables instead of filling them.
    fillSettlementReport(engine, kind_, model_->doc(), !design && model_->hasDocument());
    if (design) documents::defineDocumentVariables(engine);
    else documents::fillDocumentVariables(engine, ctx().session);
}

reports::ReportTemplate TSettlementForm::defaultReport() const { return defaultSettlementTemplate(kind_); }

// ---------------------------------------------------------------- other income and expense

TOtherMoneyForm::TOtherMoneyForm(AppContext& ctx, const OtherMoneyKind& kind, QWidget* parent)
    : TFinanceFormBase(ctx, kind.formName, kind.caption, kind.rightsPrefix, parent), kind_(kind) {
    model_ = new OtherMoneyModel(ctx.dm, ctx.session, kind, prompter(), this);
    edt_zje = amountBox("edt_zje", Panel2);
    edt_zje->setFixedWidth(110);

    addPair(headerLayout, 0, 0, caption(kind.numberCaption() + QStringLiteral("："), true), edt_BillNo);
    addPair(headerLayout, 0, 1, caption(QStringLiteral("单据日期："), true), edt_Date);
    addPair(headerLayout, 0, 2, caption(QStringLiteral("制 单 员："), true), edt_OptName);
    addPair(headerLayout, 1, 0, caption(QStringLiteral("经 手 人："), false), edt_Handler);
    for (int c = 1; c < 6; c += 2) headerLayout->setColumnStretch(c, 1);
    addPair(footLayout, 0, 1, caption(QStringLiteral("总 金 额："), false, Panel2), edt_zje);

    lines_ = new OtherMoneyLines(*model_, model_);
    attach(model_, lines_);
}

bool TOtherMoneyForm::fillLists() {
    // The model's lists come first; on failure the item cells are not filled and the form gets
    // false.
    if (!model_->fillLists()) return false;
    // lines_ always holds the OtherMoneyLines made in the constructor, which makes the downcast
    // valid.
    static_cast<OtherMoneyLines*>(lines_)->fillItems();
    return true;
}

void TOtherMoneyForm::showHeader(bool all) {
    TFinanceFormBase::showHeader(all);
    // The stored total: written by the save, not while lines are typed.
    setText(edt_zje, model_->hasDocument() && !model_->entering() ? money(model_->doc().zje) : QString());
}

void TOtherMoneyForm::fillReport(reports::ReportEngine& engine, bool design) {
    fillOtherMoneyReport(engine, kind_, model_->doc(), !design && model_->hasDocument());
    if (design) documents::defineDocumentVariables(engine);
    else documents::fillDocumentVariables(engine, ctx().session);
}

reports::ReportTemplate TOtherMoneyForm::defaultReport() const { return defaultOtherMoneyTemplate(kind_); }

// ---------------------------------------------------------------- registration

void registerFinanceForms() {
    // A second call returns at once, so no class name is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    for (const SettlementKind* k : {&receiptKind(), &paymentKind()})
        FormRegistry::registerForm(k->className, [k](AppContext& ctx, QWidget* parent) -> QWidget* { return new TSettlementForm(ctx, *k, parent); });
    for (const OtherMoneyKind* k : {&incomeKind(), &expenseKind()})
        FormRegistry::registerForm(k->className, [k](AppContext& ctx, QWidget* parent) -> QWidget* { return new TOtherMoneyForm(ctx, *k, parent); });
    // The query forms are registered together with the entry forms, under the same once-only flag.
    registerFinanceQueryForms();
}

}  // namespace lnjxc::finance
