/*
 * Builds the shell's four modal dialogs (company details, password change, system parameters and
 * about) as Tfm_BaseForm subclasses whose Save buttons call the matching services from
 * ShellServices. Tfm_Company and Tfm_SysSet read their data on the first FormShow only. They keep
 * what they read in loaded_ and rows_, so save can compare against it or refuse when nothing was
 * read. Each save shows the service's message and closes with accept only when the outcome is ok,
 * while Exit always rejects. registerAppForms makes the four classes known to the form registry
 * under their class names.
 */
#include "shell/ShellDialogs.h"

#include "data/Database.h"
#include "shell/DesktopIcons.h"
#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "frameworks/Shell.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lnjxc {

namespace {

// Creates a child line edit whose object name equals the member that stores it, with a hard input
// limit; for example edt_name accepts at most 100 characters.
QLineEdit* editor(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

// Gives every shell button the same minimum width of 88 pixels, whatever its caption.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(88);
    return b;
}

// Makes the dialog non-resizable, because SetFixedSize pins the window to its layout's size hint.
// It dereferences d->layout(), so it may only be called after the root layout exists, which is why
// each constructor calls it last.
void fixedDialog(QDialog* d) {
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    d->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace

// ---------------------------------------------------------------- Tfm_Company

Tfm_Company::Tfm_Company(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_Company"));
    setWindowTitle(QString());
    auto* root = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("企业信息"));
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    edt_name = editor(page, "edt_name", 100);
    edt_jcname = editor(page, "edt_jcname", 100);
    edt_contact = editor(page, "edt_contact", 50);
    edt_phone = editor(page, "edt_phone", 50);
    edt_address = editor(page, "edt_address", 100);
    edt_fax = editor(page, "edt_fax", 50);
    edt_post = editor(page, "edt_post", 50);
    edt_kfh = editor(page, "edt_kfh", 100);
    edt_zh = editor(page, "edt_zh", 50);
    // Places a label and its editor on one grid row: the label at column col, the editor at col +
    // 1 spanning span columns. Full-width fields use col 0 and span 3 (columns 1 to 3). Paired
    // fields share a row: row 2 puts 联 系 人 at columns 0 and 1 and 联系电话 at columns 2 and 3.
    auto addRow = [&](int row, const QString& label, QLineEdit* e, int col = 0, int span = 1) {
        auto* l = new QLabel(label, page);
        l->setBuddy(e);  // names the box for mnemonics and screen readers
        grid->addWidget(l, row, col);
        grid->addWidget(e, row, col + 1, 1, span);
    };
    addRow(0, QStringLiteral("单位全称："), edt_name, 0, 3);
    addRow(1, QStringLiteral("单位简称："), edt_jcname, 0, 3);
    addRow(2, QStringLiteral("联 系 人："), edt_contact);
    addRow(2, QStringLiteral("联系电话："), edt_phone, 2);
    addRow(3, QStringLiteral("单位地址："), edt_address, 0, 3);
    addRow(4, QStringLiteral("传真号码："), edt_fax);
    addRow(4, QStringLiteral("邮政编码："), edt_post, 2);
    addRow(5, QStringLiteral("开户银行："), edt_kfh, 0, 3);
    addRow(6, QStringLiteral("银行帐号："), edt_zh, 0, 3);
    // Only the full-width editors get the 380-pixel minimum; the paired ones take their width from
    // the grid.
    for (QLineEdit* e : {edt_name, edt_jcname, edt_address, edt_kfh, edt_zh}) e->setMinimumWidth(380);
    // The SMS account: loaded and written back, never shown.
    edt_SMSID = editor(page, "edt_SMSID", 30);
    edt_SMSUser = editor(page, "edt_SMSUser", 100);
    // The 90-character limit applies to the unwrapped password, and the stored value is 5
    // characters longer once wrapSmsPassword adds its prefix and suffix.
    edt_SMSPWD = editor(page, "edt_SMSPWD", 90);
    edt_SMSPWD->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {edt_SMSID, edt_SMSUser, edt_SMSPWD}) e->hide();
    root->addWidget(tabs);
    btn_Save = button(this, "btn_Save", QStringLiteral("保存(&S)"));
    btn_Exit = button(this, "btn_Exit", QStringLiteral("退出(&X)"));
    root->addLayout(buttonRow({btn_Save, btn_Exit}));
    connect(btn_Save, &QPushButton::clicked, this, &Tfm_Company::save);
    // Exit writes nothing, so unsaved edits are dropped.
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    fixedDialog(this);
}

void Tfm_Company::FormShow() {
    Tfm_BaseForm::FormShow();
    // Only the first show reads the database, so showing the dialog again keeps whatever the
    // operator typed.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        load();
    }
}

// Keeps the whole read result in loaded_, which save hands back to the service. On a failed read
// the message is shown and every editor stays empty, while loaded_.loaded stays false, so a later
// save is refused instead of overwriting the stored rows with blanks.
void Tfm_Company::load() {
    loaded_ = CompanyService(ctx().dm).load();
    if (!loaded_.loaded) {
        Notifier::info(this, loaded_.message);
        return;
    }
    edt_SMSID->setText(loaded_.sms.id);
    edt_SMSUser->setText(loaded_.sms.user);
    edt_SMSPWD->setText(loaded_.sms.password);
    const CompanyRecord& c = loaded_.company;
    edt_name->setText(c.name);
    edt_jcname->setText(c.jcname);
    edt_address->setText(c.address);
    edt_contact->setText(c.contact);
    edt_phone->setText(c.phone);
    edt_fax->setText(c.fax);
    edt_post->setText(c.post);
    edt_kfh->setText(c.kfh);
    edt_zh->setText(c.zh);
    edt_name->setFocus();
}

void Tfm_Company::save() {
    // The SMS password goes to the service in plain form, and CompanyService wraps it before
    // writing.
    const SmsAccount sms{edt_SMSID->text(), edt_SMSUser->text(), edt_SMSPWD->text()};
    const CompanyRecord c{edt_name->text(), edt_jcname->text(), edt_address->text(), edt_contact->text(), edt_phone->text(),
                          edt_fax->text(),  edt_post->text(),   edt_kfh->text(),     edt_zh->text()};
    // loaded_ tells the service whether a company row exists and what it held, so an unchanged
    // company row is not rewritten.
    const Outcome out = CompanyService(ctx().dm).save(loaded_, sms, c);
    Notifier::info(this, out.message);
    // On failure the dialog stays open with the operator's edits intact.
    if (out.ok) accept();
}

// ---------------------------------------------------------------- Tfm_ChangePWD

Tfm_ChangePWD::Tfm_ChangePWD(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_ChangePWD"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(10);
    edt_Old = editor(this, "edt_Old", 30);
    edt_New = editor(this, "edt_New", 30);
    edt_Confirm = editor(this, "edt_Confirm", 30);
    for (QLineEdit* e : {edt_Old, edt_New, edt_Confirm}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(200);
    }
    form->addRow(QStringLiteral("旧 密 码："), edt_Old);
    form->addRow(QStringLiteral("新 密 码："), edt_New);
    form->addRow(QStringLiteral("密码确认："), edt_Confirm);
    root->addLayout(form);
    btn_Save = button(this, "btn_Save", QStringLiteral("确定(&O)"));
    btn_Exit = button(this, "btn_Exit", QStringLiteral("退出(&X)"));
    root->addSpacing(6);
    root->addLayout(buttonRow({btn_Save, btn_Exit}));
    connect(btn_Save, &QPushButton::clicked, this, &Tfm_ChangePWD::save);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    fixedDialog(this);
}

void Tfm_ChangePWD::save() {
    // One service instance serves both steps: check tests against the stored password, and apply
    // writes the new one.
    PasswordService service(ctx().dm);
    // check runs before the confirmation prompt, so a mismatched confirmation or a wrong old
    // password is reported without asking.
    const Outcome checked = service.check(edt_Old->text(), edt_New->text(), edt_Confirm->text());
    if (!checked.ok) {
        Notifier::info(this, checked.message);
        return;
    }
    // Declining the prompt leaves the dialog open with the fields unchanged.
    if (!Notifier::confirm(this, QStringLiteral("请确认是否修改密码"))) return;
    const Outcome out = service.apply(edt_New->text());
    Notifier::info(this, out.message);
    if (out.ok) accept();
}

// ---------------------------------------------------------------- Tfm_SysSet

Tfm_SysSet::Tfm_SysSet(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_SysSet"));
    setWindowTitle(QStringLiteral("系统参数设置"));
    auto* root = new QVBoxLayout(this);
    // Three columns: code and name as read-only items, and the value as a QLineEdit cell widget
    // that load adds for each row.
    gd_list = new QTableWidget(0, 3, this);
    gd_list->setObjectName(QStringLiteral("gd_list"));
    gd_list->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("值")});
    gd_list->horizontalHeader()->setSectionsClickable(false);
    // Sorting stays off because table row i must match rows_[i]; save and valueEditor pair them by
    // index.
    gd_list->setSortingEnabled(false);
    gd_list->setSelectionMode(QAbstractItemView::NoSelection);
    gd_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gd_list->setColumnWidth(0, 130);
    gd_list->setColumnWidth(1, 300);
    gd_list->horizontalHeader()->setStretchLastSection(true);
    gd_list->setMinimumSize(620, 420);
    root->addWidget(gd_list);
    btn_Save = button(this, "btn_Save", QStringLiteral("保存(&S)"));
    btn_Exit = button(this, "btn_Exit", QStringLiteral("退出(&X)"));
    root->addLayout(buttonRow({btn_Save, btn_Exit}));
    connect(btn_Save, &QPushButton::clicked, this, &Tfm_SysSet::save);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);  // held changes are dropped
    // Sets the fixed-size and close hints directly instead of calling fixedDialog, so no
    // SetFixedSize constraint or minimize button is applied.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
}

void Tfm_SysSet::FormShow() {
    Tfm_BaseForm::FormShow();
    // Loads only on the first show, so showing the dialog again keeps edits not yet saved.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        load();
    }
}

// Fills rows_ through SysSetService and builds one table row per entry; rows_ is the snapshot that
// save compares against. If the read fails, the message is shown and the table has no rows.
void Tfm_SysSet::load() {
    QString message;
    if (!SysSetService(ctx().dm).load(rows_, &message)) {
        Notifier::info(this, message);
        return;
    }
    gd_list->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? rows_[size_t(i)].code : rows_[size_t(i)].name);
            item->setFlags(Qt::ItemIsEnabled);  // read-only, never focused
            gd_list->setItem(i, c, item);
        }
        // The editor starts with the stored value. Its text is read back only in save, so typing
        // never changes rows_.
        auto* value = new QLineEdit(rows_[size_t(i)].value, gd_list);
        value->setFrame(false);
        value->setMaxLength(100);
        gd_list->setCellWidget(i, 2, value);
        // Enter goes on to the next value.
        connect(value, &QLineEdit::returnPressed, this, [this, i] {
            // i is captured by value. On the last row valueEditor(i + 1) is out of range and
            // returns nullptr, so focus stays put; with three rows, Enter in row 2 does nothing.
            if (QLineEdit* next = valueEditor(i + 1)) next->setFocus();
        });
    }
}

// Returns nullptr for a row outside 0 to rowCount() - 1, or when column 2 holds no QLineEdit.
QLineEdit* Tfm_SysSet::valueEditor(int row) const {
    return row >= 0 && row < gd_list->rowCount() ? qobject_cast<QLineEdit*>(gd_list->cellWidget(row, 2)) : nullptr;
}

void Tfm_SysSet::save() {
    // The right 0102 is checked before the prompt, so an operator without it is never asked;
    // SysSetService::save checks the same right again.
    if (!ctx().hasRight(QStringLiteral("0102"))) {
        Notifier::info(this, noRightMessage());
        return;
    }
    if (!Notifier::confirm(this, QStringLiteral("请确认是否保存设置!"))) return;
    std::vector<SysSetRow> changed;
    // Only rows whose editor text differs from the loaded value are sent, each with its loaded
    // AutoID. With values "1" and "0", editing the second to "1" sends one row: the second,
    // carrying "1".
    for (int i = 0; i < int(rows_.size()); ++i)
        if (QLineEdit* e = valueEditor(i); e && e->text() != rows_[size_t(i)].value) {
            SysSetRow r = rows_[size_t(i)];
            r.value = e->text();
            changed.push_back(r);
        }
    const Outcome out = SysSetService(ctx().dm).save(changed);
    Notifier::info(this, out.message);
    // A failed save leaves the edits in place for another try.
    if (out.ok) accept();
}

// ---------------------------------------------------------------- Tfm_About

Tfm_About::Tfm_About(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_About"));
    setWindowTitle(QStringLiteral("关于..."));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    // The picture is the desktop icon named KC, drawn at 72 by 72 pixels.
    picture->setPixmap(desktopIcon(QStringLiteral("KC"), 72).pixmap(72, 72));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    auto* text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setText(QStringLiteral(
        "<p style='font-size:13pt; font-weight:bold; color:#1f4e79;'>蓝岭.进销存财务一体化管理软件</p>"
        "<p>版本：V.2012.02</p>"
        "<p>采购、销售、库存与帐务一体化管理。</p>"
        "<p>蓝岭软件工作室<br>电话：0571-8888 6666<br>网址：www.lanling-soft.cn</p>"));
    top->addSpacing(10);
    // Stretch factor 1 gives the text all the width left beside the picture.
    top->addWidget(text, 1);
    root->addLayout(top);
    auto* exit = button(this, "btn_Exit", QStringLiteral("退出(&X)"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    // The stretch pushes the single exit button to the right edge.
    row->addStretch(1);
    row->addWidget(exit);
    root->addLayout(row);
    fixedDialog(this);
}

void registerAppForms() {
    // The static flag turns every call after the first into a no-op. The function-level statics
    // build each FormRegistrar once, one for each dialog under its class name.
    static bool done = false;
    if (done) return;
    done = true;
    static FormRegistrar<Tfm_Company> company("Tfm_Company");
    static FormRegistrar<Tfm_ChangePWD> password("Tfm_ChangePWD");
    static FormRegistrar<Tfm_SysSet> sysSet("Tfm_SysSet");
    static FormRegistrar<Tfm_About> about("Tfm_About");
}

}  // namespace lnjxc
