// Grid formats, sorting, footers, layout files and filters (no database needed
// beyond the row sets built here).
#include "TestDb.h"

#include "data/Paths.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/GridStorage.h"
#include "frameworks/ListService.h"
#include "frameworks/SqlFilter.h"
#include "frameworks/RowStyles.h"
#include "frameworks/AppStyle.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

using namespace lnjxc;

namespace {

// All rows share one Columns object. The names may differ in case from the grid's columns, as Code
// and QTY do in the sort test.
RowSet makeRows(const QStringList& names, const std::vector<std::vector<QVariant>>& values) {
    auto cols = std::make_shared<const Columns>(names);
    std::vector<Row> rows;
    for (const auto& v : values) rows.emplace_back(cols, v);
    return RowSet(cols, std::move(rows));
}

TEST(DisplayFormatTest, NumberAndDateFormats) {
    struct Case {
        const char* value;
        const char* format;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"1234.5", "0.00", u"1234.50"},   {"1234.567", "0.00", u"1234.57"}, {"-0.004", "0.00", u"0.00"},
        {"2.5", "0.##", u"2.5"},          {"2", "0.##", u"2"},              {"2.125", "0.##", u"2.13"},
        {"0", "#.####", u""},             {"3.14159", "#.####", u"3.1416"}, {"1234567.8", ",0.00", u"1,234,567.80"},
        {"12", "合计：0", u"合计：12"},     {"-5.5", "0.00", u"-5.50"},        {"7", "0", u"7"},
    };
    // Traced cases: 1234.567 rounds to 1234.57. -0.004 rounds to zero and shows with no minus.
    // "0.##" drops trailing zeros yet still rounds 2.125 to 2.13. "#.####" shows zero as empty. A
    // leading comma groups the thousands. Literal text such as 合计： is kept.
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::number(Decimal::fromString(QString::fromLatin1(c.value)), QString::fromUtf8(c.format)),
                  QString::fromUtf16(c.expected))
            << c.value << " " << c.format;
    EXPECT_EQ(DisplayFormat::dateTime(QStringLiteral("2024-02-29 13:45:00"), QStringLiteral("yyyy-MM-dd")), QStringLiteral("2024-02-29"));
    EXPECT_EQ(DisplayFormat::dateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QStringLiteral("yyyy-MM-dd hh:mm:ss")),
              QStringLiteral("2024-01-02 03:04:05"));
    // A null value formats as an empty string.
    EXPECT_EQ(DisplayFormat::dateTime(QVariant(), QStringLiteral("yyyy-MM-dd")), QString());
}

TEST(GridModelTest, SortsTypedColumnsAndClearsTheSort) {
    TGridModel m;
    m.setColumns({GridColumn::text(QStringLiteral("code"), QStringLiteral("编码")).count(),
                  GridColumn::number(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("0.##")).sum(QStringLiteral("0.00")),
                  GridColumn::date(QStringLiteral("d"), QStringLiteral("日期"))});
    // The row set's Code and QTY still feed the grid's code and qty columns, so the column match
    // ignores case.
    m.setRows(makeRows({QStringLiteral("Code"), QStringLiteral("QTY"), QStringLiteral("d")},
                       {{QStringLiteral("b"), 10, QStringLiteral("2024-03-01 00:00:00")},
                        {QStringLiteral("A"), 9.5, QVariant()},
                        {QStringLiteral("c"), QVariant(), QStringLiteral("2023-12-31 10:00:00")},
                        {QStringLiteral("a"), 100, QStringLiteral("2024-01-15 00:00:00")}}));
    auto column = [&m](int c) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c), Qt::DisplayRole).toString();
        return out;
    };
    // With format 0.##, the displayed quantities are 10, 9.5, empty for the null, and 100.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("10"), QStringLiteral("9.5"), QString(), QStringLiteral("100")}));
    // Ascending order puts c (null) first, then A (9.5), b (10) and a (100). Compared as text,
    // "100" would sort before "9.5".
    m.sortBy(1, Qt::AscendingOrder);  // numbers as numbers, empty first
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("c"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a")}));
    m.sortBy(1, Qt::DescendingOrder);
    EXPECT_EQ(column(0).first(), QStringLiteral("a"));
    // A and a are equal once case is ignored. A comes first because it is source row 1 and a is
    // source row 3, even though the previous descending sort had put a first.
    m.sortBy(0, Qt::AscendingOrder);  // text ignores case, stable
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    m.sortBy(2, Qt::AscendingOrder);
    EXPECT_EQ(column(2), (QStringList{QString(), QStringLiteral("2023-12-31"), QStringLiteral("2024-01-15"), QStringLiteral("2024-03-01")}));
    // A, with the null date, sorts first. sourceRow maps view row 0 to source row 1, and viewRow
    // maps back the other way.
    EXPECT_EQ(m.sourceRow(0), 1);
    EXPECT_EQ(m.viewRow(1), 0);
    // Column -1 clears the sort and restores the source order.
    m.sortBy(-1, Qt::AscendingOrder);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(m.summaryText(0), QStringLiteral("合计：4"));
    // The sum is 10 + 9.5 + 100 = 119.5, and the null adds nothing. The footer format 0.00 shows
    // it as 119.50.
    EXPECT_EQ(m.summaryText(1), QStringLiteral("119.50"));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

TEST(GridModelTest, RowStyles) {
    const RowSet rows = makeRows({QStringLiteral("stop"), QStringLiteral("SHDate")},
                                 {{1, QStringLiteral("2024-01-01 00:00:00")}, {0, QVariant()}, {QVariant(), QStringLiteral(" ")}});
    const RowColorFn stop = stopRowStyle();
    const RowColorFn unapproved = unapprovedRowStyle();
    // stop = 1 is coloured red; 0 and null are not coloured.
    EXPECT_EQ(stop(rows.at(0)), std::optional<QColor>(AppStyle::styleRed()));
    EXPECT_FALSE(stop(rows.at(1)));
    EXPECT_FALSE(stop(rows.at(2)));
    EXPECT_FALSE(unapproved(rows.at(0)));
    // A null SHDate and a blank one both get the unapproved colour.
    EXPECT_EQ(unapproved(rows.at(1)), std::optional<QColor>(QColor(174, 0, 174)));
    EXPECT_EQ(unapproved(rows.at(2)), std::optional<QColor>(QColor(174, 0, 174)));
}

TEST(GridModelTest, FooterSumIsExact) {
    TGridModel m;
    m.setColumns({GridColumn::number(QStringLiteral("v"), QStringLiteral("金额")).sum()});
    // A thousand times 0.10 must come to exactly 100.00. Adding 0.1 that many times as a double
    // drifts away from 100.
    std::vector<std::vector<QVariant>> values(1000, std::vector<QVariant>{QStringLiteral("0.10")});
    m.setRows(makeRows({QStringLiteral("v")}, values));
    EXPECT_EQ(m.summaryText(0), QStringLiteral("100.00"));
}

TEST(TreeModelTest, LinksRowsByKeyAndParentAndSurvivesBadLinks) {
    TTreeModel m;
    m.setColumns({GridColumn::text(QStringLiteral("name"), QStringLiteral("名称"))});
    m.setKeys(QStringLiteral("AutoID"), QStringLiteral("pid"));
    // Row 3 points at a parent 9 that does not exist. Rows 4 and 5 are each other's parent.
    // Neither problem may drop a row.
    m.setRows(makeRows({QStringLiteral("AutoID"), QStringLiteral("pid"), QStringLiteral("name")},
                       {{1, 0, QStringLiteral("总部")}, {2, 1, QStringLiteral("财务")}, {3, 9, QStringLiteral("孤儿")},
                        {4, 5, QStringLiteral("环甲")}, {5, 4, QStringLiteral("环乙")}, {6, 2, QStringLiteral("出纳")}}));
    // At the top are 总部, the orphan 孤儿, and both rows of the loop, 环甲 and 环乙.
    EXPECT_EQ(m.rowCount(), 4) << "top: 总部, the orphan and the two rows of the loop";
    const QModelIndex top = m.index(0, 0);
    EXPECT_EQ(m.data(top, Qt::DisplayRole).toString(), QStringLiteral("总部"));
    ASSERT_EQ(m.rowCount(top), 1);
    const QModelIndex fin = m.index(0, 0, top);
    EXPECT_EQ(m.parent(fin), top);
    // The child of 财务 is source row 5, 出纳.
    EXPECT_EQ(m.sourceRow(m.index(0, 0, fin)), 5);
    // The display order is depth-first: 总部, 财务, 出纳, then the three top-level rows in source order.
    EXPECT_EQ(m.displayOrder(), (std::vector<int>{0, 1, 5, 2, 3, 4}));
}

// A declared width is kept, except that a column of document numbers or of
// times grows so that no number or time is cut; a column declared without
// width takes its values' width.
TEST(GridWidthTest, DeclaredWidthsKeptButNumbersNeverCut) {
    // BillNo (40) must grow to fit. YWBillNo (300) is already wide enough and stays. Name (40)
    // keeps its width even though the value is cut. memo (0) sizes itself to its value. SHDate
    // (60) must grow.
    TDataGrid g;
    g.setColumns({GridColumn::text(QStringLiteral("BillNo"), QStringLiteral("单据编号"), 40),
                  GridColumn::text(QStringLiteral("YWBillNo"), QStringLiteral("业务单号"), 300),
                  GridColumn::text(QStringLiteral("Name"), QStringLiteral("名称"), 40),
                  GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 0),
                  GridColumn::dateTime(QStringLiteral("SHDate"), QStringLiteral("审核时间"), 60)});
    const QString number = QStringLiteral("LS20240305-10002");
    const QString name = QStringLiteral("一个很长很长很长的客户名称");
    g.setRows(makeRows({QStringLiteral("BillNo"), QStringLiteral("YWBillNo"), QStringLiteral("Name"), QStringLiteral("memo"), QStringLiteral("SHDate")},
                       {{number, number, name, name, QDateTime(QDate(2024, 3, 5), QTime(18, 30, 59))}}));
    const QHeaderView* h = g.table()->horizontalHeader();
    const QFontMetrics fm(g.table()->font());
    EXPECT_GT(h->sectionSize(0), fm.horizontalAdvance(number)) << "a number is not cut";
    EXPECT_EQ(h->sectionSize(1), 300) << "a wide enough number column keeps its width";
    EXPECT_EQ(h->sectionSize(2), 40) << "other declared widths are kept";
    EXPECT_GT(h->sectionSize(3), fm.horizontalAdvance(name));
    // The time is read as the model displays it. Only the date and the hour and minute are
    // checked.
    const QString time = g.table()->model()->index(0, 4).data().toString();
    EXPECT_TRUE(time.startsWith(QStringLiteral("2024-03-05 18:30"))) << time.toStdString();
    EXPECT_GT(h->sectionSize(4), fm.horizontalAdvance(time)) << "a time is not cut";
}

// Program files for these tests go to a temporary folder, which QTemporaryDir removes when the
// fixture ends. TearDown sets the program folder back with an empty path.
class LayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::overrideProgramDir(dir.path()); }
    void TearDown() override { Paths::overrideProgramDir(QString()); }
    // A fresh grid with the design widths 80, 150 and 200 serves as the baseline every restore is
    // compared with.
    std::unique_ptr<TDataGrid> grid() {
        auto g = std::make_unique<TDataGrid>();
        g->setColumns({GridColumn::text(QStringLiteral("code"), QStringLiteral("编码"), 80),
                       GridColumn::text(QStringLiteral("name"), QStringLiteral("名称"), 150),
                       GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 200)});
        return g;
    }
    // The file name is the owner followed by gd_List. An ASSERT here stops only this helper.
    void write(const QByteArray& bytes) {
        QDir(dir.path()).mkpath(QStringLiteral("GridStorage"));
        QFile f(dir.path() + QStringLiteral("/GridStorage/fm_Xchildgd_List"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(LayoutFileTest, SavesAndRestoresOrderWidthAndVisibility) {
    auto g = grid();
    QHeaderView* h = g->table()->horizontalHeader();
    // Widens name to 222, moves memo to the first visible place, and hides code.
    h->resizeSection(1, 222);
    h->moveSection(2, 0);
    h->setSectionHidden(0, true);
    // OwnerName, FileName and View are all set before SaveGridLayout runs.
    TGirdStorage s;
    s.OwnerName = QStringLiteral("fm_Xchild");
    s.FileName = QStringLiteral("fm_Xchildgd_List");
    s.View = g.get();
    ASSERT_TRUE(s.SaveGridLayout());
    QFile f(dir.path() + QStringLiteral("/GridStorage/fm_Xchildgd_List"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The file holds one section per column, named after the owner, the grid and the column.
    EXPECT_TRUE(text.contains(QStringLiteral("[fm_Xchild.gd_List/gd_Listname: TcxGridDBColumn]")));
    EXPECT_TRUE(text.contains(QStringLiteral("Visible=False")));

    auto again = grid();
    // The static RestoreLayout finds the file from the owner name alone. The restored grid must
    // match the saved one in order, width and visibility.
    ASSERT_TRUE(TGirdStorage::RestoreLayout(QStringLiteral("fm_Xchild"), again.get()));
    EXPECT_EQ(again->layout(), g->layout());
}

TEST_F(LayoutFileTest, DamagedOrMissingFilesLeaveTheDesign) {
    auto design = grid()->layout();
    auto g = grid();
    // There is no file yet, so the restore reports false and the design stays.
    EXPECT_FALSE(TGirdStorage::RestoreLayout(QStringLiteral("fm_Xchild"), g.get()));
    // The cases are binary junk (the explicit length keeps its NUL bytes), values that do not
    // parse, and an unclosed section header. None of them may change the design.
    const QByteArray damaged[] = {
        QByteArray("\x00\xff\xfe garbage \x01\x02", 14),
        QByteArray("[fm_Xchild.gd_List/gd_Listcode: TcxGridDBColumn]\nWidth=-5\nIndex=abc\nVisible=maybe\n"),
        QByteArray("[fm_Xchild.gd_List/gd_Listcode: TcxGridDBColumn\nWidth=="),
    };
    for (const QByteArray& bytes : damaged) {
        write(bytes);
        auto d = grid();
        TGirdStorage::RestoreLayout(QStringLiteral("fm_Xchild"), d.get());
        EXPECT_EQ(d->layout(), design);
    }
    // Every column hidden and positions colliding: one column stays visible, each keeps one place.
    write("[fm_Xchild.gd_List/gd_Listcode: TcxGridDBColumn]\nWidth=90\nIndex=1\nVisible=False\n"
          "[fm_Xchild.gd_List/gd_Listname: TcxGridDBColumn]\nWidth=99999\nIndex=1\nVisible=False\n"
          "[fm_Xchild.gd_List/gd_Listmemo: TcxGridDBColumn]\nIndex=7\nVisible=False\n");
    auto d = grid();
    TGirdStorage::RestoreLayout(QStringLiteral("fm_Xchild"), d.get());
    EXPECT_GE(d->visibleColumnCount(), 1);
    const auto l = d->layout();
    EXPECT_EQ(l[0].width, 90);
    // 99999 is refused, so name keeps its design width of 150, while code's 90 is accepted.
    EXPECT_EQ(l[1].width, 150) << "an absurd width is ignored";
    std::vector<int> places;
    for (const auto& c : l) places.push_back(c.index);
    std::sort(places.begin(), places.end());
    // The colliding place 1 and the out-of-range place 7 are resolved so that the places are again
    // exactly 0, 1 and 2.
    EXPECT_EQ(places, (std::vector<int>{0, 1, 2}));
    // A folder where the file should be.
    QFile::remove(dir.path() + QStringLiteral("/GridStorage/fm_Xchildgd_List"));
    // With a folder where the file should be, the restore fails, and the save fails too, with a
    // message in `error`.
    QDir(dir.path()).mkpath(QStringLiteral("GridStorage/fm_Xchildgd_List"));
    auto e = grid();
    EXPECT_FALSE(TGirdStorage::RestoreLayout(QStringLiteral("fm_Xchild"), e.get()));
    TGirdStorage s;
    s.FileName = QStringLiteral("fm_Xchildgd_List");
    s.View = e.get();
    QString error;
    EXPECT_FALSE(s.SaveGridLayout(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SqlFilterTest, ComposesTermsWithTheirValues) {
    SqlFilter f(QStringLiteral("A.ccode=?"), {3});
    // The blank entry " " becomes a test for an empty or null Prop, and only the two real names
    // are bound.
    f += SqlFilter::typeFilter(QStringLiteral("A.Prop"), {QStringLiteral("供应商"), QStringLiteral(" "), QStringLiteral("客户")});
    // An empty list adds no term at all.
    f += SqlFilter::inList(QStringLiteral("A.autoid"), {});
    f.andWhere(QStringLiteral("A.stop=0"));
    EXPECT_EQ(f.sql(Dialect(Engine::SQLite)),
              QStringLiteral(" AND (A.ccode=?) AND (A.Prop IN (?,?) OR TRIM(COALESCE(A.Prop,''))='') AND (A.stop=0)"));
    EXPECT_EQ(f.values(), (QVariantList{3, QStringLiteral("供应商"), QStringLiteral("客户")}));
    // The search term takes the operator of the connection it runs on.
    const SqlFilter search = SqlFilter::contains({QStringLiteral("A.code"), QStringLiteral("A.name")}, QStringLiteral("5%"));
    EXPECT_EQ(search.sql(Dialect(Engine::SQLite)), QStringLiteral(" AND (A.code LIKE ? OR A.name LIKE ?)"));
    EXPECT_EQ(search.sql(Dialect(Engine::PostgreSQL)), QStringLiteral(" AND (A.code ILIKE ? OR A.name ILIKE ?)"));
    // Each searched column gets its own copy of the term, wrapped in % on both sides. The % the
    // operator typed is passed through as it is.
    EXPECT_EQ(search.values(), (QVariantList{QStringLiteral("%5%%"), QStringLiteral("%5%%")}));
    EXPECT_TRUE(SqlFilter::typeFilter(QStringLiteral("A.Prop"), {}).isEmpty());
    // A doubled quote inside a quoted item becomes one quote, and spaces after the commas are
    // dropped. Unquoted items are split at commas and trimmed.
    EXPECT_EQ(SqlFilter::parseQuotedList(QStringLiteral("'经销商','卖场', '客户','O''Neil'")),
              (QStringList{QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("O'Neil")}));
    EXPECT_EQ(SqlFilter::parseQuotedList(QStringLiteral("配件, 商品")), (QStringList{QStringLiteral("配件"), QStringLiteral("商品")}));
}

TEST(ListQueryTest, ComposedFromTheDeclarationWithBoundFilters) {
    // The search leaves both code and py empty, so the generated SQL searches name alone.
    const ListDefinition d{
        .title = QStringLiteral("员工信息"),
        .table = QStringLiteral("tEmployee"),
        .select = QStringLiteral("A.*, B.name AS DeptName"),
        .joins = {{QStringLiteral("tDepartment"), QStringLiteral("B"), QStringLiteral("A.deptid=B.AutoID")}},
        .filter = SqlFilter(QStringLiteral("A.sex=?"), {QStringLiteral("女")}),
        .search = {.code = {}, .py = {}},
        .stopRule = StopRule::NotStopped,
        .deleteTable = QStringLiteral("TEMPLOYEE"),
    };
    EXPECT_FALSE(d.search.byKind()) << "one column searched: no kind to choose";
    SqlFilter where = d.filter;
    where += ListService::searchFilter(1, QStringLiteral(" 张' "), d.search);  // the kind is ignored
    where += ListService::stopFilter(d.stopRule, d.stopColumn, false);
    // WHERE 1=1 lets every term start with AND. The order sorts codes without regard to case, then
    // by their exact text.
    EXPECT_EQ(d.sql(Dialect(Engine::SQLite), where),
              QStringLiteral("SELECT A.*, B.name AS DeptName FROM tEmployee A LEFT JOIN tDepartment B ON A.deptid=B.AutoID "
                             "WHERE 1=1 AND (A.sex=?) AND (A.name LIKE ?) AND (COALESCE(A.stop,0)<>1) "
                             "ORDER BY A.code COLLATE NOCASE, A.code COLLATE BINARY"));
    EXPECT_TRUE(d.sql(Dialect(Engine::PostgreSQL), where).contains(QStringLiteral("(A.name ILIKE ?)")));
    // Codes in one order on both engines: folded, then the exact text, by code point.
    EXPECT_TRUE(d.sql(Dialect(Engine::PostgreSQL), where)
                    .endsWith(QStringLiteral(" ORDER BY lower(CAST(A.code AS TEXT)) COLLATE \"C\", CAST(A.code AS TEXT) COLLATE \"C\"")));
    EXPECT_EQ(where.values(), (QVariantList{QStringLiteral("女"), QStringLiteral("%张'%")}));
    // When stopped rows are to be shown, the rule adds no term.
    EXPECT_TRUE(ListService::stopFilter(d.stopRule, d.stopColumn, true).isEmpty()) << "stopped rows shown";
    // ActiveOnly compares stop=0 directly, so under SQL a null stop is left out, unlike
    // NotStopped.
    EXPECT_EQ(ListService::stopFilter(StopRule::ActiveOnly, QStringLiteral("stop"), false).sql(Dialect()), QStringLiteral(" AND (A.stop=0)"));
}

}  // namespace
