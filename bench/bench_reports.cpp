// Reports: a 5,000-row list and a 100-line document laid out and written as
// PDF, each beside the bare fetch of its rows.
#include "shell/Connection.h"
#include "data/Database.h"
#include "reports/ReportDefaults.h"
#include "reports/ReportEngine.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

// Fonts need a GUI application; the benchmark program has none of its own.
void ensureGuiApp() {
    // The application object is a function-static so it lives until the process ends. If a
    // QCoreApplication instance already exists, none is made and the pointer stays empty.
    static std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance()) return;
    // The offscreen platform is set only when QT_QPA_PLATFORM is unset. A platform the caller
    // chose is kept, and without one the benchmarks still run with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because a Qt application object keeps references to them, so they
    // must outlive it.
    static int argc = 1;
    static char arg0[] = "lnjxc_bench";
    static char* argv[] = {arg0, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// An embedded database holding 5,000 goods.
Tfm_DM& benchDb() {
    // The directory and the data module are function statics. The database is built on the first
    // call and shared by every benchmark below, and the directory is removed at process exit.
    static QTemporaryDir dir;
    static std::unique_ptr<Tfm_DM> dm;
    // Later calls return the filled database at once, so the 5,000 inserts stay outside every
    // timed loop.
    if (dm) return *dm;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    QString error;
    // Setup failures throw std::runtime_error with the error text, which stops the program instead
    // of timing an empty database.
    if (!ConnectionService::createEmbedded(file, &error)) throw std::runtime_error(error.toStdString());
    dm = std::make_unique<Tfm_DM>(QStringLiteral("bench_reports"));
    ConnectionTarget t;
    t.sqliteFile = file;
    if (!dm->open(t, &error)) throw std::runtime_error(error.toStdString());
    // One transaction wraps all the inserts, so the 5,000 rows are committed together by the
    // commit below.
    Transaction tx(*dm);
    PreparedStatement ins = dm->prepare(QStringLiteral("INSERT INTO tProduct (code,name,spxh,spdw,pfj,lsj) VALUES (?,?,?,?,?,?)"));
    // For i = 7: code "P00007" (five digits, zero-padded), model suffix 7 % 97 = 7, raw prices
    // 100000 + 7*2500 = 117500 and 120000 + 7*3000 = 141000. Both prices repeat every 100 rows.
    for (int i = 1; i <= 5000; ++i)
        ins.exec({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("测试物品%1").arg(i), QStringLiteral("型号-%1").arg(i % 97),
                  QStringLiteral("个"), Decimal::fromRaw(100000 + (i % 100) * 2500).toVariant(),
                  Decimal::fromRaw(120000 + (i % 100) * 3000).toVariant()});
    tx.commit();
    return *dm;
}

// Reads every product in code order, which is the full 5,000-row set for the list benchmarks.
const QString kListSql = QStringLiteral("SELECT code,name,spxh,spdw,pfj,lsj FROM tProduct ORDER BY code");
// Limits rows by AutoID and renames pfj and lsj to dj and je, the column names the document
// benchmark maps to its detail fields.
const QString kLinesSql = QStringLiteral("SELECT code,name,spxh,spdw,pfj AS dj,lsj AS je FROM tProduct WHERE AutoID<=100 ORDER BY AutoID");

// Wraps the rows as the data set the list template reads. Each SQL column is mapped to a field
// name, and only the two price columns carry a third value, true.
ReportDataSet listData(const RowSet& rows) {
    return ReportDataSet::fromRowSet(QStringLiteral("报表字段"), rows,
                                     {{QStringLiteral("code"), QStringLiteral("编码")}, {QStringLiteral("name"), QStringLiteral("名称")},
                                      {QStringLiteral("spxh"), QStringLiteral("规格型号")}, {QStringLiteral("spdw"), QStringLiteral("单位")},
                                      {QStringLiteral("pfj"), QStringLiteral("批发价"), true}, {QStringLiteral("lsj"), QStringLiteral("零售价"), true}});
}

// Columns for the default list template, each giving a field, caption and width. Only the two
// price columns get the "#,##0.00" format and a true last value.
std::vector<ListColumn> listColumns() {
    return {{QStringLiteral("code"), QStringLiteral("编码"), 80, {}, -1, false},
            {QStringLiteral("name"), QStringLiteral("名称"), 160, {}, -1, false},
            {QStringLiteral("spxh"), QStringLiteral("规格型号"), 100, {}, -1, false},
            {QStringLiteral("spdw"), QStringLiteral("单位"), 50, {}, -1, false},
            {QStringLiteral("pfj"), QStringLiteral("批发价"), 80, QStringLiteral("#,##0.00"), -1, true},
            {QStringLiteral("lsj"), QStringLiteral("零售价"), 80, QStringLiteral("#,##0.00"), -1, true}};
}

// A purchase-receipt-like document: header fields, framed lines, totals and the capital amount.
ReportTemplate documentTemplate() {
    // The page is set to A5 in landscape.
    ReportTemplate t;
    t.page.paper = QStringLiteral("A5");
    t.page.landscape = true;
    // Builds a text object at x with the given size, framed on all sides unless a frame is passed,
    // in 9-point type. y keeps its default, so callers set it afterwards where needed.
    auto text = [](int x, int w, int h, const QString& s, int frame = FrameAll) {
        ReportObject o;
        o.x = x;
        o.width = w;
        o.height = h;
        o.text = s;
        o.frame = frame;
        o.font.pointSize = 9;
        return o;
    };
    ReportBand title;
    title.kind = BandKind::PageHeader;
    title.height = 160;
    title.objects = {text(0, 1900, 90, QStringLiteral("[单位名称]采购进货单"), FrameNone),
                     text(0, 900, 60, QStringLiteral("单号：[报表字段.单号]  日期：[FORMAT(报表字段.日期,'yyyy年M月d日')]"), FrameNone)};
    // The second header line sits at 95, just below the 90-high title text, inside the 160-high
    // band.
    title.objects[1].y = 95;
    ReportBand head;
    head.kind = BandKind::ColumnHeader;
    head.height = 60;
    head.objects = {text(0, 300, 60, QStringLiteral("物品编码")), text(300, 700, 60, QStringLiteral("物品名称")),
                    text(1000, 300, 60, QStringLiteral("单价")), text(1300, 300, 60, QStringLiteral("金额"))};
    ReportBand master;
    master.kind = BandKind::MasterData;
    master.dataSet = QStringLiteral("报表字段");
    // This band has no objects and zero height. In this template it only names the header data
    // set.
    master.height = 0;
    ReportBand lines;
    lines.kind = BandKind::DetailData;
    lines.dataSet = QStringLiteral("明细字段");
    lines.height = 55;
    lines.objects = {text(0, 300, 55, QStringLiteral("[明细字段.物品编码]")), text(300, 700, 55, QStringLiteral("[明细字段.物品名称]")),
                     text(1000, 300, 55, QStringLiteral("[明细字段.单价]")), text(1300, 300, 55, QStringLiteral("[明细字段.金额]"))};
    // Only the name cell, the widest at 700, is marked canGrow.
    lines.objects[1].canGrow = true;
    // Both money columns share one format string through a chained assignment.
    lines.objects[2].format = lines.objects[3].format = QStringLiteral("#,##0.00");
    ReportBand total;
    total.kind = BandKind::Summary;
    total.height = 60;
    // The summary computes the detail amount sum twice: once formatted with "#,##0.00" and once
    // passed to CAPITAL.
    total.objects = {text(0, 1600, 60, QStringLiteral("合计：[FORMAT(SUM(明细字段.金额),'#,##0.00')]  大写：[CAPITAL(SUM(明细字段.金额))]"))};
    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 50;
    footer.objects = {text(0, 1600, 50, QStringLiteral("第[PAGE]页 共[PAGES]页"), FrameNone)};
    // The bands are in order: page header, column header, master, detail, summary, page footer.
    t.bands = {title, head, master, lines, total, footer};
    return t;
}

// Baseline: only the 5,000-row fetch, to compare against the PDF benchmark, which repeats the same
// fetch each iteration.
void BM_List5000_FetchRows(benchmark::State& state) {
    Tfm_DM& dm = benchDb();
    for (auto _ : state) benchmark::DoNotOptimize(dm.rows(kListSql).size());
}
BENCHMARK(BM_List5000_FetchRows)->Unit(benchmark::kMillisecond);

void BM_List5000_ToPdf(benchmark::State& state) {
    ensureGuiApp();
    Tfm_DM& dm = benchDb();
    int pages = 0;
    // A fresh engine and a fresh fetch each iteration, so the time covers fetch, layout and PDF
    // writing together.
    for (auto _ : state) {
        ReportEngine e;
        e.setTemplate(defaultListTemplate(QStringLiteral("物品列表"), listColumns()));
        e.addDataSet(listData(dm.rows(kListSql)));
        const ReportDocument doc = e.prepare();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc.pdfBytes().size());
    }
    // pages is overwritten every iteration, so the counter reports the page count of the last run.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_List5000_ToPdf)->Unit(benchmark::kMillisecond);

void BM_List5000_LayoutOnly(benchmark::State& state) {
    ensureGuiApp();
    // The rows are fetched once, before the loop. Only template setup, data wrapping and prepare
    // are timed, and no PDF bytes are made.
    const RowSet rows = benchDb().rows(kListSql);
    for (auto _ : state) {
        ReportEngine e;
        e.setTemplate(defaultListTemplate(QStringLiteral("物品列表"), listColumns()));
        e.addDataSet(listData(rows));
        benchmark::DoNotOptimize(e.prepare().pageCount());
    }
}
BENCHMARK(BM_List5000_LayoutOnly)->Unit(benchmark::kMillisecond);

void BM_Document100_FetchRows(benchmark::State& state) {
    Tfm_DM& dm = benchDb();
    for (auto _ : state) benchmark::DoNotOptimize(dm.rows(kLinesSql).size());
}
BENCHMARK(BM_Document100_FetchRows)->Unit(benchmark::kMillisecond);

void BM_Document100_ToPdf(benchmark::State& state) {
    ensureGuiApp();
    Tfm_DM& dm = benchDb();
    // The header data is one in-memory row of two columns, built outside the loop, so only the
    // detail lines come from the database.
    auto headCols = std::make_shared<const Columns>(QStringList{QStringLiteral("BillNo"), QStringLiteral("dtDate")});
    const RowSet head(headCols, {Row(headCols, {QStringLiteral("CG20260301-0001"), QStringLiteral("2026-03-01 00:00:00")})});
    int pages = 0;
    for (auto _ : state) {
        ReportEngine e;
        e.setTemplate(documentTemplate());
        // Maps BillNo and dtDate to the field names the page header refers to in square brackets.
        e.addDataSet(ReportDataSet::fromRowSet(QStringLiteral("报表字段"), head,
                                               {{QStringLiteral("BillNo"), QStringLiteral("单号")}, {QStringLiteral("dtDate"), QStringLiteral("日期")}}));
        e.addDataSet(ReportDataSet::fromRowSet(QStringLiteral("明细字段"), dm.rows(kLinesSql),
                                               {{QStringLiteral("code"), QStringLiteral("物品编码")}, {QStringLiteral("name"), QStringLiteral("物品名称")},
                                                {QStringLiteral("dj"), QStringLiteral("单价"), true}, {QStringLiteral("je"), QStringLiteral("金额"), true}}));
        // Supplies the variable named in square brackets in the title text.
        e.setVariable(QStringLiteral("单位名称"), QStringLiteral("测试商贸公司"));
        const ReportDocument doc = e.prepare();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc.pdfBytes().size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Document100_ToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
