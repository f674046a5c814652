// The list grid on 100,000 goods rows: loading, sorting and scrolling, each
// beside the bare query that feeds it.
#include "BenchSupport.h"
#include "frameworks/AppContext.h"
#include "shell/Connection.h"
#include "data/Database.h"
#include "data/Paths.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/ListBase.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lnjxc;

namespace {

// The number of goods rows that ensureDatabase inserts. The cases also use it as the item count
// for each iteration, and the declared list uses it as the row count it must reach.
constexpr int kRows = 100000;

// The one query shared by the bare, load, sort and scroll cases. Every inserted goods row has
// stop=0, so the filter keeps all kRows rows, returned in code order.
const QString kListSql = QStringLiteral(
    "SELECT A.*, B.name AS TypeName FROM tProduct A LEFT JOIN tProductClass B ON A.typeid=B.AutoID "
    "WHERE 1=1 AND A.stop=0 ORDER BY A.code");

// One embedded database with 100,000 goods, built on first use.
void ensureDatabase() {
    // Every case calls this function, but the static flag builds the database once per process.
    // The static QTemporaryDir keeps its folder alive until the program exits.
    static bool ready = false;
    if (ready) return;
    bench::ensureApplication();
    static QTemporaryDir dir;
    Tfm_DM& dm = Tfm_DM::instance();
    bench::openNewDatabase(dm, dir.path(), QStringLiteral("bench.db"));
    // All 100,000 inserts run in one transaction and are committed together at tx.commit().
    Transaction tx(dm);
    dm.exec(QStringLiteral("INSERT INTO tProductClass (id, code, name, pid, stop) VALUES ('001', '001', '整机', 0, 0)"));
    PreparedStatement add = dm.prepare(QStringLiteral(
        "INSERT INTO tProduct (code, name, py, sptm, typeid, prop, sppp, spxh, spdw, zxjj, pfj, lsj, kcxx, stop, memo) "
        "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
    for (int i = 0; i < kRows; ++i) {
        // 100000 has only the prime factors 2 and 5, and 7919 shares neither, so i*7919 mod kRows
        // reaches each r from 0 to 99999 exactly once. Codes stay unique but arrive shuffled: i=1
        // gives 7919, and i=13 gives 102947 mod 100000 = 2947.
        const int r = (i * 7919) % kRows;  // codes not in insertion order
        // Codes are padded to six digits (P000000 to P099999), so ordering them as text matches
        // their numeric order.
        add.exec({QStringLiteral("P%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("商品%1号").arg(r),
                  QStringLiteral("SP%1").arg(r), QStringLiteral("69%1").arg(r, 11, 10, QLatin1Char('0')), QStringLiteral("商品"),
                  QStringLiteral("品牌%1").arg(r % 50), QStringLiteral("型号-%1").arg(r % 997), QStringLiteral("台"),
                  (r % 1000) + 0.25, (r % 1300) + 0.5, (r % 1700) + 0.75, r % 10, QStringLiteral("备注")});
    }
    tx.commit();
    dm.rows(kListSql);  // warm the page cache so the first case is not charged for it
    ready = true;
}

// The column order is what the cases' indexes refer to. Index 1 is the name text column, and index
// 9 is the purchase price column, the only one with a footer sum. footerText(9) and Sort's Arg(9)
// both point at index 9.
std::vector<GridColumn> goodsColumns() {
    return {GridColumn::text(QStringLiteral("code"), QStringLiteral("物品编码")).count(),
            GridColumn::text(QStringLiteral("name"), QStringLiteral("物品名称"), 160),
            GridColumn::text(QStringLiteral("py"), QStringLiteral("助记码")),
            GridColumn::text(QStringLiteral("sptm"), QStringLiteral("条形码")),
            GridColumn::text(QStringLiteral("TypeName"), QStringLiteral("物品分类")),
            GridColumn::text(QStringLiteral("sppp"), QStringLiteral("物品品牌")),
            GridColumn::text(QStringLiteral("spxh"), QStringLiteral("规格型号")),
            GridColumn::text(QStringLiteral("spdw"), QStringLiteral("单位")),
            GridColumn::number(QStringLiteral("kcxx"), QStringLiteral("库存下限"), QStringLiteral("0.##")),
            GridColumn::number(QStringLiteral("zxjj"), QStringLiteral("最新进价")).sum(),
            GridColumn::number(QStringLiteral("pfj"), QStringLiteral("最新批发价")),
            GridColumn::number(QStringLiteral("lsj"), QStringLiteral("最新零售价")),
            GridColumn::check(QStringLiteral("stop"), QStringLiteral("是否停用")),
            GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"))};
}

void BM_Grid100k_BareQuery(benchmark::State& state) {
    ensureDatabase();
    for (auto _ : state) {
        RowSet rows = Tfm_DM::instance().rows(kListSql);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// The iteration count is fixed at 3, so each figure is the mean of three full reads.
BENCHMARK(BM_Grid100k_BareQuery)->Iterations(3)->Unit(benchmark::kMillisecond);

// Query, model reset, footer sum and the first screen painted.
void BM_Grid100k_Load(benchmark::State& state) {
    ensureDatabase();
    // The grid is built, sized and shown before timing starts. Each iteration then pays only for
    // setRows, the footer sum and the repaint.
    TDataGrid grid;
    grid.resize(1200, 700);
    grid.setColumns(goodsColumns());
    grid.show();
    for (auto _ : state) {
        grid.setRows(Tfm_DM::instance().rows(kListSql));
        benchmark::DoNotOptimize(grid.footerText(9));
        // grab renders the widget, which forces the first screen to be painted inside the timed
        // loop.
        benchmark::DoNotOptimize(grid.grab());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Grid100k_Load)->Iterations(3)->Unit(benchmark::kMillisecond);

// The goods list as a catalogue declares it: the base composes the same query
// from the declaration, binds the filters and loads the grid.
class GoodsList : public Tfm_BaseSingle {
public:
    explicit GoodsList(AppContext& ctx) : Tfm_BaseSingle(ctx, definition()) {}
    static const ListDefinition& definition() {
        // The definition is a function-local static, built once and shared by every GoodsList.
        static const ListDefinition d{
            .title = QStringLiteral("物品信息"),
            .rightsPrefix = QStringLiteral("0206"),
            .reportKey = QStringLiteral("fm_Product"),
            .table = QStringLiteral("tProduct"),
            .select = QStringLiteral("A.*, B.name AS TypeName"),
            .joins = {{QStringLiteral("tProductClass"), QStringLiteral("B"), QStringLiteral("A.typeid=B.AutoID")}},
            .columns = goodsColumns(),
        };
        return d;
    }
};

void BM_Grid100k_DeclaredListLoad(benchmark::State& state) {
    ensureDatabase();
    GoodsList list(AppContext::program());
    list.setObjectName(QStringLiteral("fm_Productchild"));
    list.resize(1200, 700);
    // show performs the first load outside the timed loop. The row check skips the case when the
    // composed query returned a different count.
    list.show();  // the first load
    if (list.grid()->rowCount() != kRows) state.SkipWithError("the declared list did not load every row");
    for (auto _ : state) {
        // LoadList composes the query again, binds the filters and reloads the grid, all inside
        // the timed loop.
        list.LoadList();
        benchmark::DoNotOptimize(list.flatGrid()->footerText(9));
        benchmark::DoNotOptimize(list.grab());
    }
    state.counters["rows"] = list.grid()->rowCount();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Grid100k_DeclaredListLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

// A header click: text column then money column, then the sort cleared; each repainted.
void BM_Grid100k_Sort(benchmark::State& state) {
    ensureDatabase();
    TDataGrid grid;
    grid.resize(1200, 700);
    grid.setColumns(goodsColumns());
    grid.setRows(Tfm_DM::instance().rows(kListSql));
    grid.show();
    // The column index comes from the registered Arg: 1 sorts by a text column, 9 by a money
    // column.
    const int column = int(state.range(0));
    for (auto _ : state) {
        grid.sortBy(column, Qt::DescendingOrder);
        benchmark::DoNotOptimize(grid.grab());
        // Clearing the sort is left out of the timing, so every iteration sorts from the unsorted
        // order.
        state.PauseTiming();
        grid.clearSort();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Grid100k_Sort)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

// One page down anywhere in the list, repainted (what a scroll step costs).
void BM_Grid100k_ScrollPage(benchmark::State& state) {
    ensureDatabase();
    TDataGrid grid;
    grid.resize(1200, 700);
    grid.setColumns(goodsColumns());
    grid.setRows(Tfm_DM::instance().rows(kListSql));
    grid.show();
    QScrollBar* bar = grid.table()->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        // Each step jumps 37 pages and wraps modulo maximum+1, so the value stays within
        // 0..maximum and lands on rows not painted before. For example, with a page step of 25 and
        // a maximum of 1000, the values run 925, then 1850 mod 1001 = 849.
        value = (value + bar->pageStep() * 37) % (bar->maximum() + 1);
        bar->setValue(value);
        // Only the viewport is grabbed, so the header and footer are not repainted in each step.
        benchmark::DoNotOptimize(grid.table()->viewport()->grab());
    }
}
BENCHMARK(BM_Grid100k_ScrollPage)->Unit(benchmark::kMicrosecond);

}  // namespace
