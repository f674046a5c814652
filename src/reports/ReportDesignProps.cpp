/*
 * The designer's property sheet: a scroll area of grouped editors that mirrors the design's
 * current selection and writes each user edit back through the design. The constructor builds
 * every group once and hooks the design's changed and selectionChanged signals to refresh. refresh
 * picks the groups to show from the first selected object, else the selected band, else neither,
 * and loads their values with loading_ set so the widgets' own change signals don't echo back.
 * User edits go through setObject or setBand. Lengths are held in the design as whole tenths of a
 * millimetre and shown in mm.
 */
#include "reports/ReportDesignProps.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace lnjxc::reports {

namespace {

// Millimetres to the whole tenths the design stores, rounded to nearest: 12.34 mm gives 123. mm
// below is the reverse, giving 12.3 for 123.
int tenths(double mm) { return int(std::lround(mm * 10)); }
double mm(int tenthsOfMm) { return tenthsOfMm / 10.0; }

// Tenths as mm text, with a decimal only when one is needed: 2100 gives "210" and 2415 gives
// "241.5".
QString mmText(int v) { return QString::number(v / 10.0, 'f', v % 10 ? 1 : 0); }

// Shows a colour on a button as a 14×14 icon; an invalid colour, which is what a cleared fill
// holds, shows as white.
void swatch(QPushButton* b, const QColor& c) {
    QPixmap px(14, 14);
    px.fill(c.isValid() ? c : QColor(Qt::white));
    b->setIcon(QIcon(px));
}

}  // namespace

// Built once on first call and returned by reference. Each pattern equals its caption except two:
// the first entry's pattern is empty, for a value shown as it is, and 大写金额 has the pattern
// "CAPITAL".
const std::vector<std::pair<QString, QString>>& designFormats() {
    static const std::vector<std::pair<QString, QString>> formats = {
        {QStringLiteral("（原样）"), QString()},
        {QStringLiteral("0.00"), QStringLiteral("0.00")},
        {QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00")},
        {QStringLiteral("0.##"), QStringLiteral("0.##")},
        {QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("¥#,##0.00"), QStringLiteral("¥#,##0.00")},
        {QStringLiteral("大写金额"), QStringLiteral("CAPITAL")},
        {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("yyyy年M月d日"), QStringLiteral("yyyy年M月d日")},
        {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm")},
        {QStringLiteral("HH:mm"), QStringLiteral("HH:mm")},
    };
    return formats;
}

ReportPropertySheet::ReportPropertySheet(ReportDesign* design, QWidget* parent) : QScrollArea(parent), design_(design) {
    setObjectName(QStringLiteral("props"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(250);
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    // Both builders must run before the groups are added to the layout below, since the grp_
    // pointers stay null until they do.
    buildObjectGroups(body);
    buildBandGroup(body);
    grp_Page = new QGroupBox(QStringLiteral("页面"), body);
    auto* pf = new QVBoxLayout(grp_Page);
    lbl_Page = new QLabel(grp_Page);
    lbl_Page->setWordWrap(true);
    btn_PageSetup = new QPushButton(QStringLiteral("页面设置..."), grp_Page);
    pf->addWidget(lbl_Page);
    pf->addWidget(btn_PageSetup);
    connect(btn_PageSetup, &QPushButton::clicked, this, &ReportPropertySheet::pageSetupRequested);
    // The top-to-bottom order of the groups is fixed here; refresh only hides and shows them.
    for (QGroupBox* g : {grp_Position, grp_Font, grp_Frame, grp_Data, grp_Print, grp_Band, grp_Page}) v->addWidget(g);
    v->addStretch(1);
    setWidget(body);
    // Any change to the design or to the selection reloads the whole sheet; the direct call then
    // fills it for the state at construction.
    connect(design_, &ReportDesign::changed, this, &ReportPropertySheet::refresh);
    connect(design_, &ReportDesign::selectionChanged, this, &ReportPropertySheet::refresh);
    refresh();
}

QDoubleSpinBox* ReportPropertySheet::mmBox(double min, double max) {
    auto* b = new QDoubleSpinBox(this);
    b->setRange(min, max);
    b->setDecimals(1);
    b->setSingleStep(1.0);
    b->setSuffix(QStringLiteral(" mm"));
    b->setKeyboardTracking(false);  // one change when the typing is done, not one per key
    return b;
}

// setValue and setChecked emit the same signals as a user edit, so without this guard refresh
// would write every loaded value back into the design.
void ReportPropertySheet::setObject(ObjectProp p, const QVariant& v) {
    if (!loading_) design_->setObjectProperty(p, v);
}

// Always targets the band index of the current selection.
void ReportPropertySheet::setBand(BandProp p, const QVariant& v) {
    if (loading_) return;
    if (!design_->setBandProperty(design_->selection().band, p, v)) refresh();  // a refused name shows the old one again
}

void ReportPropertySheet::buildObjectGroups(QWidget* body) {
    // Makes a titled group with a form layout and hands the form back through the pointer, so the
    // rows that follow land in that group.
    auto group = [body](const QString& title, QFormLayout** form) {
        auto* g = new QGroupBox(title, body);
        *form = new QFormLayout(g);
        (*form)->setContentsMargins(6, 4, 6, 4);
        return g;
    };
    // Length row: the box shows mm and the design receives rounded tenths. The minimum is 0 for
    // position and -2000 for width and height; the maximum is 2000 for all four.
    auto mmRow = [this](QFormLayout* f, const QString& label, QDoubleSpinBox** box, ObjectProp p, double min) {
        *box = mmBox(min, 2000);
        f->addRow(label, *box);
        connect(*box, &QDoubleSpinBox::valueChanged, this, [this, p](double v) { setObject(p, tenths(v)); });
    };
    auto check = [this](QWidget* parent, const QString& text, ObjectProp p) {
        auto* c = new QCheckBox(text, parent);
        connect(c, &QCheckBox::toggled, this, [this, p](bool on) { setObject(p, on); });
        return c;
    };

    QFormLayout* f = nullptr;
    grp_Position = group(QStringLiteral("位置"), &f);
    mmRow(f, QStringLiteral("左："), &edt_Left, ObjectProp::X, 0);
    mmRow(f, QStringLiteral("上："), &edt_Top, ObjectProp::Y, 0);
    mmRow(f, QStringLiteral("宽："), &edt_Width, ObjectProp::Width, -2000);
    mmRow(f, QStringLiteral("高："), &edt_Height, ObjectProp::Height, -2000);

    grp_Font = group(QStringLiteral("字体"), &f);
    cmb_Font = new QComboBox(grp_Font);
    cmb_Font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb_Font->setMinimumContentsLength(6);
    // The empty data of the first item stands for the default font, and every other item carries
    // its family name as data.
    cmb_Font->addItem(QStringLiteral("（默认）"), QString());
    for (const QString& fam : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) cmb_Font->addItem(fam, fam);
    // activated fires only on a user's choice, so index changes made while loading never reach
    // here.
    connect(cmb_Font, &QComboBox::activated, this, [this](int i) { setObject(ObjectProp::FontFamily, cmb_Font->itemData(i)); });
    f->addRow(QStringLiteral("字体："), cmb_Font);
    edt_FontSize = new QDoubleSpinBox(grp_Font);
    edt_FontSize->setRange(4, 72);
    edt_FontSize->setDecimals(1);
    edt_FontSize->setSuffix(QStringLiteral(" 磅"));
    edt_FontSize->setKeyboardTracking(false);
    connect(edt_FontSize, &QDoubleSpinBox::valueChanged, this, [this](double v) { setObject(ObjectProp::FontSize, v); });
    f->addRow(QStringLiteral("字号："), edt_FontSize);
    auto* styles = new QHBoxLayout;
    chk_Bold = check(grp_Font, QStringLiteral("粗体"), ObjectProp::Bold);
    chk_Italic = check(grp_Font, QStringLiteral("斜体"), ObjectProp::Italic);
    chk_Underline = check(grp_Font, QStringLiteral("下划线"), ObjectProp::Underline);
    styles->addWidget(chk_Bold);
    styles->addWidget(chk_Italic);
    styles->addWidget(chk_Underline);
    f->addRow(styles);
    btn_Color = new QPushButton(QStringLiteral("选择..."), grp_Font);
    connect(btn_Color, &QPushButton::clicked, this, [this] {
        // Opens on the first selected object's colour, or black when nothing is selected. A
        // cancelled dialog returns an invalid colour and changes nothing.
        const ReportObject* o = design_->object(design_->firstSelected());
        const QColor c = QColorDialog::getColor(o ? o->color : QColor(Qt::black), this, QStringLiteral("颜色"));
        if (c.isValid()) setObject(ObjectProp::Color, c);
    });
    f->addRow(QStringLiteral("颜色："), btn_Color);
    cmb_HAlign = new QComboBox(grp_Font);
    cmb_HAlign->addItems({QStringLiteral("靠左"), QStringLiteral("居中"), QStringLiteral("靠右")});
    // The index itself is sent as the alignment: 0, 1, 2 for left, centre, right, the same numbers
    // loadObject sets back.
    connect(cmb_HAlign, &QComboBox::activated, this, [this](int i) { setObject(ObjectProp::HAlign, i); });
    f->addRow(QStringLiteral("水平对齐："), cmb_HAlign);
    cmb_VAlign = new QComboBox(grp_Font);
    cmb_VAlign->addItems({QStringLiteral("靠上"), QStringLiteral("居中"), QStringLiteral("靠下")});
    connect(cmb_VAlign, &QComboBox::activated, this, [this](int i) { setObject(ObjectProp::VAlign, i); });
    f->addRow(QStringLiteral("垂直对齐："), cmb_VAlign);

    grp_Frame = group(QStringLiteral("边框"), &f);
    auto* sides = new QGridLayout;
    chk_FrameLeft = check(grp_Frame, QStringLiteral("左"), ObjectProp::FrameLeft);
    chk_FrameTop = check(grp_Frame, QStringLiteral("上"), ObjectProp::FrameTop);
    chk_FrameRight = check(grp_Frame, QStringLiteral("右"), ObjectProp::FrameRight);
    chk_FrameBottom = check(grp_Frame, QStringLiteral("下"), ObjectProp::FrameBottom);
    // The four sides sit two by two; each box toggles only its own frame flag.
    sides->addWidget(chk_FrameLeft, 0, 0);
    sides->addWidget(chk_FrameTop, 0, 1);
    sides->addWidget(chk_FrameRight, 1, 0);
    sides->addWidget(chk_FrameBottom, 1, 1);
    f->addRow(QStringLiteral("边线："), sides);
    edt_FrameWidth = mmBox(0.1, 10);
    edt_FrameWidth->setSingleStep(0.1);
    // The width goes to the design in tenths of mm, the unit loadObject divides by 10 again.
    connect(edt_FrameWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) { setObject(ObjectProp::FrameWidth, v * 10); });
    f->addRow(QStringLiteral("线宽："), edt_FrameWidth);
    auto* fill = new QHBoxLayout;
    btn_Fill = new QPushButton(QStringLiteral("选择..."), grp_Frame);
    btn_NoFill = new QPushButton(QStringLiteral("无"), grp_Frame);
    fill->addWidget(btn_Fill);
    fill->addWidget(btn_NoFill);
    connect(btn_Fill, &QPushButton::clicked, this, [this] {
        const ReportObject* o = design_->object(design_->firstSelected());
        // Starts from the current fill, or white when there is none.
        const QColor c = QColorDialog::getColor(o && o->fill.isValid() ? o->fill : QColor(Qt::white), this, QStringLiteral("填充色"));
        if (c.isValid()) setObject(ObjectProp::Fill, c);
    });
    // An invalid colour clears the fill; swatch then shows it as white.
    connect(btn_NoFill, &QPushButton::clicked, this, [this] { setObject(ObjectProp::Fill, QColor()); });
    f->addRow(QStringLiteral("填充色："), fill);

    grp_Data = group(QStringLiteral("数据"), &f);
    auto* text = new QHBoxLayout;
    edt_Text = new QLineEdit(grp_Data);
    btn_Text = new QPushButton(QStringLiteral("..."), grp_Data);
    btn_Text->setFixedWidth(28);
    text->addWidget(edt_Text, 1);
    text->addWidget(btn_Text);
    // editingFinished fires on Return and on losing focus; comparing with the first selected
    // object's text keeps a mere focus change from writing anything.
    connect(edt_Text, &QLineEdit::editingFinished, this, [this] {
        const ReportObject* o = design_->object(design_->firstSelected());
        if (o && o->text != edt_Text->text()) setObject(ObjectProp::Text, edt_Text->text());
    });
    connect(btn_Text, &QPushButton::clicked, this, &ReportPropertySheet::editTextRequested);
    f->addRow(QStringLiteral("内容："), text);
    cmb_Format = new QComboBox(grp_Data);
    cmb_Format->setEditable(true);
    cmb_Format->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb_Format->setMinimumContentsLength(8);
    for (const auto& [caption, pattern] : designFormats()) cmb_Format->addItem(caption, pattern);
    // Maps the combo text to a pattern. A known caption gives its pattern, e.g. "大写金额" gives
    // "CAPITAL"; any other text is used as typed after trimming, e.g. "0.000". Bound both to a
    // pick from the list and to the end of typing.
    auto commitFormat = [this] {
        const QString typed = cmb_Format->currentText().trimmed();
        const int i = cmb_Format->findText(typed);
        setObject(ObjectProp::Format, i >= 0 ? cmb_Format->itemData(i).toString() : typed);
    };
    connect(cmb_Format, &QComboBox::activated, this, commitFormat);
    connect(cmb_Format->lineEdit(), &QLineEdit::editingFinished, this, commitFormat);
    f->addRow(QStringLiteral("显示格式："), cmb_Format);
    chk_BlankZero = check(grp_Data, QStringLiteral("零值不打印"), ObjectProp::BlankWhenZero);
    f->addRow(chk_BlankZero);
    btn_Picture = new QPushButton(QStringLiteral("载入图片..."), grp_Data);
    connect(btn_Picture, &QPushButton::clicked, this, &ReportPropertySheet::pictureRequested);
    f->addRow(QStringLiteral("图片："), btn_Picture);

    grp_Print = group(QStringLiteral("打印"), &f);
    chk_WordWrap = check(grp_Print, QStringLiteral("自动换行"), ObjectProp::WordWrap);
    chk_CanGrow = check(grp_Print, QStringLiteral("内容多时自动加高"), ObjectProp::CanGrow);
    f->addRow(chk_WordWrap);
    f->addRow(chk_CanGrow);
    // Inner padding from 0 to 20 mm in half-millimetre steps, stored in tenths like the other
    // lengths.
    edt_Padding = mmBox(0, 20);
    edt_Padding->setSingleStep(0.5);
    connect(edt_Padding, &QDoubleSpinBox::valueChanged, this, [this](double v) { setObject(ObjectProp::Padding, tenths(v)); });
    f->addRow(QStringLiteral("边距："), edt_Padding);
}

void ReportPropertySheet::buildBandGroup(QWidget* body) {
    grp_Band = new QGroupBox(QStringLiteral("带区"), body);
    // The form is kept so loadBand can show and hide its rows.
    auto* f = bandForm_ = new QFormLayout(grp_Band);
    f->setContentsMargins(6, 4, 6, 4);
    lbl_BandKind = new QLabel(grp_Band);
    f->addRow(QStringLiteral("类型："), lbl_BandKind);
    edt_BandName = new QLineEdit(grp_Band);
    connect(edt_BandName, &QLineEdit::editingFinished, this, [this] {
        // Writes only when a band is selected and the trimmed text differs from its stored name.
        const int b = design_->selection().band;
        if (b >= 0 && design_->reportTemplate().bands[size_t(b)].name != edt_BandName->text().trimmed())
            setBand(BandProp::Name, edt_BandName->text());
    });
    f->addRow(QStringLiteral("名称："), edt_BandName);
    edt_BandHeight = mmBox(0, 2000);
    connect(edt_BandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) { setBand(BandProp::Height, tenths(v)); });
    f->addRow(QStringLiteral("高度："), edt_BandHeight);
    // Adds a labelled combo whose chosen item's data is the value sent. An editable one also
    // commits typed text: the data of an item whose caption matches it, else the text trimmed.
    auto combo = [this, f](const QString& label, QComboBox** c, BandProp p, bool editable) {
        *c = new QComboBox(grp_Band);
        (*c)->setEditable(editable);
        (*c)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        (*c)->setMinimumContentsLength(8);
        QComboBox* box = *c;
        connect(box, &QComboBox::activated, this, [this, box, p](int i) { setBand(p, box->itemData(i).toString()); });
        if (editable)
            connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box, p] {
                const int i = box->findText(box->currentText());
                setBand(p, i >= 0 ? box->itemData(i).toString() : box->currentText().trimmed());
            });
        f->addRow(label, box);
    };
    // Only the two key fields and the group field accept names that are not in their lists.
    combo(QStringLiteral("数据集："), &cmb_DataSet, BandProp::DataSet, false);
    combo(QStringLiteral("主数据带："), &cmb_Master, BandProp::Master, false);
    combo(QStringLiteral("主表关联字段："), &cmb_MasterKey, BandProp::MasterKey, true);
    combo(QStringLiteral("明细关联字段："), &cmb_DetailKey, BandProp::DetailKey, true);
    combo(QStringLiteral("所属数据带："), &cmb_DataBand, BandProp::DataBand, false);
    combo(QStringLiteral("分组字段："), &cmb_GroupBy, BandProp::GroupBy, true);
    auto check = [this, f](const QString& text, QCheckBox** c, BandProp p) {
        *c = new QCheckBox(text, grp_Band);
        connect(*c, &QCheckBox::toggled, this, [this, p](bool on) { setBand(p, on); });
        f->addRow(*c);
    };
    check(QStringLiteral("内容多时自动加高"), &chk_BandGrow, BandProp::CanGrow);
    check(QStringLiteral("首页打印"), &chk_FirstPage, BandProp::PrintOnFirstPage);
    check(QStringLiteral("末页打印"), &chk_LastPage, BandProp::PrintOnLastPage);
    check(QStringLiteral("每页重打"), &chk_Repeat, BandProp::Repeat);
    check(QStringLiteral("从新页开始"), &chk_NewPage, BandProp::StartNewPage);
}

// Refills a combo with items whose data equals their text. A first item with empty data comes
// before them when emptyText is not null; QString("") passes that test and gives a blank entry,
// while the default null gives none. A current value missing from the items is appended and
// selected, so a stored name such as "旧字段" still shows.
void ReportPropertySheet::fillCombo(QComboBox* c, const QStringList& items, const QString& current, const QString& emptyText) {
    c->clear();
    if (!emptyText.isNull()) c->addItem(emptyText, QString());
    for (const QString& s : items) c->addItem(s, s);
    int i = c->findData(current);
    if (i < 0) {
        c->addItem(current, current);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

void ReportPropertySheet::showRow(QFormLayout* form, QWidget* field, bool visible) {
    form->setRowVisible(field, visible);
}

void ReportPropertySheet::refresh() {
    // loading_ stays set until every widget holds its value, so setObject and setBand ignore the
    // signals this raises.
    loading_ = true;
    const DesignSelection& sel = design_->selection();
    // Only the first selected object decides which groups show and what they hold.
    const ReportObject* o = sel.objects.empty() ? nullptr : design_->object(sel.objects.front());
    // A band counts only when no object is selected; with neither selected, the page group shows.
    const bool band = !o && sel.band >= 0;
    // loadObject sets the print group's visibility again, showing it for text objects only.
    for (QGroupBox* g : {grp_Position, grp_Print}) g->setVisible(o);
    grp_Font->setVisible(o && o->kind == ObjectKind::Text);
    grp_Frame->setVisible(o && o->kind != ObjectKind::Picture);
    grp_Data->setVisible(o && (o->kind == ObjectKind::Text || o->kind == ObjectKind::Picture));
    grp_Band->setVisible(band);
    grp_Page->setVisible(!o && !band);
    if (o) loadObject(*o);
    if (band) loadBand(sel.band);
    // The page summary is rebuilt on every refresh, even while its group is hidden; the paper name
    // "Custom" is shown as 自定义.
    const ReportPage& pg = design_->reportTemplate().page;
    const QString paper = pg.paper == QLatin1String("Custom") ? QStringLiteral("自定义") : pg.paper;
    lbl_Page->setText(QStringLiteral("纸张：%1 %2×%3 mm，%4\n边距：左 %5 上 %6 右 %7 下 %8 mm")
                          .arg(paper, mmText(pg.paperWidth()), mmText(pg.paperHeight()),
                               pg.landscape ? QStringLiteral("横向") : QStringLiteral("纵向"), mmText(pg.marginLeft),
                               mmText(pg.marginTop), mmText(pg.marginRight), mmText(pg.marginBottom)));
    loading_ = false;
}

void ReportPropertySheet::loadObject(const ReportObject& o) {
    edt_Left->setValue(mm(o.x));
    edt_Top->setValue(mm(o.y));
    edt_Width->setValue(mm(o.width));
    edt_Height->setValue(mm(o.height));
    // A family not in the list, e.g. one not installed, is appended and selected so the stored
    // name stays visible.
    const int fam = cmb_Font->findData(o.font.family);
    if (fam < 0) cmb_Font->addItem(o.font.family, o.font.family);
    cmb_Font->setCurrentIndex(fam >= 0 ? fam : cmb_Font->count() - 1);
    edt_FontSize->setValue(o.font.pointSize);
    chk_Bold->setChecked(o.font.bold);
    chk_Italic->setChecked(o.font.italic);
    chk_Underline->setChecked(o.font.underline);
    swatch(btn_Color, o.color);
    cmb_HAlign->setCurrentIndex(o.hAlign);
    cmb_VAlign->setCurrentIndex(o.vAlign);
    chk_FrameLeft->setChecked(o.frame & FrameLeft);
    chk_FrameTop->setChecked(o.frame & FrameTop);
    chk_FrameRight->setChecked(o.frame & FrameRight);
    chk_FrameBottom->setChecked(o.frame & FrameBottom);
    // Line objects keep their side flags, but the boxes can't be changed.
    for (QCheckBox* c : {chk_FrameLeft, chk_FrameTop, chk_FrameRight, chk_FrameBottom}) c->setEnabled(o.kind != ObjectKind::Line);
    edt_FrameWidth->setValue(o.frameWidth / 10.0);
    swatch(btn_Fill, o.fill);
    const bool text = o.kind == ObjectKind::Text;
    edt_Text->setText(o.text);
    // A known pattern selects its caption, the empty pattern selecting （原样）; any other pattern
    // goes into the edit field as it is.
    const int fmt = cmb_Format->findData(o.format);
    if (fmt >= 0) cmb_Format->setCurrentIndex(fmt);
    else cmb_Format->setEditText(o.format);
    chk_BlankZero->setChecked(o.blankWhenZero);
    // Rows of 数据 follow the kind: a text object shows content, format and blank-zero, and a
    // picture shows only the picture button.
    auto* form = static_cast<QFormLayout*>(grp_Data->layout());
    form->setRowVisible(0, text);  // 内容
    form->setRowVisible(cmb_Format, text);
    form->setRowVisible(chk_BlankZero, text);
    form->setRowVisible(btn_Picture, o.kind == ObjectKind::Picture);
    chk_WordWrap->setChecked(o.wordWrap);
    chk_CanGrow->setChecked(o.canGrow);
    edt_Padding->setValue(mm(o.padding));
    for (QWidget* w : {static_cast<QWidget*>(chk_WordWrap), static_cast<QWidget*>(chk_CanGrow), static_cast<QWidget*>(edt_Padding)})
        static_cast<QFormLayout*>(grp_Print->layout())->setRowVisible(w, text);
    // Overrides the visibility refresh gave this group, so it shows for text objects only.
    grp_Print->setVisible(text);
}

void ReportPropertySheet::loadBand(int index) {
    const ReportTemplate& t = design_->reportTemplate();
    const ReportBand& b = t.bands[size_t(index)];
    lbl_BandKind->setText(ReportDesign::bandKindCaption(b.kind));
    edt_BandName->setText(b.name);
    edt_BandHeight->setValue(mm(b.height));
    // sets: every data set alias. before: data-kind bands above this one, offered as masters.
    // dataBands: every data-kind band. allFields: "alias.field" for every field of every data set,
    // using the caption when there is one, else the column.
    QStringList sets, before, dataBands, allFields;
    for (const ReportDataSet& d : design_->dataSets()) {
        sets << d.alias();
        for (const ReportField& fl : d.fields()) allFields << d.alias() + u'.' + (fl.caption.isEmpty() ? fl.column : fl.caption);
    }
    for (size_t i = 0; i < t.bands.size(); ++i) {
        if (!design::isDataKind(t.bands[i].kind)) continue;
        dataBands << t.bands[i].name;
        if (int(i) < index) before << t.bands[i].name;
    }
    // Field names of one data set without the alias prefix; the list is empty when no data set has
    // that alias.
    auto fieldsOf = [this](const QString& alias) {
        QStringList out;
        if (const ReportDataSet* d = design_->dataSet(alias))
            for (const ReportField& fl : d->fields()) out << (fl.caption.isEmpty() ? fl.column : fl.caption);
        return out;
    };
    // The master key list comes from the master's data set. That is the band named by master when
    // one is set, and the last match if names repeat; else the nearest MasterData band above. E.g.
    // bands PageHeader, then MasterData on 订单, then this detail band with no master, give 订单.
    QString masterSet;
    for (const ReportBand& m : t.bands)
        if (!b.master.isEmpty() && m.name == b.master) masterSet = m.dataSet;
    if (masterSet.isEmpty())
        for (int i = index - 1; i >= 0 && masterSet.isEmpty(); --i)
            if (t.bands[size_t(i)].kind == BandKind::MasterData) masterSet = t.bands[size_t(i)].dataSet;
    // The data set combo gets no blank entry, since the default emptyText is null; the others get
    // a caption or blank first item whose data is empty.
    fillCombo(cmb_DataSet, sets, b.dataSet);
    fillCombo(cmb_Master, before, b.master, QStringLiteral("（上方的主数据）"));
    fillCombo(cmb_MasterKey, fieldsOf(masterSet), b.masterKey, QString(""));
    fillCombo(cmb_DetailKey, fieldsOf(b.dataSet), b.detailKey, QString(""));
    fillCombo(cmb_DataBand, dataBands, b.dataBand, QStringLiteral("（按位置）"));
    fillCombo(cmb_GroupBy, allFields, b.groupBy, QString(""));
    chk_BandGrow->setChecked(b.canGrow);
    chk_FirstPage->setChecked(b.printOnFirstPage);
    chk_LastPage->setChecked(b.printOnLastPage);
    // One check box stands for reprintOnNewPage on a group header and for repeatOnEveryPage on any
    // other kind.
    chk_Repeat->setChecked(b.kind == BandKind::GroupHeader ? b.reprintOnNewPage : b.repeatOnEveryPage);
    chk_NewPage->setChecked(b.startNewPage);
    // Row visibility by band kind; type, height and auto-grow always show. Name and data set show
    // for data bands, master and key fields for detail bands only, and the owning data band for
    // column headers and group headers and footers. The group field shows for group headers, first
    // page for page header and footer, last page for page footer, repeat for column and group
    // headers, and new page for data bands, group headers and the summary.
    const bool isData = design::isDataKind(b.kind), detail = b.kind == BandKind::DetailData;
    const bool belongs = b.kind == BandKind::ColumnHeader || b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter;
    const bool page = b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter;
    showRow(bandForm_, edt_BandName, isData);
    showRow(bandForm_, cmb_DataSet, isData);
    showRow(bandForm_, cmb_Master, detail);
    showRow(bandForm_, cmb_MasterKey, detail);
    showRow(bandForm_, cmb_DetailKey, detail);
    showRow(bandForm_, cmb_DataBand, belongs);
    showRow(bandForm_, cmb_GroupBy, b.kind == BandKind::GroupHeader);
    showRow(bandForm_, chk_FirstPage, page);
    showRow(bandForm_, chk_LastPage, b.kind == BandKind::PageFooter);
    showRow(bandForm_, chk_Repeat, b.kind == BandKind::ColumnHeader || b.kind == BandKind::GroupHeader);
    showRow(bandForm_, chk_NewPage, isData || b.kind == BandKind::GroupHeader || b.kind == BandKind::Summary);
}

}  // namespace lnjxc::reports
