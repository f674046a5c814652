/*
 * Three designer dialogs. Page setup offers the papers of kPapers: a fixed paper fills and locks
 * the size boxes, and the custom entry unlocks them. It loads a ReportPage with setPage and builds
 * one back with page(), whose margin check also keeps accept() from closing on a page with no
 * printable area. Insert table lists the offered fields of the chosen data set as check boxes and
 * returns the checked ones as DesignFields in list order. Edit text is a plain editor whose combo
 * inserts a field, variable or system tag at the cursor.
 */
#include "reports/ReportDesignDialogs.h"

#include "frameworks/Notifier.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace lnjxc::reports {

namespace {

// A paper entry holds the combo caption, the name stored in the template, and the portrait size in
// 0.1 mm. A size of 0 marks the custom entry, whose boxes the user fills.
struct Paper {
    const char16_t* caption;
    const char* name;  // the template's paper
    int width, height; // portrait, 0.1 mm
};
// The papers a shop prints on; "自定义" last.
constexpr Paper kPapers[] = {
    {u"A4 (210×297 mm)", "A4", 2100, 2970},
    {u"A5 (148×210 mm)", "A5", 1480, 2100},
    {u"连续纸 241×93 mm (三等分)", "Custom", 2410, 930},
    {u"连续纸 241×140 mm (二等分)", "Custom", 2410, 1400},
    {u"连续纸 241×280 mm", "Custom", 2410, 2800},
    {u"自定义", "Custom", 0, 0},
};

// Ok and Cancel with their captions set, wired to accept and reject. The call is virtual, so a
// dialog's accept override is what Ok runs.
QDialogButtonBox* okCancel(QDialog* d) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

// Sizes are edited in millimetres with one decimal, which is whole 0.1 mm units.
QDoubleSpinBox* mmBox(QWidget* parent, double min, double max) {
    auto* b = new QDoubleSpinBox(parent);
    b->setRange(min, max);
    b->setDecimals(1);
    b->setSuffix(QStringLiteral(" mm"));
    return b;
}

// Converts back to 0.1 mm by rounding rather than truncating, so 29.7 mm gives 297 even when the
// double sits slightly below.
int tenths(const QDoubleSpinBox* b) { return int(std::lround(b->value() * 10)); }

}  // namespace

// ---------------------------------------------------------------- page setup

Tfm_PageSetup::Tfm_PageSetup(Notifier& notifier, QWidget* parent) : QDialog(parent), notifier_(notifier) {
    setObjectName(QStringLiteral("fm_PageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto* v = new QVBoxLayout(this);
    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    auto* pf = new QFormLayout(paper);
    cmb_Paper = new QComboBox(paper);
    for (const Paper& p : kPapers) cmb_Paper->addItem(QString::fromUtf16(p.caption));
    pf->addRow(QStringLiteral("纸张："), cmb_Paper);
    edt_Width = mmBox(paper, 10, 500);
    edt_Height = mmBox(paper, 10, 500);
    pf->addRow(QStringLiteral("宽度："), edt_Width);
    pf->addRow(QStringLiteral("高度："), edt_Height);
    auto* orient = new QHBoxLayout;
    rad_Portrait = new QRadioButton(QStringLiteral("纵向"), paper);
    rad_Landscape = new QRadioButton(QStringLiteral("横向"), paper);
    orient->addWidget(rad_Portrait);
    orient->addWidget(rad_Landscape);
    pf->addRow(QStringLiteral("方向："), orient);
    auto* margins = new QGroupBox(QStringLiteral("页边距"), this);
    auto* mf = new QFormLayout(margins);
    edt_Left = mmBox(margins, 0, 200);
    edt_Top = mmBox(margins, 0, 200);
    edt_Right = mmBox(margins, 0, 200);
    edt_Bottom = mmBox(margins, 0, 200);
    mf->addRow(QStringLiteral("左："), edt_Left);
    mf->addRow(QStringLiteral("上："), edt_Top);
    mf->addRow(QStringLiteral("右："), edt_Right);
    mf->addRow(QStringLiteral("下："), edt_Bottom);
    v->addWidget(paper);
    v->addWidget(margins);
    v->addWidget(okCancel(this));
    // activated fires only on a user's choice, so setPage sets the boxes' enabled state itself.
    connect(cmb_Paper, &QComboBox::activated, this, &Tfm_PageSetup::paperChosen);
}

void Tfm_PageSetup::paperChosen(int index) {
    // qBound turns -1 (nothing chosen) into the first paper.
    const Paper& p = kPapers[qBound(0, index, int(std::size(kPapers)) - 1)];
    // Width 0 marks the custom entry: its boxes unlock and keep their values. A fixed paper
    // overwrites them with its portrait size.
    const bool custom = p.width == 0;
    edt_Width->setEnabled(custom);
    edt_Height->setEnabled(custom);
    if (!custom) {
        edt_Width->setValue(p.width / 10.0);
        edt_Height->setValue(p.height / 10.0);
    }
}

void Tfm_PageSetup::setPage(const ReportPage& page) {
    // Starts from the last (custom) entry and takes the first entry whose name matches. A Custom
    // page must also match the size exactly, so 2410×930 finds its continuous-paper entry while
    // any other custom size stays on the last entry.
    int index = int(std::size(kPapers)) - 1;
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        const Paper& p = kPapers[i];
        if (page.paper == QLatin1String(p.name) && (page.paper != QLatin1String("Custom") || (p.width == page.width && p.height == page.height))) {
            index = i;
            break;
        }
    }
    cmb_Paper->setCurrentIndex(index);
    // Sizes as the paper stands upright; the orientation turns it.
    const int w = page.landscape ? page.paperHeight() : page.paperWidth();
    const int h = page.landscape ? page.paperWidth() : page.paperHeight();
    edt_Width->setValue(w / 10.0);
    edt_Height->setValue(h / 10.0);
    // Set here because choosing the index in code does not run paperChosen.
    const bool custom = kPapers[index].width == 0;
    edt_Width->setEnabled(custom);
    edt_Height->setEnabled(custom);
    (page.landscape ? rad_Landscape : rad_Portrait)->setChecked(true);
    edt_Left->setValue(page.marginLeft / 10.0);
    edt_Top->setValue(page.marginTop / 10.0);
    edt_Right->setValue(page.marginRight / 10.0);
    edt_Bottom->setValue(page.marginBottom / 10.0);
}

// Builds the page from the boxes: the paper name from the combo entry, width and height as the
// upright size, and orientation from the radio buttons. Margins are checked against paperWidth()
// and paperHeight(). If, say, 100 + 110 mm of margins meet a 210 mm width, the user is told and
// false is returned with *out untouched.
bool Tfm_PageSetup::page(ReportPage* out) const {
    ReportPage p;
    p.paper = QLatin1String(kPapers[qBound(0, cmb_Paper->currentIndex(), int(std::size(kPapers)) - 1)].name);
    p.width = tenths(edt_Width);
    p.height = tenths(edt_Height);
    p.landscape = rad_Landscape->isChecked();
    p.marginLeft = tenths(edt_Left);
    p.marginTop = tenths(edt_Top);
    p.marginRight = tenths(edt_Right);
    p.marginBottom = tenths(edt_Bottom);
    if (p.marginLeft + p.marginRight >= p.paperWidth() || p.marginTop + p.marginBottom >= p.paperHeight()) {
        // const_cast because the notice is given this dialog as a non-const widget from a const
        // method.
        notifier_.showInfo(const_cast<Tfm_PageSetup*>(this), QStringLiteral("对不起,页边距太大,纸上已没有打印的地方!"));
        return false;
    }
    *out = p;
    return true;
}

// Ok closes the dialog only when page() accepts the values; otherwise it stays open for
// correction. The page built here is discarded.
void Tfm_PageSetup::accept() {
    ReportPage p;
    if (page(&p)) QDialog::accept();
}

// ---------------------------------------------------------------- table

Tfm_InsertTable::Tfm_InsertTable(const ReportDesign& design, QWidget* parent) : QDialog(parent), design_(design) {
    setObjectName(QStringLiteral("fm_InsertTable"));
    setWindowTitle(QStringLiteral("插入表格"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    cmb_DataSet = new QComboBox(this);
    for (const ReportDataSet& d : design.dataSets()) cmb_DataSet->addItem(d.alias());
    f->addRow(QStringLiteral("数据集："), cmb_DataSet);
    v->addLayout(f);
    v->addWidget(new QLabel(QStringLiteral("勾选作为表格列的字段（按列表顺序从左到右）："), this));
    lst_Fields = new QListWidget(this);
    v->addWidget(lst_Fields, 1);
    v->addWidget(okCancel(this));
    // Connected before the preselection, so a change of set refills the list. The call at the end
    // covers a set that does not change.
    connect(cmb_DataSet, &QComboBox::currentIndexChanged, this, &Tfm_InsertTable::fillFields);
    const int current = design.currentBand();
    // Preselects the set of the current band when it is a data band. On this non-editable combo,
    // setCurrentText selects only an existing alias.
    if (current >= 0 && design.isDataBand(current)) cmb_DataSet->setCurrentText(design.reportTemplate().bands[size_t(current)].dataSet);
    fillFields();
}

// Lists only offered fields. Each row keeps its field index in UserRole, because skipped fields
// make row numbers differ from field numbers.
void Tfm_InsertTable::fillFields() {
    lst_Fields->clear();
    const ReportDataSet* d = design_.dataSet(cmb_DataSet->currentText());
    if (!d) return;
    for (size_t i = 0; i < d->fields().size(); ++i) {
        const ReportField& f = d->fields()[i];
        if (!design::isOffered(*d, f)) continue;
        auto* item = new QListWidgetItem(f.caption.isEmpty() ? f.column : f.caption, lst_Fields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, int(i));
    }
}

QString Tfm_InsertTable::dataSet() const { return cmb_DataSet->currentText(); }

// Returns the checked rows in list order, each mapped back through its stored index. The name is
// the caption, or the column when there is none, as in the list. An unknown set gives an empty
// list.
std::vector<DesignField> Tfm_InsertTable::fields() const {
    std::vector<DesignField> out;
    const ReportDataSet* d = design_.dataSet(dataSet());
    if (!d) return out;
    for (int i = 0; i < lst_Fields->count(); ++i) {
        if (lst_Fields->item(i)->checkState() != Qt::Checked) continue;
        const ReportField& f = d->fields()[size_t(lst_Fields->item(i)->data(Qt::UserRole).toInt())];
        out.push_back({DesignField::Kind::Field, d->alias(), f.caption.isEmpty() ? f.column : f.caption, QString(), f.format, f.numeric});
    }
    return out;
}

// ---------------------------------------------------------------- text

Tfm_EditText::Tfm_EditText(const ReportDesign& design, const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fm_EditText"));
    setWindowTitle(QStringLiteral("编辑文本"));
    resize(460, 300);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("文本（方括号中的字段、变量在打印时换成它的值）："), this));
    edt_Text = new QPlainTextEdit(text, this);
    v->addWidget(edt_Text, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("插入："), this));
    cmb_Insert = new QComboBox(this);
    // Item 0 is a placeholder with empty data, so choosing it inserts nothing.
    cmb_Insert->addItem(QStringLiteral("（选择字段或变量）"), QString());
    for (const ReportDataSet& d : design.dataSets())
        for (const ReportField& f : d.fields()) {
            if (!design::isOffered(d, f)) continue;
            const QString name = f.caption.isEmpty() ? f.column : f.caption;
            cmb_Insert->addItem(d.alias() + u'.' + name, design::tagOf({DesignField::Kind::Field, d.alias(), name}));
        }
    for (const ReportEngine::Variable& var : design.variables())
        cmb_Insert->addItem(var.name, design::tagOf({DesignField::Kind::Variable, QString(), var.name}));
    // System entries insert their stored text as it stands.
    for (const DesignField& f : ReportDesign::systemFields()) cmb_Insert->addItem(f.name, f.text);
    row->addWidget(cmb_Insert, 1);
    v->addLayout(row);
    v->addWidget(okCancel(this));
    // Inserts the chosen tag at the text cursor. The combo then returns to the placeholder so the
    // same entry can be chosen again, and focus goes back to the editor.
    connect(cmb_Insert, &QComboBox::activated, this, [this](int i) {
        const QString tag = cmb_Insert->itemData(i).toString();
        if (!tag.isEmpty()) edt_Text->insertPlainText(tag);
        cmb_Insert->setCurrentIndex(0);
        edt_Text->setFocus();
    });
}

QString Tfm_EditText::text() const { return edt_Text->toPlainText(); }

}  // namespace lnjxc::reports
