// Ordering codes without regard to letter case (Dialect::orderText) beside the
// bare ORDER BY on their text, on both engines, through the program's reader:
// 200,000 codes in mixed case, full-width and accented letters. Each round
// runs every case once in turn; the figures are the medians of the rounds.
//
// SQLite always (a temporary file); PostgreSQL when LNJXC_BENCH_PG holds a
// server ("host=... port=... user=... password=..."): the scratch database
// lnjxc_bench_order is made on it once.
#include "BenchSupport.h"
#include "data/Dialect.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

using namespace lnjxc;

namespace {

// Every query must return exactly this many rows; run() reports any other count as an error.
constexpr int kRows = 200000;
// Nine rounds give nine timings per case, and the median is the fifth after sorting.
constexpr int kRounds = 9;

// The codes: stems in mixed case and scripts, numbers spread over the range.
QString fillSql(bool postgres) {
    // Twelve stems: row i takes stem (i * 7919) % 12 and the number (i * 104729) % 1000003. For i
    // = 1 that is stem 11, 'Éd', and 104729, so the code is 'Éd-104729'. Every code stays well
    // under the 30 characters of the column.
    const QString stems = QStringLiteral("'Ab','ab','AC','ＰＲＯ','Äb','sp','SP','Dw','dW','ｐｒｏ','äB','Éd'");
    // PostgreSQL arrays count from 1, hence the 1 + in the index. In both strings the doubled
    // percent signs become the SQL modulo operator once the arguments are filled in.
    if (postgres)
        return QStringLiteral("INSERT INTO tOrderBench (AutoID, code) SELECT i, (ARRAY[%1])[1 + (i * 7919) %% 12] || '-' || "
                              "((i * 104729) %% 1000003) FROM generate_series(CAST(1 AS BIGINT), %2) AS s(i)")
            .arg(stems)
            .arg(kRows)
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    // A recursive CTE counts i from 1 to kRows, and json_extract on a json_array picks the stem,
    // counting from 0.
    return QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %2) "
                          "INSERT INTO tOrderBench (AutoID, code) SELECT i, json_extract(json_array(%1), '$[' || ((i * 7919) %% 12) || ']') "
                          "|| '-' || ((i * 104729) %% 1000003) FROM s")
        .arg(stems)
        .arg(kRows)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

void prepareTable(Tfm_DM& dm) {
    const bool pg = dm.dialect().isPostgres();
    // The cases treat the {TEXT:30} column on PostgreSQL as citext, so the extension is made
    // first.
    if (pg) dm.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    // Dropping first lets preparation run again on a connection that already has the table.
    dm.exec(QStringLiteral("DROP TABLE IF EXISTS tOrderBench"));
    dm.exec(dm.dialect().ddl(QStringLiteral("CREATE TEMP TABLE tOrderBench (AutoID {BIGINT}, code {TEXT:30})")));
    dm.exec(fillSql(pg));
    // The planner gets statistics before any timing.
    dm.exec(QStringLiteral("ANALYZE tOrderBench"));
}

using Cases = std::vector<std::pair<std::string, QString>>;

// The first case of each list is the baseline that every other median is divided by. On PostgreSQL
// the bare cases sort the text cast with the default and with the "C" collation; on SQLite BINARY
// sorts by bytes and the bare column by its own NOCASE collation.
Cases casesOf(const Dialect& d) {
    const QString select = QStringLiteral("SELECT AutoID, code FROM tOrderBench ORDER BY ");
    if (d.isPostgres())
        return {{"text (bare)", select + QStringLiteral("CAST(code AS TEXT)")},
                {"text C (bare)", select + QStringLiteral("CAST(code AS TEXT) COLLATE \"C\"")},
                {"citext column", select + QStringLiteral("code")},
                {"orderText", select + d.orderText(QStringLiteral("code"))}};
    return {{"text binary (bare)", select + QStringLiteral("code COLLATE BINARY")},
            {"NOCASE column", select + QStringLiteral("code")},
            {"orderText", select + d.orderText(QStringLiteral("code"))}};
}

// Interleaved rounds; medians in ms per case, and each against the first.
void run(benchmark::State& state, Tfm_DM& dm) {
    const Cases cases = casesOf(dm.dialect());
    std::map<std::string, std::vector<double>> times;
    // With Iterations(1) the body runs once; in every round all cases run in the same order, so
    // any drift over time touches each case alike. Each timing covers the query and the building
    // of its RowSet.
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& [name, sql] : cases) {
                QElapsedTimer t;
                t.start();
                const RowSet rows = dm.rows(sql);
                times[name].push_back(double(t.nsecsElapsed()) / 1e6);
                if (rows.size() != kRows) state.SkipWithError("row count");
                benchmark::DoNotOptimize(rows);
            }
        }
    }
    // The vector is taken by value, so sorting leaves the stored times untouched.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double base = median(times[cases.front().first]);
    for (const auto& [name, sql] : cases) {
        const double m = median(times[name]);
        state.counters[name + " ms"] = m;
        state.counters[name + " x"] = m / base;
        std::fprintf(stderr, "%-12s %-20s %8.1f ms  %.2fx\n", dm.dialect().isPostgres() ? "PostgreSQL" : "SQLite", name.c_str(), m, m / base);
    }
}

void BM_TextOrder_SQLite(benchmark::State& state) {
    bench::ensureApplication();
    // The directory, and the database file in it, stay in place for the life of the process.
    static QTemporaryDir dir;
    static Tfm_DM& dm = *new Tfm_DM(QStringLiteral("bench_textorder_sqlite"));  // outlives the SQL drivers
    static bool ready = false;
    // Only the first call prepares the table; later calls reuse the filled one.
    if (!ready) {
        bench::openNewDatabase(dm, dir.path(), QStringLiteral("order.db"));
        prepareTable(dm);
        ready = true;
    }
    run(state, dm);
}
BENCHMARK(BM_TextOrder_SQLite)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TextOrder_PostgreSQL(benchmark::State& state) {
    const QString server = qEnvironmentVariable("LNJXC_BENCH_PG");
    if (server.isEmpty()) {
        state.SkipWithError("LNJXC_BENCH_PG not set");
        // SkipWithError comes before the state loop, so this empty loop runs no iteration.
        for (auto _ : state) {
        }
        return;
    }
    bench::ensureApplication();
    static Tfm_DM& dm = *new Tfm_DM(QStringLiteral("bench_textorder_pg"));
    static bool ready = false;
    if (!ready) {
        const QString name = QStringLiteral("lnjxc_bench_order");
        ConnectionTarget maintenance, own;
        QString error;
        // Both targets come from the same server text: one names the postgres maintenance
        // database, the other the scratch database.
        if (!gendata::parseTarget(server + QStringLiteral(" dbname=postgres"), maintenance) ||
            !gendata::parseTarget(server + QStringLiteral(" dbname=") + name, own)) {
            state.SkipWithError("LNJXC_BENCH_PG: cannot read it");
            for (auto _ : state) {
            }
            return;
        }
        {
            // The maintenance connection lives only in this block and is gone before the
            // benchmark's own connection opens; the scratch database is created only when it does
            // not exist yet.
            Tfm_DM m(QStringLiteral("bench_textorder_maintenance"));
            if (!m.open(maintenance, &error) ||
                (!ConnectionService::serverDatabaseExists(m, name) && !ConnectionService::createServerDatabase(m, name, &error))) {
                state.SkipWithError(error.toStdString().c_str());
                for (auto _ : state) {
                }
                return;
            }
        }
        // On any failure ready stays false, so a later call tries the whole setup again.
        if (!dm.open(own, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            for (auto _ : state) {
            }
            return;
        }
        prepareTable(dm);
        ready = true;
    }
    run(state, dm);
}
BENCHMARK(BM_TextOrder_PostgreSQL)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
