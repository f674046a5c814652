// The list bases through a flat and a tree test catalogue.
#include "TestCatalogues.h"
#include "TestDb.h"

#include "data/Config.h"
#include "shell/Connection.h"
#include "data/DataChanges.h"
#include "data/Messages.h"
#include "frameworks/Shell.h"
#include "frameworks/GridModel.h"
#include "frameworks/ListPrinting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// A test catalogue whose editor and delete guard are scripted and whose loads
// are counted.
template <class List>
class Probe : public List {
public:
    using List::List;
    // Counts each load before delegating, so a test can read `loads` before and after an action
    // and tell whether the action reloaded the list.
    void LoadList() override {
        ++loads;
        List::LoadList();
    }
    // Records each editor request as "mode:id", with "new" when the id is none; a tree list also
    // appends its AddKind. For example, an edit of record 7 is logged as "2:7", and a tree add
    // through the second bar item is logged as "1:new:1". The callback's result becomes
    // EditorResult.
    void OpenEditor(TOpenMode mode, TRecordId id) override {
        editorCalls << QStringLiteral("%1:%2").arg(int(mode)).arg(id.isNone() ? QStringLiteral("new") : id.toString());
        if (this->traits().tree) editorCalls.last() += QStringLiteral(":%1").arg(int(this->AddKind));
        // With no scripted editor the result is Cancel, and the Cancel case in
        // ReloadsAndReturnsToTheRowAfterAnEdit shows that this leaves the list unreloaded.
        this->EditorResult = editor ? editor(mode, id) : TModalResult::Cancel;
    }
    // A scripted refusal replaces the base check; setting `refuse` back to nullptr restores the
    // base behaviour.
    bool RefuseDelete() override { return refuse ? refuse() : List::RefuseDelete(); }

    // Scripted editor outcome per call. It is left empty when a test expects the editor not to be
    // reached.
    std::function<TModalResult(TOpenMode, TRecordId)> editor;
    // Returning true makes the delete stop before any question is asked, as
    // DeletesTheSelectedRowsAfterOneQuestion checks.
    std::function<bool()> refuse;
    // Kept in call order, so tests can compare the whole list or just its last entry.
    QStringList editorCalls;
    // Starts at zero on each instance. After the first show it is 1, which
    // ShowStopAndLayoutAreKeptPerInstanceName asserts.
    int loads = 0;
};
using ItemList = Probe<TestItemList>;
using DeptList = Probe<TestDeptList>;

// Each test starts on a fresh database fixture, and SetUp logs in an operator with every right in
// the two groups these catalogues use.
class ListBaseTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Tests that need refusals log in again with no rights. Tests that need a single right
        // insert one TRUAUTH row on top of the empty set.
        loginOperator(dm(), allRights(QStringLiteral("0204")) + allRights(QStringLiteral("0202")));
    }
    // A shown list under an instance name.
    template <class Form>
    std::unique_ptr<Form> open(const QString& instance, TSelectMode selectMode = TSelectMode::List) {
        // The object name is set before show because the show-stop setting and the grid layout
        // checked below are stored and restored by that instance name.
        auto f = std::make_unique<Form>(ctx());
        f->setObjectName(instance);
        f->SelectMode = selectMode;
        f->show();
        return f;
    }
    // Counts straight from the table, not the grid, so it shows what really reached the database
    // even when the grid was not reloaded.
    int itemCount() { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode=?"), {kTestKind}).toInt(); }
    // `answers` scripts the replies to confirmation questions in order, while `questions` and
    // `infos` record what the forms showed.
    ScriptedNotifier notes;
};

// Shows that settings are stored per instance name, so a child list and a picker of the same
// catalogue keep separate stored states.
TEST_P(ListBaseTest, ShowStopAndLayoutAreKeptPerInstanceName) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    {
        // Each inner scope destroys its form on exit, so the close-time saves have happened before
        // the Config and file checks below.
        auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
        list->chk_ShowStop->setChecked(true);
        // A width change sets LayoutChanged, which is what makes a flat list write its layout file
        // at close.
        list->flatGrid()->table()->horizontalHeader()->resizeSection(1, 222);  // the operator widens a column
        EXPECT_TRUE(list->LayoutChanged);
        list->close();
    }
    {
        // A picker hides the show-stop check box but still saves its own layout under "fm_X".
        auto picker = open<ItemList>(QStringLiteral("fm_X"), TSelectMode::Picker);
        EXPECT_FALSE(picker->chk_ShowStop->isVisibleTo(picker.get()));
        picker->flatGrid()->table()->horizontalHeader()->setSectionHidden(2, true);  // header menu hides a column
        picker->done(2);
    }
    EXPECT_TRUE(Config::showStop(QStringLiteral("fm_Xchild")));
    EXPECT_FALSE(Config::showStop(QStringLiteral("fm_X")));
    // The layout file name is the instance name followed by "gd_List", so "fm_Xchild" and "fm_X"
    // get separate files.
    EXPECT_TRUE(QFile::exists(home->path(QStringLiteral("GridStorage/fm_Xchildgd_List"))));
    EXPECT_TRUE(QFile::exists(home->path(QStringLiteral("GridStorage/fm_Xgd_List"))));

    // Each instance restores its own layout.
    auto again = open<ItemList>(QStringLiteral("fm_Xchild"));
    EXPECT_EQ(again->flatGrid()->table()->horizontalHeader()->sectionSize(1), 222);
    EXPECT_FALSE(again->flatGrid()->table()->isColumnHidden(2));
    EXPECT_TRUE(again->chk_ShowStop->isChecked());
    // The stored check box is restored when the form opens, yet the list must still load only
    // once.
    EXPECT_EQ(again->loads, 1) << "restoring the check box must not load the list twice";
    auto picker = open<ItemList>(QStringLiteral("fm_X"), TSelectMode::Picker);
    EXPECT_TRUE(picker->flatGrid()->table()->isColumnHidden(2));
    // 160 is the picker's width for column 1: the 222 saved under the other name must not leak
    // into it.
    EXPECT_EQ(picker->flatGrid()->table()->horizontalHeader()->sectionSize(1), 160);
    picker->done(2);

    // A flat list whose columns were not touched writes nothing.
    again->close();
    // An instance that was opened and closed without touching its columns must leave no layout
    // file behind.
    auto plain = open<ItemList>(QStringLiteral("fm_Ychild"));
    plain->close();
    EXPECT_FALSE(QFile::exists(home->path(QStringLiteral("GridStorage/fm_Ychildgd_List"))));
    // A tree list saves at every close.
    auto tree = open<DeptList>(QStringLiteral("fm_Deptchild"));
    tree->close();
    // The tree's file uses the lower-case suffix "gd_list", and it is written even though nothing
    // was changed.
    EXPECT_TRUE(QFile::exists(home->path(QStringLiteral("GridStorage/fm_Deptchildgd_list"))));
}

// Only list-mode windows register with the shell; a picker never appears in the window list.
TEST_P(ListBaseTest, ChildWindowJoinsAndLeavesTheWindowList) {
    auto has = [](QWidget* w) {
        for (const auto& e : Shell::instance().windowEntries())
            if (e.window == w) return true;
        return false;
    };
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    EXPECT_TRUE(has(list.get()));
    auto picker = open<ItemList>(QStringLiteral("fm_X"), TSelectMode::Picker);
    EXPECT_FALSE(has(picker.get()));
    QWidget* raw = list.get();
    // Destroying the form must remove its entry. The raw pointer is only compared afterwards,
    // never dereferenced.
    list.reset();
    EXPECT_FALSE(has(raw));
}

TEST_P(ListBaseTest, DeletesTheSelectedRowsAfterOneQuestion) {
    std::vector<qint64> ids;
    for (int i = 1; i <= 5; ++i) ids.push_back(addItem(dm(), QStringLiteral("C%1").arg(i), QStringLiteral("项%1").arg(i)));
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    TGridBase* g = list->grid();
    ASSERT_EQ(g->rowCount(), 5);
    g->setCurrentRow(0);
    g->selectRow(2);
    g->selectRow(4);

    // Answering no to the one question must delete nothing and leave all five rows.
    notes.answers = {false};
    list->act_DelExecute();
    ASSERT_EQ(notes.questions.size(), 1);
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前选中的［3］条记录"));
    EXPECT_EQ(itemCount(), 5) << "No deletes nothing";

    notes.answers = {true};
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_EQ(itemCount(), 2);
    EXPECT_EQ(g->rowCount(), 2);
    // Multi-select stays on after the delete's reload.
    EXPECT_TRUE(g->multiSelect());
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE AutoID IN (?, ?)"), {ids[1], ids[3]}).toInt(), 2);

    // No selection: the focused row is deleted, the question counts one.
    g->itemView()->clearSelection();
    notes.answers = {true};
    list->act_DelExecute();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前选中的［1］条记录"));
    EXPECT_EQ(itemCount(), 1);

    // A refusing descendant stops before the question.
    const auto asked = notes.questions.size();
    // The refusal shows its own message and returns true; no confirmation question is added.
    list->refuse = [] {
        Notifier::info(nullptr, QStringLiteral("用着呢"));
        return true;
    };
    list->act_DelExecute();
    EXPECT_EQ(notes.questions.size(), asked);
    EXPECT_EQ(itemCount(), 1);

    // A failing statement is reported with the database's message; the rows stay.
    list->refuse = nullptr;
    // A missing table makes the statement fail. The failure message begins with a fixed prefix
    // followed by "\r" and the database's text, DeleteOK is false and the grid keeps its row.
    list->DeleteTableName = QStringLiteral("tNoSuchTable");
    notes.answers = {true};
    list->act_DelExecute();
    EXPECT_TRUE(notes.lastInfo().startsWith(QStringLiteral("删除记录失败,\r"))) << notes.lastInfo().toStdString();
    EXPECT_FALSE(list->DeleteOK);
    EXPECT_EQ(g->rowCount(), 1);
}

// A tree asks about the current record only, with no count, and deletes just the focused child
// node.
TEST_P(ListBaseTest, TreeDeletesTheCurrentNode) {
    const qint64 top = addDept(dm(), QStringLiteral("001"), QStringLiteral("总部"), 0);
    const qint64 child = addDept(dm(), QStringLiteral("001001"), QStringLiteral("财务部"), top);
    auto list = open<DeptList>(QStringLiteral("fm_Deptchild"));
    TGridBase* g = list->grid();
    ASSERT_EQ(g->rowCount(), 2);
    ASSERT_TRUE(g->setCurrentRow(g->findRow(QStringLiteral("AutoID"), QString::number(child))));
    notes.answers = {true};
    list->act_DelExecute();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前记录"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tDepartment")).toInt(), 1);
}

// Rows deleted by another operator after the list was read: nothing is deleted
// and the operator is told why, never "删除记录成功!".
TEST_P(ListBaseTest, DeletingRowsAnotherOperatorDeletedIsRefused) {
    // Both rows are selected, then a second connection deletes b behind the list's back. The grid
    // still shows two rows because that commit is not announced.
    const qint64 a = addItem(dm(), QStringLiteral("D1"), QStringLiteral("甲"));
    const qint64 b = addItem(dm(), QStringLiteral("D2"), QStringLiteral("乙"));
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    TGridBase* g = list->grid();
    ASSERT_EQ(g->rowCount(), 2);
    g->setCurrentRow(0);
    g->selectRow(0);
    g->selectRow(1);
    // Another workstation: its commit is not announced in this program.
    auto other = home->openSecondConnection(QStringLiteral("other"));
    QSqlQuery q(other->ado_Con());
    ASSERT_TRUE(q.prepare(QStringLiteral("DELETE FROM tBase WHERE AutoID=?")));
    q.addBindValue(b);
    ASSERT_TRUE(q.exec());
    ASSERT_EQ(g->rowCount(), 2);

    notes.answers = {true};
    // The delete of a and b is all or nothing: because b is already gone, a must survive and the
    // failure message ends with the ChangedByOther text.
    list->act_DelExecute();
    EXPECT_FALSE(list->DeleteOK);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录失败,\r") + text(Text::ChangedByOther));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE AutoID=?"), {a}).toInt(), 1)
        << "the remaining row is not deleted on its own";
}

// With no rights, each of the six actions must answer with the no-right message and must not reach
// the editor, ask a question or delete a row.
TEST_P(ListBaseTest, OperationsWithoutTheirRightAreRefused) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    loginOperator(dm(), {});
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    const std::vector<std::pair<const char*, void (TListBase::*)()>> ops = {
        {"add", &TListBase::act_AddExecute}, {"edit", &TListBase::act_EditExecute}, {"delete", &TListBase::act_DelExecute},
        {"view", &TListBase::act_ViewExecute}, {"print", &TListBase::btn_PrintClick}, {"design", &TListBase::btn_DesignClick}};
    for (const auto& [name, op] : ops) {
        // Infos are cleared before each action so that lastInfo belongs to that action alone.
        notes.infos.clear();
        (list.get()->*op)();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!")) << name;
    }
    EXPECT_TRUE(list->editorCalls.isEmpty());
    EXPECT_TRUE(notes.questions.isEmpty());
    EXPECT_EQ(itemCount(), 1);

    // The right to edit alone opens the editor for editing only.
    dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES ('T01', '020402', 2, 2)"));
    list->act_EditExecute();
    list->act_AddExecute();
    ASSERT_EQ(list->editorCalls.size(), 1);
    EXPECT_TRUE(list->editorCalls.first().startsWith(QStringLiteral("2:")));
}

// An opened but empty grid makes edit, view and delete answer with the no-data message before any
// editor or question.
TEST_P(ListBaseTest, EmptyListAnswersNoData) {
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    ASSERT_TRUE(list->grid()->isOpen());
    for (auto op : {&TListBase::act_EditExecute, &TListBase::act_ViewExecute, &TListBase::act_DelExecute}) {
        notes.infos.clear();
        (list.get()->*op)();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前无数据!"));
    }
    EXPECT_TRUE(list->editorCalls.isEmpty());
    EXPECT_TRUE(notes.questions.isEmpty());
}

// Current row 1 is record b. The scripted editor renames b and returns Ok, after which the
// reloaded grid must stand on b again with its new name.
TEST_P(ListBaseTest, ReloadsAndReturnsToTheRowAfterAnEdit) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    const qint64 b = addItem(dm(), QStringLiteral("B1"), QStringLiteral("乙"));
    addItem(dm(), QStringLiteral("C1"), QStringLiteral("丙"));
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    TGridBase* g = list->grid();
    g->setCurrentRow(1);
    list->editor = [this](TOpenMode, TRecordId id) {
        dm().exec(QStringLiteral("UPDATE tBase SET name=? WHERE AutoID=?"), {QStringLiteral("乙改"), id.value()});
        return TModalResult::Ok;
    };
    list->act_EditExecute();
    EXPECT_EQ(list->editorCalls.last(), QStringLiteral("2:%1").arg(b));
    ASSERT_TRUE(g->currentRecord().has_value());
    EXPECT_EQ(g->currentRecord()->text(QStringLiteral("name")), QStringLiteral("乙改")) << "reloaded, same row";

    // Result 2: nothing reloads.
    const int loads = list->loads;
    list->editor = [](TOpenMode, TRecordId) { return TModalResult::Cancel; };
    list->act_EditExecute();
    EXPECT_EQ(list->loads, loads);

    // An add with result 1 reloads and stands on the last row.
    list->editor = [this](TOpenMode, TRecordId) {
        addItem(dm(), QStringLiteral("Z9"), QStringLiteral("新"));
        return TModalResult::Ok;
    };
    list->act_AddExecute();
    EXPECT_EQ(list->editorCalls.last(), QStringLiteral("1:new"));
    EXPECT_EQ(g->currentRecord()->text(QStringLiteral("code")), QStringLiteral("Z9"));
}

// In a tree, the plain add action opens nothing. The two bar items open the add editor with
// AddKind 1 and 2, as the ":1" and ":2" suffixes show.
TEST_P(ListBaseTest, TreeAddsOnlyThroughItsTwoItems) {
    addDept(dm(), QStringLiteral("001"), QStringLiteral("总部"), 0);
    auto list = open<DeptList>(QStringLiteral("fm_Deptchild"));
    list->act_AddExecute();
    EXPECT_TRUE(list->editorCalls.isEmpty());
    list->dxBarButton2Click();
    list->dxBarButton3Click();
    EXPECT_EQ(list->editorCalls, (QStringList{QStringLiteral("1:new:1"), QStringLiteral("1:new:2")}));
}

// Search text is bound as a value. Quotes, LIKE wildcards, an injection attempt and emoji must
// neither raise an error nor change the table.
TEST_P(ListBaseTest, SearchTextIsBoundNotSpliced) {
    addItem(dm(), QStringLiteral("S1"), QStringLiteral("O'Brien"));
    addItem(dm(), QStringLiteral("S2"), QStringLiteral("50%折扣"));
    addItem(dm(), QStringLiteral("S3"), QStringLiteral("a_b"));
    addItem(dm(), QStringLiteral("S4"), QStringLiteral("plain"), QStringLiteral("PLAIN"));
    addItem(dm(), QStringLiteral("S5"), QStringLiteral("手机😀壳"));
    addItem(dm(), QStringLiteral("S6"), QStringLiteral("x'y😀z"));
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    // `kind` is the cmb_Query index. `mustFind` is a code that has to be among the results, or
    // nullptr when none is required. `maxRows` is only an upper bound.
    struct Case {
        int kind;
        const char* typed;
        const char* mustFind;
        int maxRows;
    };
    // For example, "'" under kind 0 must find S1 and return at most 2 rows, since both "O'Brien"
    // and "x'y😀z" contain a quote.
    const Case cases[] = {
        {0, "'", "S1", 2},       {2, "O'B", "S1", 1},   {0, "50%", "S2", 4}, {0, "a_b", "S3", 4},
        {3, "pla", "S4", 1},     {1, "s4", "S4", 1},    {0, "'; DROP TABLE tBase; --", nullptr, 0},
        {2, "😀", "S5", 2},      {0, "'y😀", "S6", 1},  {0, "%'_😀", "S6", 1},
    };
    for (const Case& c : cases) {
        notes.infos.clear();
        list->cmb_Query->setCurrentIndex(c.kind);
        list->edt_Value->setText(QString::fromUtf8(c.typed));
        // The load is run directly so that each case's text and kind are read before the grid is
        // checked.
        list->LoadList();
        EXPECT_TRUE(notes.infos.isEmpty()) << c.typed << ": " << notes.lastInfo().toStdString();
        ASSERT_TRUE(list->grid()->isOpen()) << c.typed;
        EXPECT_LE(list->grid()->rowCount(), c.maxRows) << c.typed;
        if (c.mustFind) {
            EXPECT_GE(list->grid()->findRow(QStringLiteral("code"), QString::fromLatin1(c.mustFind)), 0) << c.typed;
        }
        // The typed text is a bound value, never part of the statement.
        const QString sql = list->definition().sql(dm().dialect(), list->CurrentWhere);
        // The built statement must not contain the typed text. Instead, the bound values must hold
        // it wrapped as "%text%".
        EXPECT_FALSE(sql.contains(QString::fromUtf8(c.typed))) << sql.toStdString();
        EXPECT_TRUE(list->CurrentWhere.values().contains(QVariant(QLatin1Char('%') + QString::fromUtf8(c.typed) + QLatin1Char('%'))));
    }
    // Six rows still exist after the "DROP TABLE" case, proving the text was never run.
    EXPECT_EQ(itemCount(), 6);
}

// Another form's save leaves the list alone: the operator's rows and their
// selection stay until the list reloads itself (its own writes, 查 询, 刷新).
TEST_P(ListBaseTest, AnotherFormsCommitLeavesTheListAndItsSelection) {
    // Commits from elsewhere, on this program's connection or a second one, trigger no reload. The
    // operator's two selected rows stay selected.
    const qint64 a = addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    const qint64 b = addItem(dm(), QStringLiteral("A2"), QStringLiteral("乙"));
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    TGridBase* g = list->grid();
    ASSERT_EQ(g->rowCount(), 2);
    g->setCurrentRow(g->findRow(QStringLiteral("AutoID"), QString::number(a)));
    g->selectRow(0);
    g->selectRow(1);
    ASSERT_EQ(g->selectedRows().size(), 2u);
    const int loads = list->loads;

    // Another window saves on this program's connection and on a second one.
    addItem(dm(), QStringLiteral("0B"), QStringLiteral("丙"));
    auto other = home->openSecondConnection(QStringLiteral("other"));
    other->exec(QStringLiteral("UPDATE tBase SET memo='改' WHERE AutoID=?"), {b});
    // Posted events are flushed first so that any change notification would already have reached
    // the list.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->loads, loads) << "no reload the operator did not ask for";
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->selectedRows().size(), 2u) << "the selection stays";

    // The list's own delete reloads once.
    g->setCurrentRow(g->findRow(QStringLiteral("code"), QStringLiteral("A2")));
    // The selection is cleared first so that only A2 is deleted.
    list->flatGrid()->table()->clearSelection();
    g->selectRow(g->findRow(QStringLiteral("code"), QStringLiteral("A2")));
    notes.answers = {true};
    list->act_DelExecute();
    QCoreApplication::processEvents();
    // The list's own delete reloads exactly once. That reload also picks up 0B, inserted earlier
    // without a reload, so the rows are A1 and 0B.
    EXPECT_EQ(list->loads, loads + 1);
    EXPECT_EQ(g->rowCount(), 2) << "A1 and the new 0B";
}

// A list works only on its context's database: the two contexts share session, notifier and shell
// but not the data module.
TEST_P(ListBaseTest, FormsWorkOnTheConnectionOfTheirContext) {
    // A second, separate database and a context on it.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("other.db"));
    QString error;
    ASSERT_TRUE(ConnectionService::createEmbedded(file, &error)) << error.toStdString();
    Tfm_DM otherDm(QStringLiteral("otherDatabase"));
    ConnectionTarget target;
    target.sqliteFile = file;
    ASSERT_TRUE(otherDm.open(target, &error)) << error.toStdString();
    AppContext other{otherDm, ctx().session, ctx().notifier, ctx().shell};
    // Different database keys are what keep change notices of one database from reloading lists on
    // the other.
    EXPECT_NE(otherDm.databaseKey(), dm().databaseKey());

    addItem(dm(), QStringLiteral("M1"), QStringLiteral("本库"));
    addItem(otherDm, QStringLiteral("O1"), QStringLiteral("他库"));
    auto mine = open<ItemList>(QStringLiteral("fm_Xchild"));
    // The constructor gets the other context directly, while `mine` uses the fixture's context.
    ItemList theirs(other);
    theirs.setObjectName(QStringLiteral("fm_Ychild"));
    theirs.show();
    ASSERT_EQ(theirs.grid()->rowCount(), 1);
    EXPECT_EQ(theirs.grid()->rows().at(0).text(QStringLiteral("code")), QStringLiteral("O1"));
    EXPECT_EQ(mine->grid()->rows().at(0).text(QStringLiteral("code")), QStringLiteral("M1"));

    // Deleting there changes that database only, and reloads only its own lists.
    // The rights are those held in the context's database: there only the delete.
    otherDm.exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES ('T01', '020403', 2, 2)"));
    const int mineLoads = mine->loads;
    notes.answers = {true};
    theirs.act_DelExecute();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(otherDm.scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode=?"), {kTestKind}).toInt(), 0);
    EXPECT_EQ(itemCount(), 1);
    // The delete in the other database must not move `mine`'s load counter.
    EXPECT_EQ(mine->loads, mineLoads) << "a commit to another database is not this list's change";
    notes.infos.clear();
    // Only the delete right was granted in the other database, so the add is refused there.
    theirs.act_AddExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
}

// The plain catalogue classes are used here, not the probes, so the real declared edit dialogs
// open.
TEST_P(ListBaseTest, AddsAndEditsThroughTheDeclaredDialog) {
    addItem(dm(), QStringLiteral("N1"), QStringLiteral("旧"));
    auto list = std::make_unique<TestItemList>(ctx());
    list->setObjectName(QStringLiteral("fm_Xchild"));
    list->show();
    // The dialog is modal: the operator's typing is scripted once it is up.
    auto operatorTypes = [](const QString& name) {
        QTimer::singleShot(0, [name] {
            auto* d = dynamic_cast<TestItemEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto* e = d->editor<QLineEdit>(QStringLiteral("name"));
            e->setText(name);
            // setText does not emit textEdited in Qt, so the signal is raised by hand to act as
            // the operator's keystrokes.
            emit e->textEdited(name);
            d->btn_Save->click();
        });
    };
    operatorTypes(QStringLiteral("新品"));
    list->act_AddExecute();
    EXPECT_EQ(list->EditorResult, TModalResult::Ok);
    ASSERT_TRUE(list->grid()->currentRecord().has_value());
    // After the save the list stands on the new row. Its code follows N1 as N2, and its py field
    // is derived by the dialog.
    EXPECT_EQ(list->grid()->currentRecord()->text(QStringLiteral("code")), QStringLiteral("N2")) << "on the new row";
    EXPECT_EQ(list->grid()->currentRecord()->text(QStringLiteral("py")), QStringLiteral("XP"));
    EXPECT_EQ(itemCount(), 2);

    operatorTypes(QStringLiteral("新品改"));
    list->act_EditExecute();
    EXPECT_EQ(list->grid()->currentRecord()->text(QStringLiteral("name")), QStringLiteral("新品改"));

    // A tree adds a child under the current node and a sibling beside it.
    auto tree = std::make_unique<TestDeptList>(ctx());
    tree->setObjectName(QStringLiteral("fm_Deptchild"));
    tree->show();
    // Queues the dialog input, runs the given bar item and returns the current node's id, or an
    // empty string when there is no current row.
    auto addNode = [&tree](void (TListBase::*item)(), const QString& name) {
        QTimer::singleShot(0, [name] {
            auto* d = dynamic_cast<TestDeptEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->setField(QStringLiteral("name"), name);
            d->btn_Save->click();
        });
        (tree.get()->*item)();
        const std::optional<Row> row = tree->grid()->currentRecord();
        return row ? row->text(QStringLiteral("id")) : QString();
    };
    // The empty tree gets top-level "001". Adding a child under it gives "001001", and adding a
    // sibling beside that gives "001002". That leaves two nodes whose pid is the top node's
    // AutoID.
    EXPECT_EQ(addNode(&TListBase::dxBarButton2Click, QStringLiteral("总部")), QStringLiteral("001")) << "an empty tree: top level";
    EXPECT_EQ(addNode(&TListBase::dxBarButton3Click, QStringLiteral("财务部")), QStringLiteral("001001"));
    EXPECT_EQ(addNode(&TListBase::dxBarButton2Click, QStringLiteral("销售部")), QStringLiteral("001002"));
    const qint64 top = dm().scalar(QStringLiteral("SELECT AutoID FROM tDepartment WHERE id='001'")).toLongLong();
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tDepartment WHERE pid=?"), {top}).toInt(), 2);
}

// Stopped rows are shown and drawn red only when the check box asks for them, and a picker never
// offers them.
TEST_P(ListBaseTest, PickerModeOffersOnlyActiveRowsAndChoosesByKey) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    addItem(dm(), QStringLiteral("B1"), QStringLiteral("停"), {}, 1);
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    list->chk_ShowStop->click();
    EXPECT_EQ(list->grid()->rowCount(), 2);
    // A stopped row is drawn red.
    auto* model = list->flatGrid()->model();
    // viewRow maps the found data row to its row in the view's model, so the colour check reads
    // the drawn row.
    const int stopped = model->viewRow(list->grid()->findRow(QStringLiteral("code"), QStringLiteral("B1")));
    EXPECT_EQ(model->data(model->index(stopped, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // With exactly two rows, the other row is 1 - stopped, and it has no foreground override.
    EXPECT_FALSE(model->data(model->index(1 - stopped, 1), Qt::ForegroundRole).isValid());
    // Typing in a normal list chooses nothing.
    QTest::keyClick(list->flatGrid()->table(), Qt::Key_A);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->act_Select->isVisible());

    // The stored show-stop setting for "fm_X" is true, yet the picker still shows one row and
    // writes the value back unchanged.
    Config::setShowStop(QStringLiteral("fm_X"), true);
    auto picker = open<ItemList>(QStringLiteral("fm_X"), TSelectMode::Picker);
    EXPECT_EQ(picker->grid()->rowCount(), 1) << "a picker never shows stopped rows";
    EXPECT_TRUE(picker->act_Select->isVisible());
    EXPECT_FALSE(picker->act_Edit->isVisible());
    EXPECT_FALSE(picker->act_Del->isVisible());
    EXPECT_FALSE(picker->grid()->multiSelect());
    // In a picker a typed key chooses the current row by key and ends with Ok, whereas the same
    // key in a normal list above left it open.
    QTest::keyClick(picker->flatGrid()->table(), Qt::Key_A);
    EXPECT_EQ(picker->pickResult(), TModalResult::Ok);
    EXPECT_TRUE(Config::showStop(QStringLiteral("fm_X"))) << "written back unchanged";
}

// Records what the print actions asked of the report subsystem.
class FakePrinting : public ListPrinting {
public:
    // The instance installs itself on construction and uninstalls on destruction. Forms opened
    // before it exists, or after it is gone, see no report subsystem.
    FakePrinting() { install(this); }
    ~FakePrinting() override { install(nullptr); }
    bool available() const override { return true; }
    // Captures what the preview would see: the multi-select state during the call, the row count,
    // the column fields in the order given and the filled report variables.
    void print(PrintableList& l) override {
        calls << QStringLiteral("print");
        // Casts printWindow to TListBase with static_cast, so this fake can only be used with
        // list-base windows.
        multiSelectDuringPreview = static_cast<TListBase*>(l.printWindow())->grid()->multiSelect();
        rows = l.printRows().size();
        for (const PrintColumn& c : l.printColumns()) columns << c.field;
        l.printFillVariables(vars);
    }
    void design(PrintableList&) override { calls << QStringLiteral("design"); }
    void download(PrintableList&) override { calls << QStringLiteral("download"); }
    int rows = 0;
    QStringList columns;
    QStringList calls;
    bool multiSelectDuringPreview = true;
    std::vector<ReportVariable> vars;
};

// Print is enabled only when a subsystem is installed when the form opens, while export and upload
// stay disabled even then.
TEST_P(ListBaseTest, PrintActionsCallTheReportHooks) {
    {
        auto without = open<ItemList>(QStringLiteral("fm_Xchild"));
        EXPECT_FALSE(without->act_Print->isEnabled()) << "no report subsystem: printing is off";
    }
    FakePrinting printing;
    auto list = open<ItemList>(QStringLiteral("fm_Xchild"));
    EXPECT_TRUE(list->act_Print->isEnabled());
    EXPECT_FALSE(list->act_Export->isEnabled());
    EXPECT_FALSE(list->act_Upload->isEnabled());
    // Printing an empty list gives the no-data message and makes no print call.
    list->btn_PrintClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前无数据!"));
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    list->LoadList();
    list->flatGrid()->table()->horizontalHeader()->setSectionHidden(2, true);
    // Column 1 is moved to the front, so the recorded fields start with "name" before "code".
    list->flatGrid()->table()->horizontalHeader()->moveSection(1, 0);
    list->act_Print->trigger();
    list->act_Design->trigger();
    // After logging in with no rights, download still runs because it needs none, while the second
    // print is refused. That leaves exactly three recorded calls.
    loginOperator(dm(), {});
    list->act_Download->trigger();  // download asks no right
    list->act_Print->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,您无该项操作权限!"));
    EXPECT_EQ(printing.calls, (QStringList{QStringLiteral("print"), QStringLiteral("design"), QStringLiteral("download")}));
    EXPECT_FALSE(printing.multiSelectDuringPreview);
    EXPECT_EQ(printing.rows, 1);
    EXPECT_EQ(printing.columns, (QStringList{QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("sfbz"),
                                             QStringLiteral("stop"), QStringLiteral("memo")}));
    EXPECT_TRUE(list->grid()->multiSelect());
    ASSERT_EQ(printing.vars.size(), 2u);
    EXPECT_EQ(printing.vars[1].value.toString(), QStringLiteral("测试员"));
}

LNJXC_DB_SUITE(ListBaseTest);

}  // namespace
