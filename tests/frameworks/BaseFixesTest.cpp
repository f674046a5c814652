// What the catalogues needed of the bases: typing is never undone under the
// operator, dates may stay empty, prices keep four places, a tree parent runs
// out of codes honestly, tick marks, columns the form shows and hides, a
// picker that stays single-select, a ShowStop setting that could not be written.
#include "TestCatalogues.h"
#include "FormHelpers.h"
#include "TestDb.h"

#include "data/Config.h"
#include "frameworks/FieldEditors.h"
#include "frameworks/GridModel.h"
#include "frameworks/ListPrinting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Keys as the operator types them, one character at a time, into the focused
// editor of the active window.
void typeKeys(QWidget* w, const QString& text) {
    // The window is activated before focusing so that hasFocus can report true; the check fails
    // the test early if the key events would reach an editor that is not focused.
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    EXPECT_TRUE(w->hasFocus()) << "the operator types where the focus is";
    for (const QChar c : text) {
        // Key_unknown carries no key code, so the editor can only react to the event's text. Each
        // QChar gets its own press and release, as a typist would produce them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Only a press is sent, and it carries no text, so the editor handles it as a command key such as
// Delete rather than as inserted text.
void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

// A goods row's prices (four places) and an employee's birthday (a date that may stay empty).
class PriceEdit : public Tfm_BaseSingleEdit {
public:
    explicit PriceEdit(AppContext& ctx) : Tfm_BaseSingleEdit(ctx, definition()) {}
    static const EditDefinition& definition() {
        // The function-local static is built once and outlives every dialog that refers to it. The
        // "#.####" format on zxjj is what limits the price to four decimal places in the test
        // below. The default code "P1" fills an added row.
        static const EditDefinition d{
            .table = QStringLiteral("tProduct"),
            .fields = {{.column = QStringLiteral("code"), .label = QStringLiteral("物品编码：")},
                       {.column = QStringLiteral("name"), .label = QStringLiteral("物品名称：")},
                       {.column = QStringLiteral("zxjj"), .label = QStringLiteral("最新进价："), .kind = FieldKind::Number,
                        .format = QStringLiteral("#.####")}},
            .defaults = {{QStringLiteral("code"), QStringLiteral("P1")}},
        };
        return d;
    }
};

class BirthdayEdit : public Tfm_BaseSingleEdit {
public:
    explicit BirthdayEdit(AppContext& ctx) : Tfm_BaseSingleEdit(ctx, definition()) {}
    static const EditDefinition& definition() {
        // There are no defaults here and the birthday is a Date field, so an added employee starts
        // with an empty date box.
        static const EditDefinition d{
            .table = QStringLiteral("tEmployee"),
            .fields = {{.column = QStringLiteral("code"), .label = QStringLiteral("员工编号：")},
                       {.column = QStringLiteral("name"), .label = QStringLiteral("员工姓名：")},
                       {.column = QStringLiteral("birthday"), .label = QStringLiteral("出生日期："), .kind = FieldKind::Date}},
        };
        return d;
    }
};

class BaseFixesTest : public DbTest {
protected:
    // DbTest::SetUp prepares the database first. Then an operator is logged in holding allRights
    // for both codes before any dialog or list is opened.
    void SetUp() override {
        DbTest::SetUp();
        loginOperator(dm(), allRights(QStringLiteral("0204")) + allRights(QStringLiteral("0202")));
    }
    template <class Dialog>
    std::unique_ptr<Dialog> dialog(TOpenMode mode, TRecordId id = {}) {
        // The id defaults to empty, which is what Add mode uses. Edit calls pass the row's AutoID.
        return showDialog<Dialog>(ctx(), mode, id);
    }
    // A fresh notifier exists for each test. The tests read its infos and lastInfo to see which
    // messages were raised.
    ScriptedNotifier notes;
};

TEST_P(BaseFixesTest, TypingKeepsItsSpacesAndTheCursorUntilSaved) {
    auto d = dialog<TestItemEdit>(TOpenMode::Add);
    typeKeys(d->editor<QLineEdit>(QStringLiteral("code")), QStringLiteral("T1"));
    auto* name = d->editor<QLineEdit>(QStringLiteral("name"));
    auto* py = d->editor<QLineEdit>(QStringLiteral("py"));
    // The trailing space must survive while typing, so the cursor stays at 4, just after it. The
    // py field is rebuilt from the name without that space.
    typeKeys(name, QStringLiteral("TCL "));
    EXPECT_EQ(name->text(), QStringLiteral("TCL ")) << "the space just typed stays";
    EXPECT_EQ(name->cursorPosition(), 4);
    EXPECT_EQ(py->text(), QStringLiteral("TCL")) << "PY follows the name";
    typeKeys(name, QStringLiteral("彩电 "));
    EXPECT_EQ(name->text(), QStringLiteral("TCL 彩电 "));
    EXPECT_EQ(py->text(), QStringLiteral("TCLCD"));
    // Typing in the middle keeps the cursor where the operator put it.
    name->setCursorPosition(3);
    typeKeys(name, QStringLiteral("X"));
    EXPECT_EQ(name->text(), QStringLiteral("TCLX 彩电 "));
    EXPECT_EQ(name->cursorPosition(), 4);

    d->btn_Save->click();
    // The last info message is streamed with the failure, so a refused save shows its reason.
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    // Only one row of the test kind may exist. A second row would mean the save ran twice.
    const RowSet r = dm().rows(QStringLiteral("SELECT name, py FROM tBase WHERE ccode=?"), {kTestKind});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().value(QStringLiteral("name")).toString(), QStringLiteral("TCLX 彩电")) << "trimmed when saved";
    EXPECT_EQ(r.first().value(QStringLiteral("py")).toString(), QStringLiteral("TCLXCD"));
}

TEST_P(BaseFixesTest, AnEmptyDateStaysEmptyAndIsSavedAsNull) {
    // The employee is inserted with no birthday, so the column holds NULL. The lambda re-reads the
    // row on each call, after every dialog has closed.
    const qint64 id = dm().insert(QStringLiteral("INSERT INTO tEmployee (code, name) VALUES ('E1', '张三')"));
    auto birthday = [&] { return dm().rows(QStringLiteral("SELECT birthday FROM tEmployee WHERE AutoID=?"), {id}).first(); };
    {
        auto d = dialog<BirthdayEdit>(TOpenMode::Edit, TRecordId(id));
        auto* box = d->editor<TDateEdit>(QStringLiteral("birthday"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().isEmpty()) << "a NULL birthday shows nothing";
        // "1990-05-1" is not yet a whole date, so the field stays null. Typing the final "2"
        // completes it to 1990-05-12.
        typeKeys(box, QStringLiteral("1990-05-1"));
        EXPECT_TRUE(d->field(QStringLiteral("birthday")).isNull()) << "not a whole date yet";
        typeKeys(box, QStringLiteral("2"));
        d->btn_Save->click();
        ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    }
    EXPECT_EQ(birthday().dateTime(QStringLiteral("birthday")).date(), QDate(1990, 5, 12));
    {
        auto d = dialog<BirthdayEdit>(TOpenMode::Edit, TRecordId(id));
        auto* box = d->editor<TDateEdit>(QStringLiteral("birthday"));
        EXPECT_EQ(box->text(), QStringLiteral("1990-05-12"));
        box->setFocus();
        // Selecting everything and pressing Delete empties the box. The save that follows must
        // then store NULL.
        box->selectAll();
        pressKey(box, Qt::Key_Delete);
        EXPECT_TRUE(box->text().isEmpty());
        d->btn_Save->click();
        ASSERT_EQ(d->result(), toInt(TModalResult::Ok));
    }
    EXPECT_TRUE(birthday().isNull(QStringLiteral("birthday"))) << "emptied: NULL, not a made-up day";
    {
        // A new row's date box starts empty; half-typed text goes back when the box is left.
        auto d = dialog<BirthdayEdit>(TOpenMode::Add);
        auto* box = d->editor<TDateEdit>(QStringLiteral("birthday"));
        EXPECT_TRUE(box->text().isEmpty());
        typeKeys(box, QStringLiteral("2001-1"));
        d->editor<QLineEdit>(QStringLiteral("name"))->setFocus();
        // The FocusOut is delivered directly, so the box reacts whether or not moving the focus
        // produced one. The half-typed "2001-1" then falls back to the empty value the new row
        // started with.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_TRUE(box->text().isEmpty());
        d->close();
    }
}

TEST_P(BaseFixesTest, APriceWithFourPlacesIsSavedExactly) {
    auto d = dialog<PriceEdit>(TOpenMode::Add);
    auto* price = d->editor<TDecimalEdit>(QStringLiteral("zxjj"));
    ASSERT_NE(price, nullptr);
    // The fifth decimal, "7", is refused as it is typed, so the text stops at "12.3456".
    typeKeys(price, QStringLiteral("12.34567"));
    EXPECT_EQ(price->text(), QStringLiteral("12.3456")) << "no fifth place can be typed";
    // Typing into the name field takes the focus away from the price, which switches it to its
    // display format.
    typeKeys(d->editor<QLineEdit>(QStringLiteral("name")), QStringLiteral("螺丝"));
    EXPECT_EQ(price->text(), QStringLiteral("12.3456")) << "shown in the display format once left";
    d->btn_Save->click();
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    const Row r = dm().rows(QStringLiteral("SELECT AutoID, zxjj FROM tProduct")).first();
    EXPECT_EQ(r.decimal(QStringLiteral("zxjj")), Decimal::fromString(QStringLiteral("12.3456")));

    // The display format: trailing zeros dropped, zero shown as nothing, the plain value while typing.
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Each case writes the stored value, then opens a fresh dialog, because the value is only
    // loaded when a dialog opens. "0" is shown as an empty box. Once the box gets focus, the text
    // becomes toShortString of the stored value.
    for (const Case c : {Case{"12.5", "12.5"}, Case{"0", ""}, Case{"1234.0001", "1234.0001"}}) {
        dm().exec(QStringLiteral("UPDATE tProduct SET zxjj=? WHERE AutoID=?"),
                  {Decimal::fromString(QString::fromLatin1(c.stored)).toVariant(), r.id(QStringLiteral("AutoID"))});
        auto e = dialog<PriceEdit>(TOpenMode::Edit, TRecordId(r.id(QStringLiteral("AutoID"))));
        auto* box = e->editor<TDecimalEdit>(QStringLiteral("zxjj"));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.stored;
        box->setFocus();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(box->text(), Decimal::fromString(QString::fromLatin1(c.stored)).toShortString()) << c.stored;
        e->close();
    }
}

TEST_P(BaseFixesTest, AParentWithoutFreeCodesRefusesTheNewChild) {
    const qint64 top = addDept(dm(), QStringLiteral("001"), QStringLiteral("总部"), 0);
    {
        // All 999 children are inserted in one transaction and committed before the dialog queries
        // the parent's codes.
        Transaction tx(dm());
        PreparedStatement add = dm().prepare(QStringLiteral("INSERT INTO tDepartment (id, code, name, pid, stop) VALUES (?, ?, ?, ?, 0)"));
        for (int i = 1; i <= 999; ++i) {
            // The child code is the parent's "001" followed by i padded to three digits. For
            // example, i = 7 gives "001007", and i = 999 gives "001999", the last free code.
            const QString id = QStringLiteral("001%1").arg(i, 3, 10, QLatin1Char('0'));
            add.exec({id, id, QStringLiteral("分部%1").arg(i), top});
        }
        tx.commit();
    }
    auto d = std::make_unique<TestDeptEdit>(ctx());
    // The unique_ptr owns the dialog. Without this attribute, close() would delete the dialog, and
    // then the unique_ptr would delete it again.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->OpenMode = TOpenMode::Add;
    d->AddKind = TAddKind::Child;
    d->ParentID = TRecordId(top);
    d->show();  // a tree dialog: the parent is set before it shows
    const QString refusal = QStringLiteral("对不起,该节点下的编码已用完(最多999个下级)!");
    EXPECT_EQ(notes.lastInfo(), refusal);
    // The code "001999" is already taken by a child. The save must refuse it with the same message
    // as the show did, rather than insert a row.
    d->editor<QLineEdit>(QStringLiteral("code"))->setText(QStringLiteral("001999"));
    d->setField(QStringLiteral("code"), QStringLiteral("001999"));
    d->setField(QStringLiteral("name"), QStringLiteral("第一千个"));
    // The infos are cleared so that lastInfo can only come from the save below.
    notes.infos.clear();
    d->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), refusal) << "no row without its place in the tree";
    EXPECT_TRUE(d->isVisible());
    // The total is 1000: the parent plus its 999 children, with nothing added.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tDepartment")).toInt(), 1000);
    d->close();
}

// This test uses a plain grid with no database. The rows lambda builds a fresh RowSet each time,
// with SMS values 0, 1 and 0. That is why only row 1 starts ticked.
TEST(TickColumnTest, MarksStartFromTheRowsAndLastUntilTheNextLoad) {
    TDataGrid grid;
    grid.setColumns({GridColumn::tick(QStringLiteral("SMS"), QStringLiteral("短信")).label(QStringLiteral("合计：")),
                     GridColumn::text(QStringLiteral("name"), QStringLiteral("姓名"))});
    auto rows = [] {
        auto cols = std::make_shared<const Columns>(QStringList{QStringLiteral("SMS"), QStringLiteral("name")});
        std::vector<Row> r;
        for (const auto& [sms, name] : std::vector<std::pair<int, const char16_t*>>{{0, u"乙"}, {1, u"甲"}, {0, u"丙"}})
            r.emplace_back(cols, std::vector<QVariant>{sms, QString::fromUtf16(name)});
        return RowSet(cols, std::move(r));
    };
    grid.setRows(rows());
    EXPECT_EQ(grid.tickedRows(QStringLiteral("SMS")), std::vector<int>({1}));
    EXPECT_EQ(grid.footerText(0), QStringLiteral("合计："));
    // The operator ticks a row in the grid.
    const QModelIndex cell = grid.model()->index(0, 0);
    EXPECT_TRUE(grid.model()->flags(cell) & Qt::ItemIsUserCheckable);
    // Only the tick column is checkable. The name column in the same row is not.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsUserCheckable);
    grid.model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
    // tickedRows lists rows in ascending order, so ticking row 0 by hand gives {0, 1}.
    EXPECT_EQ(grid.tickedRows(QStringLiteral("SMS")), std::vector<int>({0, 1}));
    // Sorting shows the marks on their own rows.
    grid.sortBy(1, Qt::AscendingOrder);  // 丙 乙 甲 by code point: 丙(4E19) 乙(4E59) 甲(7532)
    // After the sort, view row 0 holds the third source row, which is unticked. View row 1 holds
    // the first source row, which was ticked by hand.
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    grid.tickAll(QStringLiteral("SMS"), true);
    EXPECT_EQ(grid.tickedRows(QStringLiteral("SMS")).size(), 3u);
    grid.tickAll(QStringLiteral("SMS"), false);
    EXPECT_TRUE(grid.tickedRows(QStringLiteral("SMS")).empty());
    // This mark is set just before the reload. It must be gone afterwards, leaving only the tick
    // that comes from the data.
    grid.setTicked(2, QStringLiteral("SMS"), true);
    grid.setRows(rows());
    EXPECT_EQ(grid.tickedRows(QStringLiteral("SMS")), std::vector<int>({1})) << "a reload drops the marks";
}

TEST_P(BaseFixesTest, AColumnTheFormHidesIsNotTheOperatorsLayout) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    auto list = showList<TestItemList>(ctx(), QStringLiteral("fm_Xchild"));
    TGridBase* g = list->grid();
    // The form hides sfbz. The operator's layout must still count the column as visible, so the
    // column neither appears on screen nor gets printed.
    const int sfbz = g->columnIndex(QStringLiteral("sfbz"));
    const int before = g->visibleColumnCount();
    g->setColumnShown(QStringLiteral("sfbz"), false);
    EXPECT_FALSE(g->isColumnShown(sfbz));
    EXPECT_EQ(g->visibleColumnCount(), before) << "still the operator's visible column";
    EXPECT_TRUE(g->layout()[size_t(sfbz)].visible);
    bool printed = false;
    for (const PrintColumn& c : list->printColumns()) printed |= c.field == QStringLiteral("sfbz");
    EXPECT_FALSE(printed) << "what is not on screen is not printed";
    g->setColumnShown(QStringLiteral("sfbz"), true);
    EXPECT_TRUE(g->isColumnShown(sfbz));
    g->setColumnShown(QStringLiteral("sfbz"), false);
    list->close();
    // The form hid and showed a column, but the operator changed nothing. So closing neither marks
    // the layout as changed nor writes a grid storage file.
    EXPECT_FALSE(list->LayoutChanged);
    EXPECT_FALSE(QFile::exists(home->path(QStringLiteral("GridStorage/fm_Xchildgd_List")))) << "nothing of the operator's changed";

    // The operator's own hiding underneath survives the form's showing.
    auto again = showList<TestItemList>(ctx(), QStringLiteral("fm_Ychild"));
    auto* header = again->flatGrid()->table()->horizontalHeader();
    // The column index found in the first list is reused here. This relies on both TestItemList
    // windows laying out their columns in the same order.
    header->setSectionHidden(sfbz, true);  // the operator, through the header menu
    again->grid()->setColumnShown(QStringLiteral("sfbz"), false);
    again->grid()->setColumnShown(QStringLiteral("sfbz"), true);
    // The operator's own hiding wins, so the form showing the column again does not reveal it.
    EXPECT_FALSE(again->grid()->isColumnShown(sfbz));
    EXPECT_FALSE(again->grid()->layout()[size_t(sfbz)].visible);
    again->close();
}

TEST_P(BaseFixesTest, APickerStaysSingleSelectAfterAnAddInsideIt) {
    addItem(dm(), QStringLiteral("A1"), QStringLiteral("甲"));
    class AddingList : public TestItemList {
    public:
        using TestItemList::TestItemList;
        // The override adds the row directly and reports Ok. This lets act_AddExecute go on to its
        // reload without a dialog opening.
        void OpenEditor(TOpenMode, TRecordId) override {
            addItem(ctx().dm, QStringLiteral("A2"), QStringLiteral("乙"));
            EditorResult = TModalResult::Ok;
        }
    };
    AddingList picker(ctx());
    picker.setObjectName(QStringLiteral("fm_X"));
    picker.SelectMode = TSelectMode::Picker;
    picker.show();
    EXPECT_FALSE(picker.grid()->multiSelect());
    picker.act_AddExecute();
    EXPECT_EQ(picker.grid()->rowCount(), 2);
    EXPECT_FALSE(picker.grid()->multiSelect()) << "a picker chooses one row";
    // Reloading while keeping the current row must also leave the picker single-select.
    picker.reloadKeepingRow();
    EXPECT_FALSE(picker.grid()->multiSelect());

    // A list window that is not in picker mode turns multi-select back on after the same add.
    AddingList list(ctx());
    list.setObjectName(QStringLiteral("fm_Xchild"));
    list.show();
    list.act_AddExecute();
    EXPECT_TRUE(list.grid()->multiSelect()) << "a list window selects several rows again";
    list.close();
    // The picker is ended with done, so it does not stay open when the test finishes.
    picker.done(2);
}

TEST_P(BaseFixesTest, AShowStopSettingThatCannotBeWrittenIsReported) {
    // A folder named Config.ini sits where the settings file has to be written, so writing the
    // file fails.
    ASSERT_TRUE(QDir(home->dir()).mkpath(QStringLiteral("Config.ini")));  // a folder where the file must go
    auto list = showList<TestItemList>(ctx(), QStringLiteral("fm_Xchild"));
    // The ShowStop setting is written when the list closes, which is why the infos are cleared
    // between ticking the box and closing.
    list->chk_ShowStop->setChecked(true);
    notes.infos.clear();
    list->close();
    ASSERT_EQ(notes.infos.size(), 1);
    // Exactly one message is expected. It starts with the fixed text and two carriage returns, and
    // the system's reason follows them, which makes the message longer than the prefix.
    EXPECT_TRUE(notes.infos.first().startsWith(QStringLiteral("对不起,写配置文件失败!\r\r")));
    EXPECT_GT(notes.infos.first().size(), QStringLiteral("对不起,写配置文件失败!\r\r").size()) << "with the system's reason";
}

// TEST_P tests run only once their suite is instantiated. This macro is given the fixture for that
// purpose.
LNJXC_DB_SUITE(BaseFixesTest);

}  // namespace
