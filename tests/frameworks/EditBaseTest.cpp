// The record buffer and the edit-dialog bases.
#include "TestCatalogues.h"
#include "FormHelpers.h"
#include "TestDb.h"

#include "data/Messages.h"
#include "frameworks/RecordBuffer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Fixture for the parameterised tests below, which LNJXC_DB_SUITE instantiates at the end. Each
// test starts with an operator logged in, and `notes` collects the notices that the dialogs raise.
class EditBaseTest : public DbTest {
protected:
    // The base SetUp has to run first so that dm() has a connection before loginOperator uses it.
    void SetUp() override {
        DbTest::SetUp();
        loginOperator(dm(), {});
    }
    // A dialog shown without a modal loop; results are read from it before it is freed.
    template <class Dialog = TestItemEdit>
    std::unique_ptr<Dialog> dialog(TOpenMode mode, TRecordId id = {}) {
        // The id defaults to an empty TRecordId, which is all that Add mode needs. The caller owns
        // the dialog through the returned unique_ptr, so result() and the editors can still be
        // read after the dialog closes.
        return showDialog<Dialog>(ctx(), mode, id);
    }
    // Types into a declared line editor as the operator would.
    static void type(TEditBase& d, const QString& column, const QString& text) {
        // editor<QLineEdit> gives null when the column has no line editor. Because ASSERT_NE sits
        // in a helper, it leaves only this helper, not the calling test, and the failure names the
        // column.
        auto* e = d.editor<QLineEdit>(column);
        ASSERT_NE(e, nullptr) << column.toStdString();
        e->setText(text);
        // setText() does not emit textEdited, so the signal is sent here by hand. This runs the
        // handlers that react to the operator's typing, such as the PY column following the name.
        emit e->textEdited(text);
    }
    // Reads what the editor shows rather than what the buffer holds, so the tests see the form's
    // own text.
    static QString shown(TEditBase& d, const QString& column) { return d.editor<QLineEdit>(column)->text(); }
    // Counts only the rows of the test kind, so rows of other kinds never change the counts
    // asserted here.
    int itemCount() { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode=?"), {kTestKind}).toInt(); }
    // `infos` keeps the notices in order and lastInfo() gives the latest. A test clears `infos`
    // when it wants only the notices from one step.
    ScriptedNotifier notes;
};

// The buffer builds its UPDATE from the columns whose value differs from the loaded one, and only
// from the columns of tBase itself.
TEST_P(EditBaseTest, BufferWritesOnlyTheChangedColumns) {
    const qint64 id = addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"), QStringLiteral("J"), 0, QStringLiteral("旧备注"));
    RecordBuffer buf(QStringLiteral("tBase"),
                     QStringLiteral("SELECT A.*, 'x' AS Joined FROM tBase A WHERE A.AutoID=?"));
    buf.open(dm(), TRecordId(id));
    buf.edit();
    // Editing with nothing changed yields an empty statement, so a save at this point would write
    // nothing.
    EXPECT_TRUE(buf.pendingStatement(dm()).isEmpty());
    buf.setValue(QStringLiteral("name"), QStringLiteral("甲"));  // the same value is no change
    EXPECT_TRUE(buf.modifiedColumns().isEmpty());
    buf.setValue(QStringLiteral("name"), QStringLiteral("甲乙"));
    buf.setValue(QStringLiteral("Joined"), QStringLiteral("y"));  // a joined column is never written
    // Only `name` is in SET, with the key in WHERE. The changed `Joined` and the unchanged memo
    // are left out, and that is what lets the other connection's memo survive the save below.
    EXPECT_EQ(buf.pendingStatement(dm()).toLower(), QStringLiteral("update tbase set name=? where autoid=?"));

    // Another workstation changes the remark meanwhile: saving the name keeps it.
    auto other = home->openSecondConnection(QStringLiteral("other"));
    // The memo is changed after the buffer loaded its copy. If the UPDATE set every column, the
    // buffered old memo would overwrite 新备注.
    other->exec(QStringLiteral("UPDATE tBase SET memo=? WHERE AutoID=?"), {QStringLiteral("新备注"), id});
    buf.save(dm());
    const RowSet r = dm().rows(QStringLiteral("SELECT name, memo FROM tBase WHERE AutoID=?"), {id});
    EXPECT_EQ(r.first().text(QStringLiteral("name")), QStringLiteral("甲乙"));
    EXPECT_EQ(r.first().text(QStringLiteral("memo")), QStringLiteral("新备注"));
    // A successful save leaves editing and returns the buffer to Browse.
    EXPECT_EQ(buf.state(), RecordBuffer::State::Browse);

    // A new row: only the columns given values, the key read back.
    RecordBuffer add(QStringLiteral("tBase"), QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"));
    // TRecordId::none() opens on no row at all, so the buffer is empty until append().
    add.open(dm(), TRecordId::none());
    EXPECT_TRUE(add.isEmpty());
    add.append();
    add.setValue(QStringLiteral("code"), QStringLiteral("N1"));
    add.setValue(QStringLiteral("ccode"), kTestKind);
    // The INSERT lists just the two columns that were set, in the order they were set. Every other
    // column is left to the database.
    EXPECT_EQ(add.pendingStatement(dm()).toLower(), QStringLiteral("insert into tbase (code, ccode) values (?, ?)"));
    add.save(dm());
    // After the save, key() holds the new row's AutoID, and the test expects it to be above that
    // of the row added first.
    EXPECT_GT(add.key().toLongLong(), id);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT code FROM tBase WHERE AutoID=?"), {add.key().toLongLong()}).toString(),
              QStringLiteral("N1"));
}

// The row being edited was deleted by another operator: the save changes
// nothing and says so, never "操作成功!".
TEST_P(EditBaseTest, SavingARowDeletedMeanwhileIsRefused) {
    // The buffer throws RowChangedError when its row was deleted meanwhile. The dialog turns the
    // same case into the ChangedByOther notice and a Cancel result.
    const qint64 id = addItem(dm(), QStringLiteral("G1"), QStringLiteral("甲"));
    auto other = home->openSecondConnection(QStringLiteral("other"));

    RecordBuffer buf(QStringLiteral("tBase"), QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"));
    buf.open(dm(), TRecordId(id));
    buf.edit();
    buf.setValue(QStringLiteral("name"), QStringLiteral("乙"));
    // exec returns the number of rows affected, and 1 confirms the row is gone before the save is
    // tried.
    ASSERT_EQ(other->exec(QStringLiteral("DELETE FROM tBase WHERE AutoID=?"), {id}), 1);
    EXPECT_THROW(buf.save(dm()), RowChangedError);
    // The buffer stays in editing after the refusal, so the operator's input is not lost.
    EXPECT_TRUE(buf.editing()) << "the edits are kept";

    // A fresh row is used for the dialog half, since the first one has already been deleted.
    const qint64 second = addItem(dm(), QStringLiteral("G2"), QStringLiteral("丙"));
    auto d = dialog(TOpenMode::Edit, TRecordId(second));
    d->editor<QPlainTextEdit>(QStringLiteral("memo"))->setPlainText(QStringLiteral("改"));
    ASSERT_EQ(other->exec(QStringLiteral("DELETE FROM tBase WHERE AutoID=?"), {second}), 1);
    d->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), text(Text::ChangedByOther));
    EXPECT_FALSE(notes.infos.contains(QStringLiteral("操作成功!")));
    // Cancel, because this dialog never saved anything.
    EXPECT_EQ(d->result(), toInt(TModalResult::Cancel));
    // Both rows were deleted and the refused saves inserted neither of them back, so the count is
    // zero.
    EXPECT_EQ(itemCount(), 0) << "nothing was written back";
}

// Each declared field must get an editor named edt_<column> that findChild can reach, plus a label
// that carries the declared text and has that editor as its buddy.
TEST_P(EditBaseTest, TheBuilderLaysOutTheDeclaredFields) {
    auto d = dialog(TOpenMode::Add);
    EXPECT_EQ(d->PageControl1->tabText(0), QStringLiteral("测试目录"));
    for (const EditField& f : TestItemEdit::definition().fields) {
        QWidget* editor = d->editorOf(f.column);
        ASSERT_NE(editor, nullptr) << f.column.toStdString();
        EXPECT_EQ(editor->objectName(), QStringLiteral("edt_") + f.column);
        EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("edt_") + f.column), editor);
        ASSERT_NE(d->labelOf(f.column), nullptr);
        EXPECT_EQ(d->labelOf(f.column)->text(), f.label);
        EXPECT_EQ(d->labelOf(f.column)->buddy(), editor) << "Alt+letter and a click on the label reach the editor";
    }
    // editor<T> is asked here with the widget type each field should produce: a multi-line editor
    // for memo and a check box for stop.
    EXPECT_NE(d->editor<QPlainTextEdit>(QStringLiteral("memo")), nullptr);
    EXPECT_NE(d->editor<QCheckBox>(QStringLiteral("stop")), nullptr);
    d->close();
}

TEST_P(EditBaseTest, AddContinueThenExitAnswersOne) {
    addItem(dm(), QStringLiteral("N1"), QStringLiteral("旧"));
    auto d = dialog(TOpenMode::Add);
    // N1 is the last code added, so the proposal is N2. After the Continue save below it becomes
    // N3.
    EXPECT_EQ(shown(*d, QStringLiteral("code")), QStringLiteral("N2")) << "the code after that of the row added last";
    type(*d, QStringLiteral("name"), QStringLiteral("第一"));
    // The initials of 第一 give DY, filled in from the hand-emitted textEdited.
    EXPECT_EQ(shown(*d, QStringLiteral("py")), QStringLiteral("DY")) << "PY follows the name";
    type(*d, QStringLiteral("sfbz"), QStringLiteral("12.5"));
    d->btn_Continue->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("操作成功!"));
    // SavedOnce records that this dialog has saved at least once, and that is what makes the later
    // Exit answer Ok.
    EXPECT_TRUE(d->SavedOnce);
    EXPECT_EQ(shown(*d, QStringLiteral("code")), QStringLiteral("N3")) << "a new row was started";
    EXPECT_TRUE(shown(*d, QStringLiteral("name")).isEmpty());
    // The started N3 row was never saved, so the two rows in the table are N1 and N2.
    d->btn_Exit->click();
    EXPECT_EQ(d->result(), toInt(TModalResult::Ok));
    EXPECT_EQ(itemCount(), 2) << "the unsaved second row is dropped";
    const RowSet r = dm().rows(QStringLiteral("SELECT * FROM tBase WHERE ccode=? AND code='N2'"), {kTestKind});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().text(QStringLiteral("name")), QStringLiteral("第一"));
    EXPECT_EQ(r.first().text(QStringLiteral("py")), QStringLiteral("DY"));
    // `stop` was never touched; its 0 comes from the definition's default.
    EXPECT_EQ(r.first().integer(QStringLiteral("stop")), 0) << "declared default";
    // Compared as a Decimal, so 12.5 must come back exactly.
    EXPECT_EQ(r.first().decimal(QStringLiteral("sfbz")), Decimal::fromString(QStringLiteral("12.5")));
}

TEST_P(EditBaseTest, ModesAndResults) {
    const qint64 id = addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    {  // add and leave at once: Cancel, nothing written
        auto d = dialog(TOpenMode::Add);
        // Closing without any save gives Cancel and writes nothing.
        d->close();
        EXPECT_EQ(d->result(), toInt(TModalResult::Cancel));
        EXPECT_EQ(itemCount(), 1);
    }
    {  // edit and save: Ok; "保存并添加" cannot be pressed; the code stays as saved
        auto d = dialog(TOpenMode::Edit, TRecordId(id));
        // In Edit mode the Continue button is disabled and the code editor is read-only, while the
        // name stays editable.
        EXPECT_FALSE(d->btn_Continue->isEnabled());
        EXPECT_EQ(shown(*d, QStringLiteral("name")), QStringLiteral("甲"));
        EXPECT_TRUE(d->editor<QLineEdit>(QStringLiteral("code"))->isReadOnly());
        EXPECT_FALSE(d->editor<QLineEdit>(QStringLiteral("name"))->isReadOnly());
        d->editor<QPlainTextEdit>(QStringLiteral("memo"))->setPlainText(QStringLiteral("改"));
        d->btn_Save->click();
        EXPECT_EQ(d->result(), toInt(TModalResult::Ok));
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT memo FROM tBase WHERE AutoID=?"), {id}).toString(), QStringLiteral("改"));
    }
    {  // view: nothing can be saved, editors read-only
        auto d = dialog(TOpenMode::View, TRecordId(id));
        // In View mode, Save and Continue are both disabled.
        EXPECT_FALSE(d->btn_Save->isEnabled());
        EXPECT_FALSE(d->btn_Continue->isEnabled());
        EXPECT_TRUE(d->editor<QLineEdit>(QStringLiteral("name"))->isReadOnly());
        // A QCheckBox has no read-only state, so View mode shows itself here as a disabled check
        // box.
        EXPECT_FALSE(d->editor<QCheckBox>(QStringLiteral("stop"))->isEnabled());
        d->btn_Exit->click();
        // Exit after a dialog that never saved also gives Cancel.
        EXPECT_EQ(d->result(), toInt(TModalResult::Cancel));
    }
}

// Each refused save must show its own notice, keep the dialog open, and, where a focused editor is
// given, move the focus to that editor.
TEST_P(EditBaseTest, DeclaredChecksKeepTheDialogOpen) {
    const qint64 a = addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    addItem(dm(), QStringLiteral("B1"), QStringLiteral("乙"));
    struct Case {
        const char* name;
        TOpenMode mode;
        const char* code;
        const char16_t* itemName;
        const char16_t* refusal;
        const char* focused;  // the editor that takes the focus, nullptr: not checked
    };
    // The cases run in order. An empty code is refused. A name of one space counts as empty. B1 in
    // Add mode collides with an existing row. B1 while editing A1 is another row's code and gets a
    // different message.
    const Case cases[] = {
        {"required code", TOpenMode::Add, "", u"丙", u"对不起,编码不能为空!", "edt_code"},
        {"required name", TOpenMode::Add, "C1", u" ", u"对不起,名称不能为空!", "edt_name"},
        {"code already there", TOpenMode::Add, "B1", u"丙", u"对不起,该编码已存在!", nullptr},
        {"code of another row", TOpenMode::Edit, "B1", u"甲", u"对不起,该编码和已有编码重复!", nullptr},
    };
    for (const Case& c : cases) {
        // Add cases pass an empty id; Edit cases open row A1.
        auto d = dialog(c.mode, c.mode == TOpenMode::Edit ? TRecordId(a) : TRecordId());
        d->setField(QStringLiteral("code"), QString::fromLatin1(c.code));
        d->setField(QStringLiteral("name"), QString::fromUtf16(c.itemName));
        // Clearing first means the check below cannot pass on a notice left over from an earlier
        // case.
        notes.infos.clear();
        d->btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QString::fromUtf16(c.refusal)) << c.name;
        // A refused save must not close the dialog.
        EXPECT_TRUE(d->isVisible()) << c.name;
        if (c.focused) {
            EXPECT_EQ(d->focusWidget() ? d->focusWidget()->objectName() : QString(), QString::fromLatin1(c.focused)) << c.name;
        }
        d->close();
    }
    // No case wrote anything: there are still two rows, and A1 keeps its code.
    EXPECT_EQ(itemCount(), 2);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT code FROM tBase WHERE AutoID=?"), {a}).toString(), QStringLiteral("A1"));
    // The row's own code is no repetition.
    auto d = dialog(TOpenMode::Edit, TRecordId(a));
    // Only the name changes. The code stays A1, which matches the row's own code and is accepted.
    d->setField(QStringLiteral("name"), QStringLiteral("甲乙"));
    d->btn_Save->click();
    EXPECT_EQ(d->result(), toInt(TModalResult::Ok));
}

TEST_P(EditBaseTest, ADialogWhoseLoadFailedCannotSave) {
    // The load fails on a missing row, and the dialog reports that with a notice instead of
    // opening filled in.
    auto d = dialog(TOpenMode::Edit, TRecordId(987654));  // the row is gone
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,读取数据表失败!"));
    EXPECT_FALSE(d->btn_Save->isEnabled());
    // A disabled QPushButton ignores click(), so the handler is called directly to show that it
    // writes nothing even when reached.
    d->btn_ContinueClick(false);
    // The only notice is the one from the failed load.
    EXPECT_EQ(notes.infos.size(), 1) << "no success notice";
    EXPECT_EQ(itemCount(), 0);
    d->close();
    EXPECT_EQ(d->result(), toInt(TModalResult::Cancel));
}

// tEmployee.code is unique: a second row with the same code fails in the database.
class EmployeeEdit : public Tfm_BaseSingleEdit {
public:
    // The base takes the definition by reference. It is a function-local static, built once, so it
    // lives for the whole program.
    explicit EmployeeEdit(AppContext& ctx) : Tfm_BaseSingleEdit(ctx, definition()) {}
    static const EditDefinition& definition() {
        // The select joins the department name as DeptName, and the deptid field looks up through
        // fm_Dept and shows DeptName. Every new row starts with code E001, which makes a second
        // save in one dialog collide on the unique code.
        static const EditDefinition d{
            .table = QStringLiteral("tEmployee"),
            .select = QStringLiteral("A.*, B.name AS DeptName"),
            .joins = {{QStringLiteral("tDepartment"), QStringLiteral("B"), QStringLiteral("A.deptid=B.AutoID")}},
            .fields = {{.column = QStringLiteral("code"), .label = QStringLiteral("员工编号：")},
                       {.column = QStringLiteral("deptid"), .label = QStringLiteral("所在部门："), .kind = FieldKind::Lookup,
                        .catalogue = QStringLiteral("fm_Dept"), .nameColumn = QStringLiteral("DeptName")}},
            .defaults = {{QStringLiteral("code"), QStringLiteral("E001")}},
        };
        return d;
    }
};

TEST_P(EditBaseTest, SaveFailureClosesWithCancelOrOkAfterAnEarlierSave) {
    // E000 is there beforehand, so the final count of 2 means E000 plus a single E001.
    dm().exec(QStringLiteral("INSERT INTO tEmployee (code, name) VALUES ('E000', 'x')"));
    {
        auto d = dialog<EmployeeEdit>(TOpenMode::Add);
        // After the Continue save, the new row starts again at the default E001. Saving it breaks
        // the unique code in the database.
        d->btn_Continue->click();  // E001 saved
        d->btn_Save->click();      // E001 again: refused by the database
        // The failure notice starts with 写数据表失败, and the database's own text follows after the \r.
        EXPECT_TRUE(notes.lastInfo().startsWith(QStringLiteral("写数据表失败,\r")));
        // The failed save still answers Ok, because this dialog already saved E001 once.
        EXPECT_EQ(d->result(), toInt(TModalResult::Ok));
    }
    {
        auto d = dialog<EmployeeEdit>(TOpenMode::Add);
        // A fresh dialog collides on its very first save, so it answers Cancel.
        d->btn_Save->click();
        EXPECT_EQ(d->result(), toInt(TModalResult::Cancel));
    }
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tEmployee")).toInt(), 2);
}

TEST_P(EditBaseTest, TreeDialogNumbersTheNodeUnderItsParent) {
    struct Case {
        TAddKind kind;
        bool underTop;  // the parent is the top-level row 001
        const char* caption;
        const char* id;
    };
    // The cases build on each other. A sibling with no parent becomes top-level 001. A child of
    // 001 becomes 001001. A sibling given parent 001 becomes 001002, because 001001 is already
    // taken.
    const Case cases[] = {
        {TAddKind::Sibling, false, "添加同级", "001"},
        {TAddKind::Child, true, "添加下级", "001001"},
        {TAddKind::Sibling, true, "添加同级", "001002"},
    };
    // Holds the AutoID of row 001 once the first case has saved it; it is 0 until then.
    qint64 top = 0;
    for (const Case& c : cases) {
        auto d = std::make_unique<TestDeptEdit>(ctx());
        // Turning off delete-on-close keeps the unique_ptr as the only owner, so result() can
        // still be read after Save closes the dialog.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        // All three fields are set before show(), because the test expects the title and the code
        // to match them straight after show().
        d->OpenMode = TOpenMode::Add;
        d->AddKind = c.kind;
        d->ParentID = c.underTop ? TRecordId(top) : TRecordId();
        d->show();
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(shown(*d, QStringLiteral("code")), QString::fromLatin1(c.id)) << "the code starts as the id";
        type(*d, QStringLiteral("name"), QStringLiteral("部门") + QString::fromLatin1(c.id));
        d->btn_Save->click();
        ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
        const RowSet r = dm().rows(QStringLiteral("SELECT AutoID, pid FROM tDepartment WHERE id=?"), {QString::fromLatin1(c.id)});
        ASSERT_EQ(r.size(), 1) << c.id;
        // A top-level row gets pid 0; the others point at 001's AutoID.
        EXPECT_EQ(r.first().id(QStringLiteral("pid")), c.underTop ? top : 0) << c.id;
        // Only the first case, which creates 001, sets `top`.
        if (!top) top = r.first().id(QStringLiteral("AutoID"));
    }
}

TEST_P(EditBaseTest, LookupBoxWritesTheChosenIdNotTheJoinedName) {
    const qint64 dept = addDept(dm(), QStringLiteral("001"), QStringLiteral("维修部"), 0);
    const qint64 other = addDept(dm(), QStringLiteral("002"), QStringLiteral("销售部"), 0);
    // insert() returns the new row's key.
    const qint64 emp = dm().insert(QStringLiteral("INSERT INTO tEmployee (code, name, deptid) VALUES ('E1', '张三', ?)"), {dept});
    auto d = dialog<EmployeeEdit>(TOpenMode::Edit, TRecordId(emp));
    // The lookup box is found under the display column DeptName, not under deptid.
    auto* box = d->editor<TLookupEdit>(QStringLiteral("DeptName"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("edt_DeptName"));
    EXPECT_EQ(box->text(), QStringLiteral("维修部"));
    box->setText(QStringLiteral("销售"));
    // The test expects the partial text 销售 to resolve to 销售部, and the chosen id to land in deptid.
    EXPECT_EQ(box->lookup(), TModalResult::Ok);
    EXPECT_EQ(d->field(QStringLiteral("deptid")).toLongLong(), other);
    // Only deptid is written. DeptName comes from the join and never appears in the UPDATE.
    EXPECT_EQ(d->dst_List()->pendingStatement(dm()).toLower(), QStringLiteral("update temployee set deptid=? where autoid=?"));
    d->btn_Save->click();
    EXPECT_EQ(d->result(), toInt(TModalResult::Ok));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT deptid FROM tEmployee WHERE AutoID=?"), {emp}).toLongLong(), other);

    auto view = dialog<EmployeeEdit>(TOpenMode::View, TRecordId(emp));
    EXPECT_TRUE(view->editor<TLookupEdit>(QStringLiteral("DeptName"))->isReadOnly());
    // Reopening re-reads the name through the join, so the view shows the newly chosen department.
    EXPECT_EQ(view->editor<TLookupEdit>(QStringLiteral("DeptName"))->text(), QStringLiteral("销售部"));
}

LNJXC_DB_SUITE(EditBaseTest);

}  // namespace
