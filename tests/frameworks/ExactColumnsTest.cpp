// Money columns through the frameworks: grids, report data sets, the record
// buffer and the edit dialogs read and write them exactly on both engines.
#include "TestCatalogues.h"
#include "TestDb.h"

#include "frameworks/GridModel.h"
#include "frameworks/RecordBuffer.h"
#include "reports/ReportData.h"
#include "reports/ReportValue.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Builds each expected Decimal from text, so no expected value ever passes through a double.
Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

class ExactColumnsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginOperator(dm(), {});
    }
    // Inserts a row using the code as both code and name, with an empty py and stop 0. The price
    // is bound as a Decimal variant, and the new key is returned.
    qint64 item(const QString& code, Decimal price) {
        return dm().insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode, sfbz) VALUES (?, ?, '', 0, ?, ?)"),
                           {code, code, kTestKind, price.toVariant()});
    }
    // Reads the price back through decimal(), so comparisons are exact on either engine.
    Decimal price(qint64 id) {
        return dm().rows(QStringLiteral("SELECT sfbz FROM tBase WHERE AutoID = ?"), {id}).first().decimal(QStringLiteral("sfbz"));
    }
    ScriptedNotifier notes;
};

TEST_P(ExactColumnsTest, GridsAndReportDataReadMoneyExactly) {
    item(QStringLiteral("A"), D("0.1"));
    item(QStringLiteral("B"), D("0.2"));
    // 0.1 + 0.2 + 57936979.02 = 57936979.32. As doubles, 0.1 + 0.2 is not exactly 0.3, and a value
    // this large leaves few bits for the fraction.
    item(QStringLiteral("C"), D("57936979.02"));
    const RowSet rows = dm().rows(QStringLiteral("SELECT code, sfbz, ccode FROM tBase WHERE ccode = ? ORDER BY code"), {kTestKind});
    GridColumn kind = GridColumn::text(QStringLiteral("ccode"), QStringLiteral("类别"));
    // Setting the kind to Integer makes ccode display as a plain integer instead of an amount.
    kind.kind = ColumnKind::Integer;  // a plain integer column is no money
    TGridModel grid;
    grid.setColumns({GridColumn::text(QStringLiteral("code"), QStringLiteral("编码")),
                     GridColumn::number(QStringLiteral("sfbz"), QStringLiteral("收费标准")).sum(), kind});
    grid.setRows(rows);
    // The display pads to two places (0.10), while EditRole gives the value itself as a Decimal
    // (0.1).
    EXPECT_EQ(grid.data(grid.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("0.10"));
    EXPECT_EQ(grid.data(grid.index(0, 1), Qt::EditRole).value<Decimal>(), D("0.1"));
    EXPECT_EQ(grid.data(grid.index(0, 2), Qt::DisplayRole).toString(), QString::number(kTestKind));
    EXPECT_EQ(grid.summaryText(1), QStringLiteral("57936979.32"));
    // Sorting by amount, descending, puts C (57936979.02) first and A (0.1) last.
    grid.sortBy(1, Qt::DescendingOrder);
    EXPECT_EQ(grid.data(grid.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("C"));
    EXPECT_EQ(grid.data(grid.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("A"));

    // A sum made by the database reads the same.
    TGridModel total;
    total.setColumns({GridColumn::number(QStringLiteral("s"), QStringLiteral("合计"))});
    total.setRows(dm().rows(QStringLiteral("SELECT SUM(sfbz) AS s FROM tBase WHERE ccode = ?"), {kTestKind}));
    EXPECT_EQ(total.data(total.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("57936979.32"));

    // Printing: a money field is a Decimal, whatever the engine stores.
    const reports::ReportDataSet data = reports::ReportDataSet::fromRowSet(
        QStringLiteral("报表字段"), rows, {{QStringLiteral("code"), QStringLiteral("编码")}, {QStringLiteral("sfbz"), QStringLiteral("收费标准"), true}});
    // Row 2 is C under ORDER BY code, and column 1 is sfbz.
    EXPECT_EQ(data.value(2, 1).value<Decimal>(), D("57936979.02"));
    EXPECT_EQ(reports::formatValue(reports::Value::fromVariant(data.value(0, 1)), QStringLiteral("0.00")), QStringLiteral("0.10"));
}

TEST_P(ExactColumnsTest, RecordBufferWritesAtTheColumnsScale) {
    const qint64 id = item(QStringLiteral("R"), D("120.5"));
    RecordBuffer buf(QStringLiteral("tBase"), QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"));
    buf.open(dm(), TRecordId(id));
    EXPECT_EQ(buf.value(QStringLiteral("sfbz")).value<Decimal>(), D("120.5"));
    // text() shows 120.5 unpadded, unlike the dialog editor below, which shows 120.50.
    EXPECT_EQ(buf.text(QStringLiteral("sfbz")), QStringLiteral("120.5"));
    buf.edit();
    EXPECT_TRUE(buf.modifiedColumns().isEmpty()) << "an unchanged amount is no change";
    struct Case {
        QVariant typed;
        const char* stored;
    } cases[] = {
        {D("0.125").toVariant(), "0.13"},  // a Decimal rounded once to the column's two places
        {QStringLiteral("1,234.565"), "1234.57"},
        {QVariant(2.675), "2.68"},  // a double from its shortest decimal, rounded once
    };
    for (const Case& c : cases) {
        // In the second case, the grouping comma is accepted and .565 rounds up to .57. In the
        // third, the double 2.675 is read as its shortest text "2.675" before rounding, so it
        // gives 2.68.
        buf.setValue(QStringLiteral("sfbz"), c.typed);
        buf.save(dm());
        EXPECT_EQ(price(id), D(c.stored)) << c.stored;
        // Each save returns the buffer to Browse, so edit() is needed again before the next case.
        buf.edit();
    }
    // Text that is not a number fails in the database. 1e15 is refused as out of range before it
    // is written.
    buf.setValue(QStringLiteral("sfbz"), QStringLiteral("abc"));
    EXPECT_THROW(buf.save(dm()), DbError);
    buf.setValue(QStringLiteral("sfbz"), QStringLiteral("1e15"));
    EXPECT_THROW(buf.save(dm()), ValueOutOfRange);
    // Both failed saves leave the last good value, 2.68, in place.
    EXPECT_EQ(price(id), D("2.68"));
}

TEST_P(ExactColumnsTest, ADeclaredAmountFieldShowsAndSavesExactly) {
    const qint64 id = item(QStringLiteral("R"), D("120.5"));
    TestItemEdit d(ctx());
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.OpenMode = TOpenMode::Edit;
    d.RecordID = TRecordId(id);
    d.show();
    // Processes the events queued by show() before the editor is read.
    QApplication::processEvents();
    auto* box = d.editor<QLineEdit>(QStringLiteral("sfbz"));
    ASSERT_NE(box, nullptr);
    // The editor shows the amount at the column's two places.
    EXPECT_EQ(box->text(), QStringLiteral("120.50"));
    // Setting LNJXC_SHOTS saves a picture of the dialog to that folder; the assertions are the
    // same either way.
    if (!qEnvironmentVariableIsEmpty("LNJXC_SHOTS")) d.grab().save(QDir(qEnvironmentVariable("LNJXC_SHOTS")).filePath(QStringLiteral("price_edit.png")));
    // 99999999999999.99 has sixteen significant digits, which a double cannot hold exactly, yet it
    // must be stored unchanged.
    for (const auto& [typed, stored] : {std::pair{"0.125", "0.13"}, {"99999999999999.99", "99999999999999.99"}}) {
        box->setText(QString::fromLatin1(typed));
        // Emitted by hand, because setText() does not emit textEdited.
        emit box->textEdited(box->text());
        d.btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("操作成功!")) << typed;
        EXPECT_EQ(price(id), D(stored)) << typed;
        // The save left editing, so edit() starts it again for the next case.
        d.dst_List()->edit();
    }
}

LNJXC_DB_SUITE(ExactColumnsTest);

}  // namespace
