/*
 * Builds two dialogs over the report templates of one form: a list that loads ReportKey's rows
 * from ReportTemplates, and an upload dialog that the list opens for new and edited templates. The
 * list keeps the loaded rows in rows_, and the grid mirrors them row for row, so the grid's
 * current row indexes rows_. Each action that changes the store reloads the list when the store
 * reports success. Selecting puts the trimmed code in SelectedCode and closes with 1, and exit
 * closes with 2. The upload dialog gathers its boxes into a TemplateUpload and closes with 1 only
 * when the store accepts it.
 */
#include "reports/Tfm_ReportGL.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "reports/ReportFlows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lnjxc::reports {

namespace {

// The button is added to the layout when it is made, so the order of the calls sets the order of
// the button row from left to right.
QPushButton* makeButton(QWidget* parent, QBoxLayout* into, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    into->addWidget(b);
    return b;
}

}  // namespace

Tfm_ReportGL::Tfm_ReportGL(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_ReportGL"));
    setWindowTitle(QStringLiteral("报表管理"));
    resize(760, 420);
    lbl_Form = new QLabel(this);
    lbl_Form->setObjectName(QStringLiteral("lbl_Form"));
    // There are eight columns. Columns 0 to 4 hold text, 5 and 6 hold check marks, and 7 holds the
    // memo, matching the header labels below.
    gd_List = new QTableWidget(0, 8, this);
    gd_List->setObjectName(QStringLiteral("gd_List"));
    gd_List->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("版本号"), QStringLiteral("上传人"),
                                        QStringLiteral("上传日期"), QStringLiteral("默认"), QStringLiteral("停用"), QStringLiteral("备注")});
    // Sorting stays off because currentRow() reads rows_ at the grid's row index, and a sorted
    // grid would point at the wrong template.
    gd_List->setSortingEnabled(false);
    gd_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    gd_List->setSelectionMode(QAbstractItemView::SingleSelection);
    gd_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gd_List->verticalHeader()->hide();
    gd_List->horizontalHeader()->setStretchLastSection(true);
    // A double-click acts as "选择". The slot ignores the row and column that the signal passes and
    // reads the current row instead.
    connect(gd_List, &QTableWidget::cellDoubleClicked, this, &Tfm_ReportGL::btn_SelectClick);
    auto* buttons = new QHBoxLayout;
    btn_New = makeButton(this, buttons, "btn_New", QStringLiteral("新建"));
    btn_Edit = makeButton(this, buttons, "btn_Edit", QStringLiteral("编辑"));
    btn_Del = makeButton(this, buttons, "btn_Del", QStringLiteral("删除"));
    btn_Default = makeButton(this, buttons, "btn_Default", QStringLiteral("默认"));
    btn_Stop = makeButton(this, buttons, "btn_Stop", QStringLiteral("停用"));
    buttons->addStretch();
    btn_Select = makeButton(this, buttons, "btn_Select", QStringLiteral("选择(&S)"));
    btn_Exit = makeButton(this, buttons, "btn_Exit", QStringLiteral("退出(&X)"));
    connect(btn_New, &QPushButton::clicked, this, &Tfm_ReportGL::btn_NewClick);
    connect(btn_Edit, &QPushButton::clicked, this, &Tfm_ReportGL::btn_EditClick);
    connect(btn_Del, &QPushButton::clicked, this, &Tfm_ReportGL::btn_DelClick);
    connect(btn_Default, &QPushButton::clicked, this, &Tfm_ReportGL::btn_DefaultClick);
    connect(btn_Stop, &QPushButton::clicked, this, &Tfm_ReportGL::btn_StopClick);
    connect(btn_Select, &QPushButton::clicked, this, &Tfm_ReportGL::btn_SelectClick);
    // Result 2 lets the caller tell a plain exit apart from a selection, which closes with 1.
    connect(btn_Exit, &QPushButton::clicked, this, [this] { done(2); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbl_Form);
    v->addWidget(gd_List, 1);
    v->addLayout(buttons);
}

void Tfm_ReportGL::FormShow() {
    Tfm_BaseForm::FormShow();
    // Only the managing buttons follow CanManage, and "选择" and "退出" stay enabled. This runs on
    // each show, so CanManage must be set before the window is shown.
    for (QPushButton* b : {btn_New, btn_Edit, btn_Del, btn_Default, btn_Stop}) b->setEnabled(CanManage);
    LoadList();
}

void Tfm_ReportGL::LoadList() {
    // The current row is remembered before the reload so the same position can be selected again
    // afterwards.
    const int keep = gd_List->currentRow();
    QString msg;
    // When listing fails, the message is shown and the grid is still filled from rows_ as list()
    // left it.
    if (!ReportTemplates(ctx().dm).list(ReportKey, &rows_, &msg)) Notifier::info(this, msg);
    gd_List->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const TemplateRow& t = rows_[size_t(r)];
        const QStringList cells = {t.code, t.name, QString::number(t.version), t.upname, t.dtdate.toString(QStringLiteral("yyyy-MM-dd"))};
        for (int c = 0; c < cells.size(); ++c) gd_List->setItem(r, c, new QTableWidgetItem(cells[c]));
        // The two mark columns are check items without ItemIsUserCheckable, so the grid only shows
        // them. They change through "默认" and "停用", which ask first.
        for (int c : {5, 6}) {
            auto* check = new QTableWidgetItem;
            check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            check->setCheckState((c == 5 ? t.isDefault : t.stopped) ? Qt::Checked : Qt::Unchecked);
            gd_List->setItem(r, c, check);
        }
        gd_List->setItem(r, 7, new QTableWidgetItem(t.memo));
    }
    // The old position is clamped to the new rows. For example, row 4 before a delete that leaves
    // 3 rows selects row 2, and -1 (no current row) selects row 0.
    if (!rows_.empty()) gd_List->setCurrentCell(qBound(0, keep, int(rows_.size()) - 1), 0);
}

// The result points into rows_, which the next LoadList replaces, so callers use it before
// reloading.
const TemplateRow* Tfm_ReportGL::currentRow() const {
    const int r = gd_List->currentRow();
    if (rows_.empty()) return nullptr;
    // Because of the clamp, a list with rows but no current row yields the first row. nullptr
    // comes only from an empty list.
    return &rows_[size_t(qBound(0, r, int(rows_.size()) - 1))];
}

void Tfm_ReportGL::btn_SelectClick() {
    const TemplateRow* row = currentRow();
    if (!row) return;
    SelectedCode = row->code.trimmed();
    done(1);
}

void Tfm_ReportGL::btn_NewClick() {
    Tfm_UpReport dlg(ctx(), this);
    dlg.setWindowTitle(QStringLiteral("报表上传(新建)"));
    dlg.OpenMode = TOpenMode::Add;
    dlg.ReportKey = ReportKey;
    // The form's own layout is offered only when StartingReport is set and ReportKey is a valid
    // code, because the key becomes part of the file name.
    if (StartingReport && ReportTemplates::isValidCode(ReportKey)) {
        // The form's own layout is the new template's content unless the
        // operator chooses another file: written beside the cached templates.
        const QString file = Paths::dir(QStringLiteral("report"), true) + u'/' + ReportKey + QStringLiteral(".rmf");
        QSaveFile out(file);
        // QSaveFile replaces the file only when commit() succeeds. If opening, writing or
        // committing fails, the file and name boxes stay empty and the operator picks a file.
        if (out.open(QIODevice::WriteOnly) && out.write(StartingReport().toBytes()) >= 0 && out.commit()) {
            dlg.edt_File->setText(file);
            dlg.edt_Name->setText(StartingName);
        }
    }
    // The list reloads only when the upload dialog reports 1, an accepted upload.
    if (ReportFlows::runUploadDialog(dlg) == 1) LoadList();
}

void Tfm_ReportGL::btn_EditClick() {
    const TemplateRow* row = currentRow();
    if (!row) {
        Notifier::info(this, text(Text::NoData));
        return;
    }
    Tfm_UpReport dlg(ctx(), this);
    dlg.setWindowTitle(QStringLiteral("报表上传(编辑)"));
    dlg.OpenMode = TOpenMode::Edit;
    dlg.ReportKey = ReportKey;
    // fillFrom copies the row's fields and its AutoID but not a file path, so the file box starts
    // empty.
    dlg.fillFrom(*row);
    if (ReportFlows::runUploadDialog(dlg) == 1) LoadList();
}

void Tfm_ReportGL::toggle(bool defaultMark) {
    const TemplateRow* row = currentRow();
    if (!row) {
        Notifier::info(this, text(Text::NoData));
        return;
    }
    // The question follows the current state. For example, a row that is already default asks
    // "取消…默认状态" under 默认, while a row that is not asks "设置为默认状态".
    const bool on = defaultMark ? row->isDefault : row->stopped;
    const QString what = defaultMark ? QStringLiteral("默认状态") : QStringLiteral("停用状态");
    const QString question = on ? QStringLiteral("请确认是否取消报表〖") + row->code + QStringLiteral("〗的") + what
                                : QStringLiteral("请确认是否把报表〖") + row->code + QStringLiteral("〗设置为") + what;
    if (!Notifier::confirm(this, question)) return;
    ReportTemplates store(ctx().dm);
    QString msg;
    const bool ok = defaultMark ? store.toggleDefault(row->autoId, &msg) : store.toggleStopped(row->autoId, &msg);
    // The store's message is shown whether or not the toggle succeeded, and only a success reloads
    // the list.
    Notifier::info(this, msg);
    if (ok) LoadList();
}

void Tfm_ReportGL::btn_DefaultClick() { toggle(true); }
void Tfm_ReportGL::btn_StopClick() { toggle(false); }

void Tfm_ReportGL::btn_DelClick() {
    const TemplateRow* row = currentRow();
    if (!row) {
        Notifier::info(this, text(Text::NoData));
        return;
    }
    // The row is removed by autoId after confirmation. The code is used only in the question.
    if (!Notifier::confirm(this, QStringLiteral("请确认是否删除报表〖") + row->code + QStringLiteral("〗"))) return;
    QString msg;
    const bool ok = ReportTemplates(ctx().dm).remove(row->autoId, &msg);
    Notifier::info(this, msg);
    if (ok) LoadList();
}

// ---------------------------------------------------------------- upload dialog

Tfm_UpReport::Tfm_UpReport(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_UpReport"));
    setWindowTitle(QStringLiteral("报表上传"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    edt_Code = edit("edt_Code");
    // The maximum lengths (30, 100 and 300 characters) bound what can be typed. The version spin
    // box below allows 1 to 999999 and starts at 1.
    edt_Code->setMaxLength(30);
    edt_Name = edit("edt_Name");
    edt_Name->setMaxLength(100);
    edt_Ver = new QSpinBox(this);
    edt_Ver->setObjectName(QStringLiteral("edt_Ver"));
    edt_Ver->setRange(1, 999999);
    edt_Ver->setValue(1);
    dt_Date = new QDateEdit(this);
    dt_Date->setObjectName(QStringLiteral("dt_Date"));
    // The date is read-only and shows today, or the row's date in edit mode.
    dt_Date->setReadOnly(true);
    dt_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dt_Date->setDate(QDate::currentDate());
    edt_File = edit("edt_File");
    // The file box is read-only: it is filled only by btn_FileClick or by a caller setting it, as
    // "新建" does.
    edt_File->setReadOnly(true);
    btn_File = new QPushButton(QStringLiteral("..."), this);
    btn_File->setObjectName(QStringLiteral("btn_File"));
    edt_Memo = edit("edt_Memo");
    edt_Memo->setMaxLength(300);
    chk_Defalut = new QCheckBox(QStringLiteral(" 是否默认"), this);
    chk_Defalut->setObjectName(QStringLiteral("chk_Defalut"));
    chk_Stop = new QCheckBox(QStringLiteral(" 是否停用"), this);
    chk_Stop->setObjectName(QStringLiteral("chk_Stop"));
    btn_Up = new QPushButton(QStringLiteral("上传(&U)"), this);
    btn_Up->setObjectName(QStringLiteral("btn_Up"));
    btn_Exit = new QPushButton(QStringLiteral("退出(&X)"), this);
    btn_Exit->setObjectName(QStringLiteral("btn_Exit"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("报表编码："), edt_Code);
    form->addRow(QStringLiteral("报表名称："), edt_Name);
    form->addRow(QStringLiteral("版 本 号："), edt_Ver);
    form->addRow(QStringLiteral("最后更新："), dt_Date);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edt_File, 1);
    fileRow->addWidget(btn_File);
    form->addRow(QStringLiteral("报表文件："), fileRow);
    // A layout cannot be a buddy, so the label of the file row is pointed at the line edit inside
    // it.
    if (auto* l = qobject_cast<QLabel*>(form->labelForField(fileRow))) l->setBuddy(edt_File);
    form->addRow(QStringLiteral("备    注："), edt_Memo);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chk_Defalut);
    checks->addWidget(chk_Stop);
    checks->addStretch();
    // A row with an empty label holds the two check boxes under the fields.
    form->addRow(QString(), checks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Up);
    buttons->addWidget(btn_Exit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(btn_File, &QPushButton::clicked, this, &Tfm_UpReport::btn_FileClick);
    connect(btn_Up, &QPushButton::clicked, this, &Tfm_UpReport::btn_UpClick);
    connect(btn_Exit, &QPushButton::clicked, this, [this] { done(2); });
}

void Tfm_UpReport::fillFrom(const TemplateRow& row) {
    // RowAutoID tells the upload which stored row to overwrite in edit mode.
    RowAutoID = row.autoId;
    edt_Code->setText(row.code);
    edt_Name->setText(row.name);
    // The version is raised to at least 1, the spin box's minimum. An invalid stored date falls
    // back to today.
    edt_Ver->setValue(qMax(1, row.version));
    dt_Date->setDate(row.dtdate.isValid() ? row.dtdate : QDate::currentDate());
    edt_Memo->setText(row.memo);
    chk_Defalut->setChecked(row.isDefault);
    chk_Stop->setChecked(row.stopped);
}

void Tfm_UpReport::FormShow() {
    Tfm_BaseForm::FormShow();
    // Only a new template asks the store for the next code. In edit mode the code filled by
    // fillFrom stays.
    if (OpenMode == TOpenMode::Add) {
        QString msg;
        const QString next = ReportTemplates(ctx().dm).nextCode(&msg);
        if (!msg.isEmpty()) Notifier::info(this, msg);
        // The first template of all gets a code to start the series.
        edt_Code->setText(next.isEmpty() && msg.isEmpty() ? QStringLiteral("001") : next);
    }
}

void Tfm_UpReport::btn_FileClick() {
    const QString dir = Paths::dir(QStringLiteral("report"), true);
    QFileDialog dlg(this, QStringLiteral("报表文件"), dir, QStringLiteral("报表文件 (*.rmf)"));
    dlg.setDefaultSuffix(QStringLiteral("rmf"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Cancelling the file dialog clears the box. This also drops a file that "新建" filled in.
    edt_File->setText(dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first() : QString());
}

void Tfm_UpReport::btn_UpClick() {
    TemplateUpload u;
    u.openMode = OpenMode;
    u.autoId = RowAutoID;
    u.reportKey = ReportKey;
    // The texts are passed as typed, untrimmed, and the store decides whether they are acceptable.
    u.code = edt_Code->text();
    u.name = edt_Name->text();
    u.version = edt_Ver->value();
    u.memo = edt_Memo->text();
    u.isDefault = chk_Defalut->isChecked();
    u.stopped = chk_Stop->isChecked();
    u.filePath = edt_File->text();
    QString msg;
    const bool ok = ReportTemplates(ctx().dm).upload(u, &msg);
    Notifier::info(this, msg);
    // The store's message is shown either way. Only success closes with 1, and that makes the list
    // reload.
    if (ok) done(1);
}

}  // namespace lnjxc::reports
