// The catalogue forms as the operator uses them: opened from the registry,
// the class trees, the SMS marks, the dialogs' own rules. With
// LNJXC_SCREENSHOTS set to a folder, each list and dialog is saved there as a
// picture (SQLite run) to be looked at.
#include "Business.h"
#include "FormChecks.h"
#include "FormHelpers.h"

#include "frameworks/Shell.h"
#include "shell/Tfm_Main.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/ClassTree.h"
#include "frameworks/FieldEditors.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/ListPrinting.h"
#include "masterdata/PictureBox.h"
#include "masterdata/Tfm_Dictionary.h"
#include "masterdata/Tfm_Employee.h"
#include "masterdata/Tfm_Product.h"
#include "masterdata/Tfm_Units.h"
#include "masterdata/TreeCatalogueForms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// The group-SMS dialog stands in here: it records the recipients its list hands over.
class StandInSms : public QDialog {
public:
    // Every row the parent hands over through SmsRecipientSource adds its code to seen; a parent
    // of any other type adds nothing. The queued accept runs on the next turn of the event loop,
    // so a modal exec of this dialog returns Ok without any input.
    StandInSms(AppContext&, QWidget* parent) : QDialog(parent) {
        if (auto* source = dynamic_cast<SmsRecipientSource*>(parent))
            for (const Row& r : source->smsRecipients()) seen << r.text(QStringLiteral("code"));
        QTimer::singleShot(0, this, &QDialog::accept);
    }
    // Static, so every instance in every test appends to the same list; each test clears it just
    // before a send so that only that send's codes are compared.
    static inline QStringList seen;
};

// The fixture is run once per database engine, as GetParam shows; open and dialog only pass the
// fixture's context on to showList and showDialog.
class FormsTest : public CatalogueTest {
protected:
    template <class Form>
    std::unique_ptr<Form> open(const QString& instance) {
        return showList<Form>(ctx(), instance);
    }
    template <class Dialog>
    std::unique_ptr<Dialog> dialog(TOpenMode mode, TRecordId id = {}) {
        return showDialog<Dialog>(ctx(), mode, id);
    }
    // Codes come out in the grid's row order, so the expected lists below also check the order in
    // which a list loads its rows.
    static QStringList shownCodes(TListBase& list) {
        QStringList out;
        for (const Row& r : list.grid()->rows()) out << r.text(QStringLiteral("code"));
        return out;
    }
    // Every snapshot call below is guarded by this, so pictures come only from the SQLite run.
    bool sqlite() const { return GetParam() == Engine::SQLite; }
};

// Each case gives the registry class name, the form name passed to the shell, the caption expected
// on both the window and Label1, and the row count the seeded data should produce.
TEST_P(FormsTest, EveryCatalogueOpensAsAChildWindowAndAsAPicker) {
    struct Case {
        const char* className;
        const char* formName;
        const char16_t* title;
        int rows;
    };
    const Case cases[] = {
        {"Tfm_Dept", "fm_Dept", u"部门信息", 4},
        {"Tfm_ProductClass", "fm_ProductClass", u"物品分类", 3},
        {"Tfm_UnitClass", "fm_UnitClass", u"往来单位分类", 3},
        {"Tfm_Employee", "fm_Employee", u"员工信息", 4},
        {"Tfm_Product", "fm_Product", u"物品信息", 3},
        {"Tfm_Units", "fm_Units", u"往来单位信息", 4},
        {"Tfm_Dictionary", "fm_Dictionary", u"系统字典", 5},
    };
    // Each list is closed and deleted before the next case opens, so no earlier form is still
    // alive while the next one is checked.
    for (const Case& c : cases) {
        const QString className = QString::fromLatin1(c.className);
        ASSERT_TRUE(FormRegistry::contains(className)) << c.className;
        QWidget* w = ctx().shell.ShowChildForm(ctx(), className, QString::fromLatin1(c.formName));
        auto* list = qobject_cast<TListBase*>(w);
        ASSERT_NE(list, nullptr) << c.className;
        // The shell gives the form its name plus "child", so "fm_Dept" opens as "fm_Deptchild".
        EXPECT_EQ(list->objectName(), QString::fromLatin1(c.formName) + QStringLiteral("child"));
        EXPECT_EQ(list->windowTitle(), QString::fromUtf16(c.title));
        EXPECT_EQ(list->Label1->text(), QString::fromUtf16(c.title));
        EXPECT_EQ(list->grid()->rowCount(), c.rows) << c.className;
        // An information message while opening makes this fail; the last message is printed to
        // show what it said.
        EXPECT_TRUE(notes.infos.isEmpty()) << c.className << notes.lastInfo().toStdString();
        list->resize(1100, 560);
        // The fixed size gives every list picture the same dimensions.
        if (sqlite()) snapshot(list, QString::fromLatin1(c.formName) + QStringLiteral("_list"));
        list->close();
        delete list;
    }
}

// Opens each catalogue through its menu action in the real main window instead of through the
// registry.
TEST_P(FormsTest, TheMainWindowOpensEachCatalogue) {
    // The current session is copied, marked as admin, and assigned again after a reset, so every
    // action below is expected to be enabled.
    Session s = Session::current();
    s.OperatorIsAdmin = true;
    Session::resetForTests();
    Session::assign(s);
    Tfm_Main main(ctx());
    main.resize(1280, 800);
    main.show();
    struct Case {
        const char* action;
        const char* child;
        const char* className;
    };
    const Case cases[] = {
        {"act_Dept", "fm_Deptchild", "lnjxc::Tfm_Dept"},           {"act_Emp", "fm_Employeechild", "lnjxc::Tfm_Employee"},
        {"act_Dic", "fm_Dictionarychild", "lnjxc::Tfm_Dictionary"}, {"act_ProductClass", "fm_ProductClasschild", "lnjxc::Tfm_ProductClass"},
        {"act_Product", "fm_Productchild", "lnjxc::Tfm_Product"},   {"act_UnitClass", "fm_UnitClasschild", "lnjxc::Tfm_UnitClass"},
        {"act_Unit", "fm_Unitschild", "lnjxc::Tfm_Units"},
    };
    for (const Case& c : cases) {
        QAction* act = main.action(QString::fromLatin1(c.action));
        ASSERT_NE(act, nullptr) << c.action;
        EXPECT_TRUE(act->isEnabled()) << c.action << ": the form is part of the program";
        act->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << c.action;
        EXPECT_EQ(sub->widget()->objectName(), QString::fromLatin1(c.child));
        // metaObject()->className() returns the namespace-qualified name, which is why the cases
        // use "lnjxc::".
        EXPECT_STREQ(sub->widget()->metaObject()->className(), c.className);
        EXPECT_TRUE(sub->isMaximized());
    }
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
    // Closing the windows here leaves nothing open after the stack-allocated main window is
    // destroyed.
    main.mdiArea()->closeAllSubWindows();
}

TEST_P(FormsTest, EmployeesBesideTheDepartmentTree) {
    auto list = open<Tfm_Employee>(QStringLiteral("fm_Employeechild"));
    TClassTree* tree = list->classTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->objectName(), QStringLiteral("trv_Dept"));
    // The stopped department is left out of the tree, so four nodes are expected even though the
    // test inserts a fifth department further down.
    EXPECT_EQ(tree->nodeCount(), 4) << "the stopped department is not offered";
    EXPECT_FALSE(tree->view()->currentIndex().isValid()) << "nothing chosen until the operator clicks";
    // Until a node is chosen, every employee who is not stopped is listed.
    EXPECT_EQ(shownCodes(*list), QStringList({"E001", "E002", "E004", "E009"}));
    // Choosing D001001 narrows the list to that department and the ones below it: two employees.
    ASSERT_TRUE(tree->choose(id("D001001")));
    EXPECT_EQ(shownCodes(*list), QStringList({"E001", "E002"})) << "the department and those below it";
    // Key 0 chooses the root, which brings back all four employees.
    ASSERT_TRUE(tree->choose(0));
    EXPECT_EQ(shownCodes(*list), QStringList({"E001", "E002", "E004", "E009"})) << "the root shows every department";
    // Search text narrows within the chosen department; the employee's department shows by name.
    tree->choose(id("D002"));
    // With D002 chosen only E009 remains; the DeptName column carries the department's name, not
    // its id.
    EXPECT_EQ(shownCodes(*list), QStringList({"E009"}));
    EXPECT_EQ(list->grid()->rows().at(0).text(QStringLiteral("DeptName")), QStringLiteral("销售部"));
    // Showing stopped rows adds E003 and E010 within D002, so three codes are listed. This count
    // of three is the one the code column's footer reports below.
    list->chk_ShowStop->click();
    EXPECT_EQ(shownCodes(*list), QStringList({"E003", "E009", "E010"}));
    // A department added elsewhere appears in the tree.
    dm().exec(QStringLiteral("INSERT INTO tDepartment (id, code, name, pid, stop) VALUES ('004', '004', '财务部', 0, 0)"));
    // The test does not reload the tree itself; the new row from the insert above is expected to
    // appear on its own, making five nodes.
    EXPECT_EQ(tree->nodeCount(), 5);
    EXPECT_EQ(tree->chosenKey(), id("D002")) << "the choice survives the tree's reload";
    const TDataGrid* grid = list->flatGrid();
    // The SMS column's footer holds the caption for the totals, and the code column's footer holds
    // the row count (3 after the stopped rows were added).
    EXPECT_EQ(grid->footerText(grid->columnIndex(QStringLiteral("SMS"))), QStringLiteral("合计："));
    EXPECT_EQ(grid->footerText(grid->columnIndex(QStringLiteral("code"))), QStringLiteral("3"));
    EXPECT_FALSE(grid->isColumnShown(grid->columnIndex(QStringLiteral("wxdj"))));
    // Printed: the columns shown, without the SMS marks (the operator's, not the rows').
    QStringList printed;
    // printColumns gives the fields in print order: code first, with neither the SMS marks nor the
    // hidden wxdj column.
    for (const PrintColumn& c : list->printColumns()) printed << c.field;
    EXPECT_EQ(printed.first(), QStringLiteral("code"));
    EXPECT_FALSE(printed.contains(QStringLiteral("SMS")));
    EXPECT_FALSE(printed.contains(QStringLiteral("wxdj")));
    // printFields must leave out the SMS marks as well.
    for (const PrintColumn& c : list->printFields()) EXPECT_NE(c.field, QStringLiteral("SMS"));
    if (sqlite()) snapshot(list.get(), QStringLiteral("fm_Employee_tree"));
    list->close();
}

TEST_P(FormsTest, SmsMarksOfEmployeesAndPartners) {
    FormRegistry::registerForm(QStringLiteral("Tfm_EmpSMS"), [](AppContext& c, QWidget* p) -> QWidget* { return new StandInSms(c, p); });
    FormRegistry::registerForm(QStringLiteral("Tfm_UnitSMS"), [](AppContext& c, QWidget* p) -> QWidget* { return new StandInSms(c, p); });
    auto employees = open<Tfm_Employee>(QStringLiteral("fm_Employeechild"));
    TSmsMarks* sms = employees->sms();
    EXPECT_TRUE(sms->act_SMS->isEnabled());
    // With nothing ticked, the action only shows a request to tick the SMS column.
    sms->act_SMS->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("请选择职员信息中要发送的\"短信\"列"));
    employees->grid()->setCurrentRow(2);
    sms->act_SelectAll->trigger();
    // Select-all moves the current row back to the first displayed row; sourceRow(0) maps that
    // displayed row to its grid row.
    EXPECT_EQ(employees->grid()->currentRow(), employees->flatGrid()->model()->sourceRow(0)) << "back on the first row";
    StandInSms::seen.clear();
    sms->act_SMS->trigger();
    EXPECT_EQ(StandInSms::seen, QStringList({"E001", "E002", "E004", "E009"}));
    sms->act_ClearAll->trigger();
    EXPECT_TRUE(sms->recipients().empty());
    // A single tick set directly on grid row 1 is enough: the toolbar button sends to E002 only.
    employees->flatGrid()->setTicked(1, QStringLiteral("SMS"), true);  // one tick in the grid
    StandInSms::seen.clear();
    sms->button()->click();
    EXPECT_EQ(StandInSms::seen, QStringList({"E002"}));
    // Reloading drops every mark, and the database count shows the SMS column never receives a 1.
    employees->LoadList();
    EXPECT_TRUE(sms->recipients().empty()) << "a reload drops the marks";
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tEmployee WHERE SMS=1")).toInt(), 0) << "marks are never written";

    // The partner list behaves the same way, with its own message for an empty selection.
    auto partners = open<Tfm_Units>(QStringLiteral("fm_Unitschild"));
    partners->sms()->act_SMS->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("请选择往来单位信息中要发送的\"短信\"列"));
    partners->sms()->act_SelectAll->trigger();
    StandInSms::seen.clear();
    partners->sms()->act_SMS->trigger();
    EXPECT_EQ(StandInSms::seen, QStringList({"U001", "U002", "U003", "U004"}));

    // Without the send right.
    loginCatalogueOperator(dm(), false);
    StandInSms::seen.clear();
    partners->sms()->act_SMS->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_TRUE(StandInSms::seen.isEmpty());
    FormRegistry::unregisterForm(QStringLiteral("Tfm_EmpSMS"));
    FormRegistry::unregisterForm(QStringLiteral("Tfm_UnitSMS"));
    employees->close();
    partners->close();
}

// Add mode fills in E011 as the next code and leaves the birthday empty.
TEST_P(FormsTest, EmployeeDialogKeepsTheSexWhenTheCardNumberIsChecked) {
    auto d = dialog<Tfm_EmployeeEdit>(TOpenMode::Add);
    EXPECT_EQ(d->PageControl1->tabText(0), QStringLiteral("员工信息"));
    EXPECT_EQ(d->editor<QLineEdit>(QStringLiteral("code"))->text(), QStringLiteral("E011"));
    EXPECT_TRUE(d->editor<TDateEdit>(QStringLiteral("birthday"))->text().isEmpty());
    d->setField(QStringLiteral("name"), QStringLiteral("钱九"));
    // The py field is filled from the name as the initials of its syllables: QJ.
    EXPECT_EQ(d->field(QStringLiteral("py")).toString(), QStringLiteral("QJ"));
    auto* dept = d->editor<TLookupEdit>(QStringLiteral("DeptName"));
    // Partial text that matches a single department resolves to it; the saved deptid shows
    // D001001001.
    dept->setText(QStringLiteral("上门"));
    EXPECT_EQ(dept->lookup(), TModalResult::Ok);
    d->editor<QComboBox>(QStringLiteral("sex"))->setCurrentText(QStringLiteral("女"));
    auto* card = d->editor<QLineEdit>(QStringLiteral("cardno"));
    // Sixteen characters are the wrong length for an ID card number, so the check warns and
    // selects the whole text. The sex chosen by hand stays unchanged.
    card->setText(QStringLiteral("3301061990010112"));  // 16 characters
    // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the
    // dialog treat the text as typed.
    emit card->textEdited(card->text());
    d->checkCardNumber();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,身份证号码位数错误!"));
    EXPECT_EQ(card->selectedText(), card->text());
    EXPECT_EQ(d->field(QStringLiteral("sex")).toString(), QStringLiteral("女")) << "the sex stays as chosen";
    EXPECT_EQ(unlabelledEditors(d.get()), QStringList()) << "every box has its label";
    if (sqlite()) snapshot(d.get(), QStringLiteral("fm_EmployeeEdit"));
    d->btn_Save->click();
    // result() returns an int, so the expected modal result goes through toInt.
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    const Row r = dm().rows(QStringLiteral("SELECT * FROM tEmployee WHERE code='E011'")).first();
    // The warning does not block saving: the 16-character number is stored as entered, and the
    // empty birthday is stored as NULL.
    EXPECT_EQ(r.text(QStringLiteral("cardno")), QStringLiteral("3301061990010112")) << "the number is kept all the same";
    EXPECT_EQ(r.text(QStringLiteral("sex")), QStringLiteral("女"));
    EXPECT_EQ(r.id(QStringLiteral("deptid")), id("D001001001"));
    EXPECT_TRUE(r.isNull(QStringLiteral("birthday")));
    EXPECT_EQ(r.integer(QStringLiteral("stop")), 0);

    // An employee without code or name is refused; editing keeps the code.
    auto e = dialog<Tfm_EmployeeEdit>(TOpenMode::Edit, TRecordId(id("E001")));
    // In Edit mode the code can't be changed, and the department lookup shows the stored
    // department's name.
    EXPECT_TRUE(e->editor<QLineEdit>(QStringLiteral("code"))->isReadOnly());
    EXPECT_EQ(e->editor<TLookupEdit>(QStringLiteral("DeptName"))->text(), QStringLiteral("维修部"));
    // A name made only of a space is refused as empty, so the name is trimmed before it is
    // checked.
    e->setField(QStringLiteral("name"), QStringLiteral(" "));
    e->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,员工姓名不能为空!"));
    e->close();
}

TEST_P(FormsTest, PartnersShowTheBalanceAndNeverWriteIt) {
    auto list = open<Tfm_Units>(QStringLiteral("fm_Unitschild"));
    const TDataGrid* grid = list->flatGrid();
    // The jcje footer sums the rows currently shown: 900.50 across all of them, and -300.00 once
    // class C002 is chosen.
    EXPECT_EQ(grid->footerText(grid->columnIndex(QStringLiteral("jcje"))), QStringLiteral("900.50")) << "the rows shown";
    list->classTree()->choose(id("C002"));
    EXPECT_EQ(grid->footerText(grid->columnIndex(QStringLiteral("jcje"))), QStringLiteral("-300.00"));
    if (sqlite()) snapshot(list.get(), QStringLiteral("fm_Units_class"));

    auto d = dialog<Tfm_UnitsEdit>(TOpenMode::Edit, TRecordId(id("U001")));
    EXPECT_EQ(d->editor<TLookupEdit>(QStringLiteral("TypeName"))->text(), QStringLiteral("供应商"));
    EXPECT_EQ(d->editor<QComboBox>(QStringLiteral("Prop"))->currentText(), QStringLiteral("供应商"));
    // The mobile editor exists but is hidden in this dialog.
    EXPECT_FALSE(d->editor<QLineEdit>(QStringLiteral("mobile"))->isVisibleTo(d.get())) << "mobile numbers are not entered here";
    // A receipt saved on another workstation meanwhile changes the balance.
    auto other = home->openSecondConnection(QStringLiteral("finance"));
    // A second connection changes U001's balance after the dialog has loaded the record, standing
    // for another workstation.
    other->exec(QStringLiteral("UPDATE tUnit SET jcje=? WHERE AutoID=?"), {Decimal::fromString(QStringLiteral("999.99")).toVariant(), id("U001")});
    d->setField(QStringLiteral("contact"), QStringLiteral("刘经理"));
    // The pending UPDATE lists only the changed contact field, so the balance written meanwhile
    // survives the save, as the check at the end confirms.
    EXPECT_EQ(d->dst_List()->pendingStatement(dm()).toLower(), QStringLiteral("update tunit set contact=? where autoid=?"));
    EXPECT_EQ(unlabelledEditors(d.get()), QStringList());
    if (sqlite()) snapshot(d.get(), QStringLiteral("fm_UnitsEdit"));
    d->btn_Save->click();
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    const Row r = dm().rows(QStringLiteral("SELECT contact, jcje FROM tUnit WHERE AutoID=?"), {id("U001")}).first();
    EXPECT_EQ(r.text(QStringLiteral("contact")), QStringLiteral("刘经理"));
    EXPECT_EQ(r.decimal(QStringLiteral("jcje")), Decimal::fromString(QStringLiteral("999.99"))) << "the finance balance stays";

    // A new partner needs a class and a type; it starts without a balance.
    auto n = dialog<Tfm_UnitsEdit>(TOpenMode::Add);
    // The next free code, U006, is proposed. Saving first asks for the class and then for the
    // partner type, one message at a time.
    EXPECT_EQ(n->editor<QLineEdit>(QStringLiteral("code"))->text(), QStringLiteral("U006"));
    n->setField(QStringLiteral("name"), QStringLiteral("宁波电器城"));
    n->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,所属分类不能为空!"));
    auto* cls = n->editor<TLookupEdit>(QStringLiteral("TypeName"));
    cls->setText(QStringLiteral("零售"));
    ASSERT_EQ(cls->lookup(), TModalResult::Ok);
    n->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,单位属性不能为空!"));
    n->editor<QComboBox>(QStringLiteral("Prop"))->setCurrentText(QStringLiteral("客户"));
    n->btn_Save->click();
    ASSERT_EQ(n->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    const Row added = dm().rows(QStringLiteral("SELECT * FROM tUnit WHERE code='U006'")).first();
    // The class text resolves to C002001, and py holds the initials of the name's five syllables.
    EXPECT_EQ(added.id(QStringLiteral("typeid")), id("C002001"));
    EXPECT_EQ(added.text(QStringLiteral("py")), QStringLiteral("NBDQC"));
    // A new partner has no balance: jcje is NULL, not zero.
    EXPECT_TRUE(added.isNull(QStringLiteral("jcje")));
    list->close();
}

TEST_P(FormsTest, GoodsDialogNamesFromTheDictionaryPicturesAndPrices) {
    auto d = dialog<Tfm_ProductEdit>(TOpenMode::Add);
    EXPECT_EQ(d->PageControl1->tabText(0), QStringLiteral("商品信息"));
    // These goods fields have editors, but none of them is visible.
    for (const char* hidden : {"prop", "spdl", "bxq", "jjbl", "syjx"})
        EXPECT_FALSE(d->editorOf(QString::fromLatin1(hidden))->isVisibleTo(d.get())) << hidden;
    d->setField(QStringLiteral("name"), QStringLiteral("创维液晶电视55寸"));
    auto* brand = d->editor<TLookupEdit>(QStringLiteral("sppp"));
    // "he" matches one dictionary entry by its pinyin initials, and the field takes that entry's
    // name.
    brand->setText(QStringLiteral("he"));  // the pinyin initials of one entry
    ASSERT_EQ(brand->lookup(), TModalResult::Ok);
    EXPECT_EQ(d->field(QStringLiteral("sppp")).toString(), QStringLiteral("海尔"));
    auto* grade = d->editor<TLookupEdit>(QStringLiteral("spdj"));
    // Text with no matching entry still closes the lookup with Ok and is kept as typed.
    grade->setText(QStringLiteral("一等品"));  // no such entry: kept as typed
    ASSERT_EQ(grade->lookup(), TModalResult::Ok);
    EXPECT_EQ(d->field(QStringLiteral("spdj")).toString(), QStringLiteral("一等品"));
    auto* price = d->editor<TDecimalEdit>(QStringLiteral("lsj"));
    price->setText(QStringLiteral("4999.9999"));
    // textEdited is emitted so that the dialog takes the price as typed; all four decimals are
    // stored.
    emit price->textEdited(price->text());
    d->btn_Save->click();
    // The missing goods class is reported before the picture or anything else.
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,物品分类不能为空!"));
    auto* cls = d->editor<TLookupEdit>(QStringLiteral("TypeName"));
    cls->setText(QStringLiteral("彩电"));
    ASSERT_EQ(cls->lookup(), TModalResult::Ok);
    // A 64×48 picture in two colours; after the JPEG round trip only its size is compared.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter(&image).fillRect(0, 0, 32, 48, Qt::yellow);
    d->picture()->takeImage(image);
    EXPECT_EQ(unlabelledEditors(d.get()), QStringList());
    if (sqlite()) snapshot(d.get(), QStringLiteral("fm_ProductEdit"));
    d->btn_Save->click();
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();

    // The new goods record gets code P005; zxjj was never entered and is stored as NULL.
    const Row r = dm().rows(QStringLiteral("SELECT * FROM tProduct WHERE code='P005'")).first();
    EXPECT_EQ(r.id(QStringLiteral("typeid")), id("G001001"));
    EXPECT_EQ(r.decimal(QStringLiteral("lsj")), Decimal::fromString(QStringLiteral("4999.9999")));
    EXPECT_TRUE(r.isNull(QStringLiteral("zxjj")));
    const QByteArray pic = r.value(QStringLiteral("pic")).toByteArray();
    ASSERT_GE(pic.size(), 4);
    // FF D8 is the start-of-image marker that begins every JPEG file.
    EXPECT_EQ(pic.left(2), QByteArray("\xFF\xD8", 2)) << "stored as JPEG";
    EXPECT_EQ(QImage::fromData(pic, "JPEG").size(), image.size());

    // Viewing shows the picture and offers no change; the list never reads it.
    auto v = dialog<Tfm_ProductEdit>(TOpenMode::View, TRecordId(r.id(QStringLiteral("AutoID"))));
    EXPECT_TRUE(v->picture()->hasPicture());
    EXPECT_TRUE(v->picture()->isReadOnly());
    EXPECT_EQ(v->editor<TDecimalEdit>(QStringLiteral("lsj"))->text(), QStringLiteral("4999.9999"));
    v->close();
    auto list = open<Tfm_Product>(QStringLiteral("fm_Productchild"));
    // The list's rows carry no pic column at all.
    EXPECT_FALSE(list->grid()->rows().at(0).has(QStringLiteral("pic")));
    const int kcxx = list->grid()->columnIndex(QStringLiteral("kcxx"));
    const int lsj = list->grid()->columnIndex(QStringLiteral("lsj"));
    const QAbstractItemModel* m = list->flatGrid()->model();
    // In the first row a zero in kcxx is displayed as an empty cell, and lsj is displayed as
    // 1899.5 without trailing zeros.
    EXPECT_EQ(m->data(m->index(0, kcxx), Qt::DisplayRole).toString(), QString()) << "zero shows as an empty cell";
    EXPECT_EQ(m->data(m->index(0, lsj), Qt::DisplayRole).toString(), QStringLiteral("1899.5"));
    list->close();
}

TEST_P(FormsTest, TreeListsRefuseNodesInUseAndShowStoppedOnesRed) {
    auto list = open<Tfm_Dept>(QStringLiteral("fm_Deptchild"));
    // In tree lists the toolbar's add button differs from the add action, because the button is a
    // drop-down.
    EXPECT_NE(list->bar_Add, list->act_Add) << "the tree's add button is a drop-down";
    TGridBase* g = list->grid();
    // Department 001 has sub-departments and 002 has employees; both are refused with their own
    // messages before any confirmation is asked.
    g->setCurrentRow(g->findRow(QStringLiteral("code"), QStringLiteral("001")));
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前部门有下级部门,不能删除!"));
    g->setCurrentRow(g->findRow(QStringLiteral("code"), QStringLiteral("002")));
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前部门有员工信息,不能删除!"));
    EXPECT_TRUE(notes.questions.isEmpty()) << "refused before the question";
    list->chk_ShowStop->click();
    // Department 003 is stopped and only appears after the show-stopped box is ticked.
    const int stopped = g->findRow(QStringLiteral("code"), QStringLiteral("003"));
    ASSERT_GE(stopped, 0);
    // A foreground colour set on the stopped row's cell is what draws it red.
    const QModelIndex cell = list->treeGrid()->model()->indexOfRow(stopped);
    EXPECT_TRUE(cell.data(Qt::ForegroundRole).isValid()) << "a stopped node is drawn red";
    g->setCurrentRow(stopped);
    // The answer is queued before deleting, so the confirmation question gets a yes.
    notes.answers.push_back(true);
    list->act_DelExecute();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前记录"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tDepartment WHERE id='003'")));
    if (sqlite()) snapshot(list.get(), QStringLiteral("fm_Dept_tree"));

    // The dialog: a child of 维修部 gets the next id below it; its code starts as the id.
    auto d = std::make_unique<TTreeCatalogueEdit>(ctx(), deptCatalogue());
    // The unique_ptr owns the dialog, so delete-on-close is turned off; otherwise closing it would
    // delete it a second time.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->OpenMode = TOpenMode::Add;
    // Adding a child below D001001, whose existing child is 001001001, proposes 001001002 as both
    // id and code.
    d->AddKind = TAddKind::Child;
    d->ParentID = TRecordId(id("D001001"));
    d->show();
    EXPECT_EQ(d->objectName(), QStringLiteral("fm_DeptEdit"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("添加下级"));
    EXPECT_EQ(d->editor<QLineEdit>(QStringLiteral("code"))->text(), QStringLiteral("001001002"));
    EXPECT_EQ(d->labelOf(QStringLiteral("fzr"))->text(), QStringLiteral("负责人："));
    d->setField(QStringLiteral("name"), QStringLiteral("安装组"));
    EXPECT_EQ(unlabelledEditors(d.get()), QStringList());
    if (sqlite()) snapshot(d.get(), QStringLiteral("fm_DeptEdit"));
    d->btn_Save->click();
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    const Row r = dm().rows(QStringLiteral("SELECT * FROM tDepartment WHERE id='001001002'")).first();
    EXPECT_EQ(r.text(QStringLiteral("code")), QStringLiteral("001001002"));
    // The py field holds the initials of the new name's three syllables, and pid points back at
    // D001001.
    EXPECT_EQ(r.text(QStringLiteral("py")), QStringLiteral("AZZ"));
    EXPECT_EQ(r.id(QStringLiteral("pid")), id("D001001"));
    list->close();

    // The goods-class and partner-class catalogues share the dialog; they label the code as a
    // class code and have no fzr editor.
    for (const TreeCatalogue* t : {&productClassCatalogue(), &unitClassCatalogue()}) {
        auto e = std::make_unique<TTreeCatalogueEdit>(ctx(), *t);
        e->setAttribute(Qt::WA_DeleteOnClose, false);
        e->OpenMode = TOpenMode::Add;
        e->show();
        EXPECT_EQ(e->labelOf(QStringLiteral("code"))->text(), QStringLiteral("类别编码："));
        EXPECT_EQ(e->editorOf(QStringLiteral("fzr")), nullptr);
        if (sqlite()) snapshot(e.get(), e->objectName());
        e->close();
    }
}

LNJXC_DB_SUITE(FormsTest);

}  // namespace
