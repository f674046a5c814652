/*
 * Builds one stock document's entry window from a DocumentKind and keeps it in step with a
 * DocumentModel. The constructor creates the model first, then the header editors, the line grid
 * and the foot; buildFoot must run after buildHeader because it reads edt_Memo and connects
 * editors from both. Entries flow one way, through lambdas into the model's setters, and
 * showHeader copies the model's header back onto the controls. applyViewMode switches editors
 * between entry and viewing, fillLists loads the two choice boxes from tBase, and the two goods
 * handlers turn a grid button or a typed code into a chosen product through TRefer.
 */
#include "documents/StockDocumentForm.h"

#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentReport.h"
#include "documents/DocumentTexts.h"
#include "documents/FormEditors.h"
#include "documents/LineGrid.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DecimalInput.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/Refer.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lnjxc::documents {

using namespace editors;

TStockDocumentForm::TStockDocumentForm(AppContext& ctx, const DocumentKind& kind, QWidget* parent)
    : TDocumentFormBase(ctx, parent), kind_(kind) {
    describeForm(kind.formName, kind.caption, kind.rightsPrefix);
    if (!kind.windowCaption.isEmpty()) setWindowTitle(kind.windowCaption);

    // The model must exist before the grid, which is built over it, and before the connections in
    // buildFoot, which call its setters.
    model_ = new DocumentModel(ctx.dm, ctx.session, kind, prompter(), this);
    attachModel(model_);
    buildHeader();
    grid_ = new TLineGrid(*model_, body);
    attachLineGrid(grid_);
    bodyLayout->addWidget(grid_);
    // The foot comes after the header: it creates the remark editor only when buildHeader left
    // edt_Memo null, and connects editors made by both.
    buildFoot();
    // A fixed window, 909 × 478 as the document forms have always been.
    setFixedSize(909, 478);

    // The grid's two goods requests go to the handlers below; entering and leaving the grid are
    // reported through setInGrid.
    connect(grid_, &TLineGrid::codeTyped, this, &TStockDocumentForm::dst_DetailCodeSetText);
    connect(grid_, &TLineGrid::goodsPickRequested, this, &TStockDocumentForm::gd_listCodePropertiesButtonClick);
    connect(grid_, &TLineGrid::entered, this, [this] { setInGrid(true); });
    connect(grid_, &TLineGrid::left, this, [this] { setInGrid(false); });
}

// Header amount editors live on Panel1 and get their decimal input behaviour from
// makeDecimalInput.
QLineEdit* TStockDocumentForm::decimalEditor(const char* name) {
    auto* e = new QLineEdit(Panel1);
    e->setObjectName(QLatin1String(name));
    makeDecimalInput(e);
    return e;
}

TLookupEdit* TStockDocumentForm::lookupEditor(const char* name) {
    auto* e = new TLookupEdit(ctx(), Panel1);
    e->setObjectName(QLatin1String(name));
    return e;
}

void TStockDocumentForm::buildHeader() {
    auto label = [this](const QString& text, bool required) { return caption(text, required); };
    edt_BillNo = numberBox();
    edt_Date = dateBox();
    edt_OptName = operatorBox();
    // The first header row is fixed for every kind: number, date and operator in pairs 0 to 2.
    addPair(headerLayout, 0, 0, label(kind_.billNoLabel, true), edt_BillNo);
    addPair(headerLayout, 0, 1, label(QStringLiteral("单据日期："), true), edt_Date);
    addPair(headerLayout, 0, 2, label(QStringLiteral("制单员："), true), edt_OptName);

    edt_StoreName = lookupEditor("edt_StoreName");
    edt_StoreName->setCatalogue(QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::Store));
    edt_Unit = lookupEditor("edt_Unit");
    edt_Unit->setCatalogue(QStringLiteral("fm_Units"), PickFilter::ofTypes(kind_.partnerTypes));
    edt_SHXX = new QLineEdit(Panel1);
    edt_SHXX->setObjectName(QStringLiteral("edt_SHXX"));
    edt_SHXX->setMaxLength(300);
    edt_LYR = lookupEditor("edt_LYR");
    // Only an employee found or picked is taken; other text goes back.
    edt_LYR->setCatalogue(QStringLiteral("fm_Employee"), {}, 1);
    edt_JJDH = new QLineEdit(Panel1);
    edt_JJDH->setObjectName(QStringLiteral("edt_JJDH"));
    edt_JJDH->setMaxLength(30);
    cmb_LY = new QComboBox(Panel1);
    cmb_LY->setObjectName(QStringLiteral("cmb_LY"));
    edt_Handler = lookupEditor("edt_Handler");
    // A name that matches no single employee is kept as typed.
    edt_Handler->setCatalogue(QStringLiteral("fm_Employee"), {}, 0);
    edt_Handler->setMaxLength(100);
    edt_yhe = decimalEditor("edt_yhe");
    cmb_FKFS = new QComboBox(Panel1);
    cmb_FKFS->setObjectName(QStringLiteral("cmb_FKFS"));
    edt_fkje = decimalEditor("edt_fkje");
    edt_InvoiceNo = new QLineEdit(Panel1);
    edt_InvoiceNo->setObjectName(QStringLiteral("edt_InvoiceNo"));
    edt_InvoiceNo->setMaxLength(50);

    // The kind's editors in entry order, four to a row below the first.
    std::vector<std::pair<QLabel*, QWidget*>> pairs;
    pairs.emplace_back(label(kind_.storeLabel, true), edt_StoreName);
    if (kind_.has(hpSecondStore)) {
        edt_StoreName2 = lookupEditor("edt_StoreName2");
        edt_StoreName2->setCatalogue(QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::Store));
        pairs.emplace_back(label(kind_.store2Label, true), edt_StoreName2);
    }
    // A part the kind lacks is still created, so showHeader, applyViewMode and the connections use
    // these pointers without null checks; its label and editor are hidden instead of placed. Only
    // edt_StoreName2 is created on demand, and every use of it checks for null.
    std::vector<std::pair<bool, std::pair<QLabel*, QWidget*>>> optional{
        {kind_.has(hpPartner), {label(kind_.partnerLabel, true), edt_Unit}},
        {kind_.has(hpContact), {label(QStringLiteral("联系信息："), false), edt_SHXX}},
        {kind_.has(hpSource), {label(kind_.sourceLabel, false), cmb_LY}},
        {kind_.has(hpPerson), {label(kind_.personLabel, true), edt_LYR}},
    };
    for (auto& [shown, p] : optional) {
        if (shown) {
            pairs.push_back(p);
        } else {
            p.first->setBuddy(p.second);
            p.first->hide();
            p.second->hide();
        }
    }
    // The handler is always shown, after whichever optional pairs were kept.
    pairs.emplace_back(label(kind_.handlerLabel, false), edt_Handler);
    QLabel* ticket = label(kind_.ticketLabel, false);
    if (kind_.has(hpTicketNo)) {
        pairs.emplace_back(ticket, edt_JJDH);
    } else {
        ticket->setBuddy(edt_JJDH);
        ticket->hide();
        edt_JJDH->hide();
    }
    // Pairs fill header rows from row 1, four per row. For example, store, partner, handler and
    // ticket fill pairs 0 to 3 of row 1, and a fifth pair would start row 2 at pair 0.
    int row = 1, pair = 0;
    auto place = [&](QLabel* l, QWidget* e) {
        addPair(headerLayout, row, pair, l, e);
        if (++pair == 4) {
            pair = 0;
            ++row;
        }
    };
    for (auto& [l, e] : pairs) place(l, e);
    // The amounts start a fresh row. When the last row came out exactly full, place has already
    // advanced row and reset pair, so nothing more is needed.
    if (pair != 0) {
        pair = 0;
        ++row;
    }
    // The payment method and paid amount share hpPayment, so they are shown or hidden together.
    const std::vector<std::tuple<bool, QString, QWidget*>> amounts{
        {kind_.has(hpDiscount), QStringLiteral("优惠金额："), edt_yhe},
        {kind_.has(hpPayment), kind_.payMethodLabel, cmb_FKFS},
        {kind_.has(hpPayment), kind_.paidLabel, edt_fkje},
        {kind_.has(hpInvoice), QStringLiteral("发票号："), edt_InvoiceNo},
    };
    for (const auto& [shown, text, editor] : amounts) {
        QLabel* l = label(text, false);
        if (shown) {
            place(l, editor);
        } else {
            l->setBuddy(editor);
            l->hide();
            editor->hide();
        }
    }
    // A kind without a foot keeps its remark in the header: the last row, all of it.
    if (kind_.has(hpMemoInHeader)) {
        // When pair is 0, row already points at an empty row. Otherwise the remark takes the next
        // one, with its label in column 0 and its editor spanning columns 1 to 7.
        if (pair != 0) ++row;
        edt_Memo = new QLineEdit(Panel1);
        edt_Memo->setObjectName(QStringLiteral("edt_Memo"));
        edt_Memo->setMaxLength(300);
        QLabel* l = label(kind_.memoLabel, false);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(edt_Memo);
        headerLayout->addWidget(l, row, 0);
        headerLayout->addWidget(edt_Memo, row, 1, 1, 7);
    }
    // Only columns 1, 3, 5 and 7 stretch, and they share the spare width equally.
    for (int c = 1; c < 8; c += 2) headerLayout->setColumnStretch(c, 1);
}

void TStockDocumentForm::buildFoot() {
    // Read-only foot fields take no focus and are right-aligned, since they only display totals.
    auto foot = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(Panel2);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        if (readOnly) {
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return e;
    };
    // A remark already placed in the header by buildHeader is not created again here.
    if (!edt_Memo) {
        edt_Memo = foot("edt_Memo", false);
        edt_Memo->setMaxLength(300);
        addPair(footLayout, 0, 0, new QLabel(kind_.memoLabel, Panel2), edt_Memo);
    }
    // Both totals are created even when hidden, because showHeader writes to them unconditionally.
    edt_zje = foot("edt_zje", true);
    edt_wfje = foot("edt_wfje", true);
    footLayout->setColumnStretch(1, 1);
    if (kind_.has(hpTotals)) {
        addPair(footLayout, 0, 1, new QLabel(QStringLiteral("总 金 额："), Panel2), edt_zje);
        addPair(footLayout, 0, 2, new QLabel(kind_.openLabel, Panel2), edt_wfje);
        edt_zje->setFixedWidth(110);
        edt_wfje->setFixedWidth(110);
    } else {
        edt_zje->hide();
        edt_wfje->hide();
        // Nothing left at the foot: the lines reach down to the window's edge.
        if (kind_.has(hpMemoInHeader)) Panel2->hide();
    }

    // The operator's entries go to the model as they are typed or chosen.
    connect(edt_BillNo, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setBillNo(t); });
    // Only the date needs the refreshing_ guard. QDateEdit::dateChanged also fires when showHeader
    // sets the date, whereas textEdited and textActivated fire only on the operator's own edits
    // and choices. noDate() is passed to the model as an invalid QDate, the reverse of
    // showHeader's mapping.
    connect(edt_Date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!refreshing_) model_->setDate(d == noDate() ? QDate() : d);
    });
    // Lookups reach the model only through picked, with the record's AutoID and Name, so text
    // typed but never picked changes nothing here.
    connect(edt_StoreName, &TLookupEdit::picked, this, [this](const ReferValues& v) { model_->setStore(v.AutoID, v.Name); });
    if (edt_StoreName2)
        connect(edt_StoreName2, &TLookupEdit::picked, this, [this](const ReferValues& v) { model_->setStore2(v.AutoID, v.Name); });
    connect(edt_Unit, &TLookupEdit::picked, this, [this](const ReferValues& v) { model_->setPartner(v.AutoID, v.Name); });
    // The handler is kept by name only; showHeader matches this by giving it an empty TRecordId.
    connect(edt_Handler, &TLookupEdit::picked, this, [this](const ReferValues& v) { model_->setHandler(v.Name); });
    connect(edt_LYR, &TLookupEdit::picked, this, [this](const ReferValues& v) { model_->setPerson(v.AutoID, v.Name); });
    connect(edt_JJDH, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setTicketNo(t); });
    connect(cmb_LY, &QComboBox::textActivated, this, [this](const QString& t) { model_->setSource(t); });
    connect(cmb_FKFS, &QComboBox::textActivated, this, [this](const QString& t) { model_->setPayMethod(t); });
    // Each keystroke passes the parsed amount to the model, so totals follow the text being typed.
    connect(edt_yhe, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setDiscount(amount(t)); });
    connect(edt_fkje, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setPaid(amount(t)); });
    // An amount left shows in its format ("1.5" becomes "1.50").
    connect(edt_yhe, &QLineEdit::editingFinished, this, [this] { setText(edt_yhe, money(model_->header().bill.yhe)); });
    connect(edt_fkje, &QLineEdit::editingFinished, this, [this] { setText(edt_fkje, money(model_->header().bill.fkje)); });
    connect(edt_InvoiceNo, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setInvoiceNo(t); });
    connect(edt_Memo, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setMemo(t); });
    connect(edt_SHXX, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setContact(t); });
}

// ---------------------------------------------------------------- the model's state on the controls

void TStockDocumentForm::showHeader(bool all) {
    const DocHeader& h = model_->header();
    const BillHeader& b = h.bill;
    // An amount being typed keeps its text ("1." is not yet "1.00"); every
    // other editor already holds what the model was given.
    QWidget* typing = all ? nullptr : QApplication::focusWidget();
    // While refreshing_ is set, the date editor's signal does not send the model its own value
    // back.
    refreshing_ = true;
    setText(edt_BillNo, b.BillNo);
    // An empty model date shows as noDate(); the dateChanged handler maps it back to an invalid
    // QDate.
    edt_Date->setDate(h.date.isValid() ? h.date : noDate());
    setText(edt_OptName, b.OptName);
    edt_StoreName->setStored(TRecordId(b.StoreID), h.StoreName);
    if (edt_StoreName2) edt_StoreName2->setStored(TRecordId(b.StoreID2), h.StoreName2);
    edt_Unit->setStored(TRecordId(b.UnitID), h.UnitName);
    // No record id is kept for the handler, only the name.
    edt_Handler->setStored(TRecordId(), b.Handler);
    edt_LYR->setStored(TRecordId(b.LYRID), h.LYR);
    setText(edt_JJDH, b.JJDH);
    setChoice(cmb_LY, b.wply);
    setChoice(cmb_FKFS, b.fkfs);
    if (edt_yhe != typing) setText(edt_yhe, money(b.yhe));
    if (edt_fkje != typing) setText(edt_fkje, money(b.fkje));
    setText(edt_InvoiceNo, b.InvoiceNo);
    setText(edt_Memo, b.memo);
    setText(edt_SHXX, b.SHXX);
    // The totals are written even when the kind hides them.
    setText(edt_zje, money(b.zje));
    setText(edt_wfje, money(b.wfje));
    refreshing_ = false;
}

void TStockDocumentForm::applyViewMode(bool viewOnly) {
    // The casts give the initializer list one element type. edt_StoreName2 is left out because it
    // may be null and is handled separately below.
    for (QLineEdit* e : {static_cast<QLineEdit*>(edt_StoreName), static_cast<QLineEdit*>(edt_Unit),
                         static_cast<QLineEdit*>(edt_Handler), static_cast<QLineEdit*>(edt_LYR), edt_JJDH, edt_yhe, edt_fkje,
                         edt_InvoiceNo, edt_Memo, edt_SHXX})
        e->setReadOnly(viewOnly);
    if (edt_StoreName2) edt_StoreName2->setReadOnly(viewOnly);
    // A picker button shows only where a pick can be made.
    for (TLookupEdit* e : {edt_StoreName, edt_StoreName2, edt_Unit, edt_Handler, edt_LYR})
        if (e) e->setButtonVisible(!viewOnly);
    // The number may be overtyped only while a new document is entered.
    edt_BillNo->setReadOnly(kind_.numberFixed || model_->mode() != TOpenMode::Add);
    edt_Date->setReadOnly(viewOnly);
    cmb_LY->setEnabled(!viewOnly);
    cmb_FKFS->setEnabled(!viewOnly);
    // The grid's entry-only columns follow the model's entering state rather than viewOnly.
    grid_->showEntryColumns(model_->entering());
}

// Focus starts at the store, skipping the number, date and operator above it.
QWidget* TStockDocumentForm::firstEditor() const { return edt_StoreName; }

// ---------------------------------------------------------------- steps and toolbar

bool TStockDocumentForm::fillLists() {
    // The boxes are cleared on every call, so calling again does not duplicate items.
    cmb_LY->clear();
    cmb_FKFS->clear();
    // Kinds without a source or payment box read no list.
    if (!kind_.has(hpSource) && !kind_.has(hpPayment)) return true;
    try {
        // Each box gets the names of the tBase rows with its dictionary code that are not stopped
        // (stop not 1), ordered by code. Both boxes are filled even when only one of the two parts
        // is shown.
        for (const auto& [box, ccode] : {std::pair{cmb_LY, kind_.sourceKind}, std::pair{cmb_FKFS, TDictKind::PaymentMethod}})
            for (const Row& r : ctx().dm.rows(QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop,0)<>1 AND ccode=? ORDER BY code"), {toInt(ccode)}))
                box->addItem(r.text(QStringLiteral("name")));
    } catch (const DbError& e) {
        // A failed read is reported and the call returns false, leaving the blank entry and
        // selection reset undone.
        info(docText::readFailed(e));
        return false;
    }
    // The item source (use) may be left empty, and set back to empty: a blank entry first.
    if (kind_.has(hpSource)) cmb_LY->insertItem(0, QString());
    // An index of -1 leaves both boxes with no selection until showHeader sets one from the model.
    cmb_LY->setCurrentIndex(-1);
    cmb_FKFS->setCurrentIndex(-1);
    return true;
}

// ---------------------------------------------------------------- goods

// Goods for a line not yet there first ask whether a line may be added (a
// kind that needs its store first refuses before any picker opens).
void TStockDocumentForm::gd_listCodePropertiesButtonClick(int row) {
    // Outside entry the request is ignored.
    if (!model_->entering()) return;
    // A row outside 0 to lineCount()-1, such as -1 or lineCount() itself, means a new line, which
    // the model may refuse.
    if ((row < 0 || row >= model_->lineCount()) && !model_->mayAddLine()) return;
    TRefer refer(ctx(), this);
    // The goods change only when the picker closes with Ok and a record is chosen.
    if (refer.SelectRecord(QStringLiteral("fm_Product")) == TModalResult::Ok && !refer.AutoID.isNone())
        model_->chooseGoods(row, refer.AutoID, GoodsFrom::Picker);
    // The picker is closed whatever the outcome.
    refer.CloseRefer(QStringLiteral("fm_Product"));
}

// The same entry and new-line checks as the picker button apply here.
void TStockDocumentForm::dst_DetailCodeSetText(int row, const QString& text) {
    if (!model_->entering()) return;
    if ((row < 0 || row >= model_->lineCount()) && !model_->mayAddLine()) return;
    TRefer refer(ctx(), this);
    // The typed text is never stored: without a choice the line keeps its goods.
    if (refer.LookupRecord(QStringLiteral("fm_Product"), text.trimmed()) == TModalResult::Ok && !refer.AutoID.isNone())
        model_->chooseGoods(row, refer.AutoID, GoodsFrom::TypedCode);
    refer.CloseRefer(QStringLiteral("fm_Product"));
}

// ---------------------------------------------------------------- printing

void TStockDocumentForm::fillReport(reports::ReportEngine& engine, bool design) { fillDocumentReport(engine, *model_, design); }

// The default print layout is taken from the kind, so each kind prints its own template.
reports::ReportTemplate TStockDocumentForm::defaultReport() const { return defaultDocumentTemplate(kind_); }

}  // namespace lnjxc::documents
