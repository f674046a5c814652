// The record buffer and the edit-dialog bases.
#include "TestCatalogues.h"
#include "TestDb.h"

#include "app/Messages.h"
#include "frameworks/RecordBuffer.h"

#include <QPointer>
#include <QPushButton>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class EditBaseTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginOperator(dm(), {});
    }
    // A dialog shown without a modal loop; results are read from it before it is freed.
    std::unique_ptr<TestItemEdit> dialog(int mode, const QString& id) {
        auto d = std::make_unique<TestItemEdit>();
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->OpenMode = mode;
        d->RecordID = id;
        d->show();
        return d;
    }
    int itemCount() { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode=?"), {kTestKind}).toInt(); }
    ScriptedNotifier notes;
};

TEST_P(EditBaseTest, BufferWritesOnlyTheChangedColumns) {
    const qint64 id = addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"), QStringLiteral("J"), 0, QStringLiteral("旧备注"));
    RecordBuffer buf(QStringLiteral("tBase"),
                     QStringLiteral("SELECT A.*, 'x' AS Joined FROM tBase A WHERE A.AutoID=?"));
    buf.open(dm(), QString::number(id));
    buf.edit();
    EXPECT_TRUE(buf.pendingStatement(dm()).isEmpty());
    buf.setValue(QStringLiteral("name"), QStringLiteral("甲"));  // the same value is no change
    EXPECT_TRUE(buf.modifiedColumns().isEmpty());
    buf.setValue(QStringLiteral("name"), QStringLiteral("甲乙"));
    buf.setValue(QStringLiteral("Joined"), QStringLiteral("y"));  // a joined column is never written
    EXPECT_EQ(buf.pendingStatement(dm()).toLower(), QStringLiteral("update tbase set name=? where autoid=?"));

    // Another workstation changes the remark meanwhile: saving the name keeps it.
    auto other = home->openSecondConnection(QStringLiteral("other"));
    other->exec(QStringLiteral("UPDATE tBase SET memo=? WHERE AutoID=?"), {QStringLiteral("新备注"), id});
    buf.save(dm());
    const RowSet r = dm().rows(QStringLiteral("SELECT name, memo FROM tBase WHERE AutoID=?"), {id});
    EXPECT_EQ(r.first().text(QStringLiteral("name")), QStringLiteral("甲乙"));
    EXPECT_EQ(r.first().text(QStringLiteral("memo")), QStringLiteral("新备注"));
    EXPECT_EQ(buf.state(), RecordBuffer::State::Browse);

    // A new row: only the columns given values, the key read back.
    RecordBuffer add(QStringLiteral("tBase"), QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"));
    add.open(dm(), QStringLiteral("-1"));
    EXPECT_TRUE(add.isEmpty());
    add.append();
    add.setValue(QStringLiteral("code"), QStringLiteral("N1"));
    add.setValue(QStringLiteral("ccode"), kTestKind);
    EXPECT_EQ(add.pendingStatement(dm()).toLower(), QStringLiteral("insert into tbase (code, ccode) values (?, ?)"));
    add.save(dm());
    EXPECT_GT(add.key().toLongLong(), id);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT code FROM tBase WHERE AutoID=?"), {add.key().toLongLong()}).toString(),
              QStringLiteral("N1"));
}

// The row being edited was deleted by another operator: the save changes
// nothing and says so, never "操作成功!".
TEST_P(EditBaseTest, SavingARowDeletedMeanwhileIsRefused) {
    const qint64 id = addItem(dm(), QStringLiteral("G1"), QStringLiteral("甲"));
    auto other = home->openSecondConnection(QStringLiteral("other"));

    RecordBuffer buf(QStringLiteral("tBase"), QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"));
    buf.open(dm(), QString::number(id));
    buf.edit();
    buf.setValue(QStringLiteral("name"), QStringLiteral("乙"));
    ASSERT_EQ(other->exec(QStringLiteral("DELETE FROM tBase WHERE AutoID=?"), {id}), 1);
    EXPECT_THROW(buf.save(dm()), RowChangedError);
    EXPECT_TRUE(buf.editing()) << "the edits are kept";

    const qint64 second = addItem(dm(), QStringLiteral("G2"), QStringLiteral("丙"));
    auto d = dialog(2, QString::number(second));
    d->memo->setText(QStringLiteral("改"));
    emit d->memo->textEdited(d->memo->text());
    ASSERT_EQ(other->exec(QStringLiteral("DELETE FROM tBase WHERE AutoID=?"), {second}), 1);
    d->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), text(Text::ChangedByOther));
    EXPECT_FALSE(notes.infos.contains(QStringLiteral("操作成功!")));
    EXPECT_EQ(d->result(), 2);
    EXPECT_EQ(itemCount(), 0) << "nothing was written back";
}

TEST_P(EditBaseTest, AddContinueThenExitAnswersOne) {
    auto d = dialog(1, QStringLiteral("-1"));
    d->name->setText(QStringLiteral("第一"));
    emit d->name->textEdited(d->name->text());
    d->btn_Continue->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("操作成功!"));
    EXPECT_TRUE(d->SavedOnce);
    EXPECT_EQ(d->code->text(), QStringLiteral("N2")) << "a new row was started";
    EXPECT_TRUE(d->name->text().isEmpty());
    d->btn_Exit->click();
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(itemCount(), 1) << "the unsaved second row is dropped";
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT name FROM tBase WHERE ccode=?"), {kTestKind}).toString(), QStringLiteral("第一"));
}

TEST_P(EditBaseTest, ModesAndResults) {
    const qint64 id = addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    {  // add and leave at once: 2, nothing written
        auto d = dialog(1, QStringLiteral("-1"));
        d->close();
        EXPECT_EQ(d->result(), 2);
        EXPECT_EQ(itemCount(), 1);
    }
    {  // edit and save: 1; "保存并添加" cannot be pressed
        auto d = dialog(2, QString::number(id));
        EXPECT_FALSE(d->btn_Continue->isEnabled());
        EXPECT_EQ(d->name->text(), QStringLiteral("甲"));
        d->memo->setText(QStringLiteral("改"));
        emit d->memo->textEdited(d->memo->text());
        d->btn_Save->click();
        EXPECT_EQ(d->result(), 1);
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT memo FROM tBase WHERE AutoID=?"), {id}).toString(), QStringLiteral("改"));
    }
    {  // view: nothing can be saved, editors read-only
        auto d = dialog(0, QString::number(id));
        EXPECT_FALSE(d->btn_Save->isEnabled());
        EXPECT_FALSE(d->btn_Continue->isEnabled());
        EXPECT_TRUE(d->name->isReadOnly());
        EXPECT_FALSE(d->stop->isEnabled());
        d->btn_Exit->click();
        EXPECT_EQ(d->result(), 2);
    }
    {  // a check of the descendant keeps the dialog open
        auto d = dialog(1, QStringLiteral("-1"));
        d->code->setText(QString());
        emit d->code->textEdited(QString());
        notes.infos.clear();
        d->btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,编码不能为空!"));
        EXPECT_TRUE(d->isVisible());
        d->close();
    }
}

TEST_P(EditBaseTest, ADialogWhoseLoadFailedCannotSave) {
    auto d = dialog(2, QStringLiteral("987654"));  // the row is gone
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,读取数据表失败!"));
    EXPECT_FALSE(d->btn_Save->isEnabled());
    d->btn_ContinueClick(false);
    EXPECT_EQ(notes.infos.size(), 1) << "no success notice";
    EXPECT_EQ(itemCount(), 0);
    d->close();
    EXPECT_EQ(d->result(), 2);
}

TEST_P(EditBaseTest, SaveFailureClosesWithTwoOrOneAfterAnEarlierSave) {
    // tEmployee.code is unique: a second row with the same code fails.
    class EmployeeEdit : public Tfm_BaseSingleEdit {
    public:
        EmployeeEdit() {
            setAttribute(Qt::WA_DeleteOnClose, false);
            setRecordSource(QStringLiteral("tEmployee"), QStringLiteral("SELECT * FROM tEmployee WHERE AutoID=?"));
        }
        void NewRecord() override { setField(QStringLiteral("code"), QStringLiteral("E001")); }
    };
    dm().exec(QStringLiteral("INSERT INTO tEmployee (code, name) VALUES ('E000', 'x')"));
    {
        EmployeeEdit d;
        d.OpenMode = 1;
        d.show();
        d.btn_Continue->click();  // E001 saved
        d.btn_Save->click();      // E001 again: refused by the database
        EXPECT_TRUE(notes.lastInfo().startsWith(QStringLiteral("写数据表失败,\r")));
        EXPECT_EQ(d.result(), 1);
    }
    {
        EmployeeEdit d;
        d.OpenMode = 1;
        d.show();
        d.btn_Save->click();
        EXPECT_EQ(d.result(), 2);
    }
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tEmployee")).toInt(), 2);
}

TEST_P(EditBaseTest, TreeDialogCaptionTellsSiblingFromChild) {
    for (int kind : {1, 2}) {
        Tfm_BaseTreeListEdit d;
        d.setAttribute(Qt::WA_DeleteOnClose, false);
        d.setRecordSource(QStringLiteral("tDepartment"), QStringLiteral("SELECT * FROM tDepartment WHERE AutoID=?"));
        d.OpenMode = 1;
        d.AddKind = kind;
        d.show();
        EXPECT_EQ(d.windowTitle(), kind == 1 ? QStringLiteral("添加同级") : QStringLiteral("添加下级"));
        d.close();
    }
}

TEST_P(EditBaseTest, LookupBoxWritesTheChosenIdNotTheJoinedName) {
    const qint64 dept = addDept(dm(), QStringLiteral("001"), QStringLiteral("维修部"), 0);
    const qint64 other = addDept(dm(), QStringLiteral("002"), QStringLiteral("销售部"), 0);
    const qint64 emp = dm().insert(QStringLiteral("INSERT INTO tEmployee (code, name, deptid) VALUES ('E1', '张三', ?)"), {dept});
    class EmployeeEdit : public Tfm_BaseSingleEdit {
    public:
        EmployeeEdit() {
            setAttribute(Qt::WA_DeleteOnClose, false);
            setRecordSource(QStringLiteral("tEmployee"),
                            QStringLiteral("SELECT A.*, B.name AS DeptName FROM tEmployee A LEFT JOIN tDepartment B "
                                           "ON A.deptid=B.AutoID WHERE A.AutoID=?"));
            box = new TLookupEdit(pnl_Edit);
            box->setCatalogue(QStringLiteral("fm_Dept"));
            bindLookup(box, QStringLiteral("deptid"), QStringLiteral("DeptName"));
        }
        TLookupEdit* box;
    };
    EmployeeEdit d;
    d.OpenMode = 2;
    d.RecordID = QString::number(emp);
    d.show();
    EXPECT_EQ(d.box->text(), QStringLiteral("维修部"));
    d.box->setText(QStringLiteral("销售"));
    EXPECT_EQ(d.box->lookup(), 1);
    EXPECT_EQ(d.field(QStringLiteral("deptid")).toLongLong(), other);
    EXPECT_EQ(d.dst_List()->pendingStatement(dm()).toLower(), QStringLiteral("update temployee set deptid=? where autoid=?"));
    d.btn_Save->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT deptid FROM tEmployee WHERE AutoID=?"), {emp}).toLongLong(), other);

    EmployeeEdit view;
    view.OpenMode = 0;
    view.RecordID = QString::number(emp);
    view.show();
    EXPECT_TRUE(view.box->isReadOnly());
    EXPECT_EQ(view.box->text(), QStringLiteral("销售部"));
}

LNJXC_DB_SUITE(EditBaseTest);

}  // namespace
