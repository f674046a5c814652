// The stock ledgers on a generated business: a month's movement summary of
// every store, a month's movement detail of one store and the ledger of one
// key, each beside the bare SQL that reads the same rows, and the summary's
// opening summed over the whole history (what the ledgers avoid) for scale.
//
// LNJXC_LEDGER_BENCH_DB names the database as lnjxc-gen-data takes it (an
// SQLite file or "host=... dbname=..."); it is brought to the program's
// schema (the ledger's indexes are added), so give it a copy. Without it a small
// business (20,000 lines) is generated in a temporary folder.
#include "BenchSupport.h"
#include "LedgerBare.h"
#include "shell/Connection.h"
#include "data/Database.h"
#include "data/NativeFetch.h"
#include "shell/ProgramSchema.h"
#include "queries/StockLedger.h"
#include "queries/StockReports.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace lnjxc;

namespace {

struct LedgerBench {
    Tfm_DM* dm = nullptr;
    QDate first, last;  // the calendar month of the last document
    qint64 store = 0;   // the store of the detail
    ledger::LedgerKey key;
};

LedgerBench& bench() {
    static LedgerBench b;
    if (b.dm) return b;
    static int argc = 1;
    static char name[] = "lnjxc_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    static Tfm_DM dm(QStringLiteral("ledger_bench"));
    static QTemporaryDir temp;
    const QString given = bench::openGivenOrGenerated(dm, "LNJXC_LEDGER_BENCH_DB", QDir(temp.path()).filePath(QStringLiteral("ledger.db")));
    if (!given.isEmpty()) {
        // The ledger's indexes on a database made before them.
        const bool indexed = Schema::applied(dm).size() == ProgramSchema::steps().size();
        ProgramSchema::migrate(dm);
        // Statistics for the new indexes; on PostgreSQL also the visibility
        // map that lets the documents' index answer alone (what autovacuum
        // keeps on a working database).
        if (!indexed) {
            dm.exec(QStringLiteral("ANALYZE tStockMove"));
            dm.exec(QStringLiteral("ANALYZE tRKMaster"));
            if (dm.dialect().isPostgres()) dm.exec(QStringLiteral("VACUUM tRKMaster"));
        }
    }
    const Row last = dm.rows(QStringLiteral("SELECT MAX(dtDate) AS d FROM tRKMaster")).first();
    const QDate lastDay = last.dateTime(QStringLiteral("d")).date();
    b.first = QDate(lastDay.year(), lastDay.month(), 1);
    b.last = b.first.addMonths(1).addDays(-1);
    const Row busiest = dm.rows(QStringLiteral("SELECT StoreID, SPID, Status, COUNT(*) AS n FROM tStockMove WHERE StoreID IS NOT NULL "
                                               "GROUP BY StoreID, SPID, Status ORDER BY n DESC LIMIT 1"))
                            .first();
    b.key = {busiest.id(QStringLiteral("StoreID")), busiest.id(QStringLiteral("SPID")), busiest.text(QStringLiteral("Status"))};
    b.store = b.key.store;
    std::fprintf(stderr, "ledger bench database: %s, %lld lines, %lld movements, month %s to %s\n",
                 qPrintable(given.isEmpty() ? QStringLiteral("generated") : given),
                 dm.scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail")).toLongLong(),
                 dm.scalar(QStringLiteral("SELECT COUNT(*) FROM tStockMove")).toLongLong(), qPrintable(b.first.toString(Qt::ISODate)),
                 qPrintable(b.last.toString(Qt::ISODate)));
    b.dm = &dm;
    return b;
}

ledger::LedgerFilter month(const SqlFilter& where = {}) {
    ledger::LedgerFilter f;
    f.begin = bench().first;
    f.end = bench().last;
    f.where = where;
    return f;
}

using bench::readNative;

// A bare benchmark: the statement read value by value on every iteration.
void bare(benchmark::State& state, const QString& sql, const QVariantList& values) {
    Tfm_DM& dm = *bench().dm;
    qint64 rows = 0;
    for (auto _ : state) rows = readNative(dm, sql, values);
    state.counters["rows"] = double(rows);
}

QVariantList periodValues() { return {bench().first.startOfDay(), bench().last.addDays(1).startOfDay()}; }

// ---------------------------------------------------------------- summary

void BM_LedgerSummaryMonth(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    size_t rows = 0;
    for (auto _ : state) rows = ledger::movementSummary(dm, month()).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LedgerSummaryMonth)->Unit(benchmark::kMillisecond);

// The summary's own statements (month-end openings with the names of every
// key, the month's movements per key and class, the consumption per key),
// read value by value through the same reader.
qint64 readSummaryStatements(Tfm_DM& dm, const ledger::LedgerFilter& f) {
    const WidePageCache wide(dm);  // as the summary reads
    qint64 rows = 0;
    for (const ledger::LedgerStatement& st : ledger::summaryStatements(dm.dialect(), f)) rows += readNative(dm, st.text, st.values);
    return rows;
}

void BM_LedgerSummaryMonth_BareSql(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    qint64 rows = 0;
    for (auto _ : state) rows = readSummaryStatements(dm, month());
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LedgerSummaryMonth_BareSql)->Unit(benchmark::kMillisecond);

// Side by side, interleaved, medians: the bare statements, the summary, and
// the summary with the rows the form's grid holds; bytes per row by the grid
// rows' own count and by what the first summary grew the process by.
void BM_LedgerSummaryMonth_Ratio(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    const ledger::LedgerFilter f = month();
    std::vector<double> bare, summary, form;
    size_t rows = 0;
    double own = 0, rss = 0;
    {
        const long before = bench::residentBytes("VmRSS");
        const ledger::Summary first = ledger::movementSummary(dm, f);
        const RowSet grid = stockReports::summaryRows(first);
        const long after = bench::residentBytes("VmRSS");
        rows = first.size();
        if (rows) {
            own = double(grid.memoryBytes()) / double(rows);
            rss = double(after - before) / double(rows);
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer t;
            t.start();
            benchmark::DoNotOptimize(readSummaryStatements(dm, f));
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            benchmark::DoNotOptimize(ledger::movementSummary(dm, f).size());
            summary.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            benchmark::DoNotOptimize(stockReports::summaryRows(ledger::movementSummary(dm, f)).size());
            form.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["bare_ms"] = bench::median(bare);
    state.counters["summary_ms"] = bench::median(summary);
    state.counters["form_rows_ms"] = bench::median(form);
    state.counters["summary_ratio"] = bench::median(summary) / bench::median(bare);
    state.counters["form_rows_ratio"] = bench::median(form) / bench::median(bare);
    state.counters["own_bytes_per_row"] = own;
    state.counters["rss_bytes_per_row"] = rss;
}
BENCHMARK(BM_LedgerSummaryMonth_Ratio)->Unit(benchmark::kMillisecond)->Iterations(1);

// The month's movements per key and kind alone, bare (no opening, no names).
void BM_LedgerMonthMovements_BareSql(benchmark::State& state) {
    bare(state, QStringLiteral(
        "SELECT M.StoreID, M.SPID, M.Status, A.BillType, SUM(M.sl), SUM(M.je) FROM tStockMove M JOIN tRKMaster A ON A.AutoID = M.BillID "
        "WHERE A.dtDate >= ? AND A.dtDate < ? AND M.StoreID IS NOT NULL GROUP BY M.StoreID, M.SPID, M.Status, A.BillType"),
         periodValues());
}
BENCHMARK(BM_LedgerMonthMovements_BareSql)->Unit(benchmark::kMillisecond);

// The opening summed over the whole history before the month, bare.
void BM_LedgerOpeningFromHistory_BareSql(benchmark::State& state) {
    bare(state, QStringLiteral(
        "SELECT M.StoreID, M.SPID, M.Status, SUM(M.sl), SUM(M.je) FROM tStockMove M JOIN tRKMaster A ON A.AutoID = M.BillID "
        "WHERE A.dtDate < ? AND M.StoreID IS NOT NULL GROUP BY M.StoreID, M.SPID, M.Status"),
         {bench().first.startOfDay()});
}
BENCHMARK(BM_LedgerOpeningFromHistory_BareSql)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- detail of one store

// One store, as the form's store box resolves it: on the movements' own column.
ledger::LedgerFilter monthOfOneStore() {
    ledger::LedgerFilter f = month();
    f.stores = QVariantList{bench().store};
    return f;
}

void BM_LedgerDetailMonthOneStore(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    size_t rows = 0;
    for (auto _ : state) rows = ledger::movementDetail(dm, monthOfOneStore()).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LedgerDetailMonthOneStore)->Unit(benchmark::kMillisecond);

// The bare read of the same movements with their names, the balances of
// their keys and the store's consumption lines of the month, with the page
// cache the ledger reads with.
void BM_LedgerDetailMonthOneStore_BareSql(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    qint64 rows = 0;
    for (auto _ : state) rows = bench::readStoreDetail(dm, bench().first, bench().last, bench().store);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LedgerDetailMonthOneStore_BareSql)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- one key

void BM_LedgerOneKeyMonth(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    ledger::LedgerFilter f = month();
    f.key = bench().key;
    size_t rows = 0;
    for (auto _ : state) rows = ledger::movementDetail(dm, f).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LedgerOneKeyMonth)->Unit(benchmark::kMicrosecond);

void BM_LedgerOneKeyHistory_BareSql(benchmark::State& state) {
    const ledger::LedgerKey& k = bench().key;
    bare(state, QStringLiteral("SELECT M.sl, M.je, M.BillID FROM tStockMove M WHERE M.StoreID = ? AND M.SPID = ? AND M.Status = ?"),
         {k.store, k.spid, k.status});
}
BENCHMARK(BM_LedgerOneKeyHistory_BareSql)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- distribution

void BM_StockDistribution(benchmark::State& state) {
    Tfm_DM& dm = *bench().dm;
    size_t rows = 0;
    for (auto _ : state) rows = ledger::stockDistribution(dm, QString(), QString(), {}).rows.size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_StockDistribution)->Unit(benchmark::kMillisecond);

void BM_StockDistribution_BareSql(benchmark::State& state) {
    bare(state, QStringLiteral("SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je, D.Code, D.Name, D.PY, D.spxh, F.Name, D.sppp, D.spdw "
                                      "FROM tStoreBalance S JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID "
                                      "LEFT JOIN tProductClass F ON F.AutoID = D.TypeID WHERE (S.sl <> 0 OR S.je <> 0) AND C.ccode = 1 "
                                      "ORDER BY S.SPID, S.Status"),
         {});
}
BENCHMARK(BM_StockDistribution_BareSql)->Unit(benchmark::kMillisecond);

}  // namespace
