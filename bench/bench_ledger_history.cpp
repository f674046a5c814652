// The month movement summary of every store against the history around the
// month: one business generated at the same rate over 2 months and over 24
// months (the same goods, stores and lines per month), and the summary of a
// month with 1 month of history before it (the short history's last month),
// with 23 months before it (the long history's last month) and with 22 months
// after it (the long history's second month). Each is run beside its own
// statements read bare, interleaved, and the medians are compared: the
// summary's cost should follow the month and the keys it shows, not the
// history before or after it.
//
// The databases are generated on SQLite in a temporary folder; with
// LNJXC_HISTORY_BENCH_PG set to a server connection without a database name
// ("host=... port=... user=... password=...") they are made on that server as
// lnjxc_bench_history2 and lnjxc_bench_history24 (kept and reused: drop them to
// generate again). Run alone: --benchmark_filter=LedgerHistory.
#include "BenchSupport.h"
#include "Generator.h"
#include "data/Database.h"
#include "data/NativeFetch.h"
#include "queries/StockLedger.h"
#include "queries/StockReports.h"
#include "shell/Connection.h"
#include "shell/ProgramSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace lnjxc;

namespace {

// The last day of both histories, and the rate they share.
const QDate kEnd(2026, 6, 30);
constexpr qint64 kLinesPerMonth = 5000;

struct History {
    std::unique_ptr<Tfm_DM> dm;
    int months = 0;
};

// A generated history of `months` months ending at kEnd, opened on its own connection.
History makeHistory(int months) {
    static int argc = 1;
    static char name[] = "lnjxc_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    static QTemporaryDir temp;
    History h;
    h.months = months;
    h.dm = std::make_unique<Tfm_DM>(QStringLiteral("history_%1").arg(months));
    const QString server = qEnvironmentVariable("LNJXC_HISTORY_BENCH_PG");
    ConnectionTarget target;
    QString error;
    bool fresh = true;
    if (server.isEmpty()) {
        target.sqliteFile = QDir(temp.path()).filePath(QStringLiteral("history%1.db").arg(months));
        if (!ConnectionService::createEmbedded(target.sqliteFile, &error)) throw std::runtime_error(error.toStdString());
    } else {
        const QString db = QStringLiteral("lnjxc_bench_history%1").arg(months);
        ConnectionTarget m;
        if (!gendata::parseTarget(server + QStringLiteral(" dbname=postgres"), m)) throw std::runtime_error("cannot read LNJXC_HISTORY_BENCH_PG");
        Tfm_DM maintenance(QStringLiteral("history_maintenance"));
        if (!maintenance.open(m, &error)) throw std::runtime_error(error.toStdString());
        fresh = !ConnectionService::serverDatabaseExists(maintenance, db);
        if (fresh && !ConnectionService::createServerDatabase(maintenance, db, &error)) throw std::runtime_error(error.toStdString());
        gendata::parseTarget(server + QStringLiteral(" dbname=") + db, target);
    }
    if (!h.dm->open(target, &error)) throw std::runtime_error(error.toStdString());
    ProgramSchema::migrate(*h.dm);
    if (fresh) {
        gendata::Options o;
        o.end = kEnd;
        o.days = int(kEnd.addMonths(-months).daysTo(kEnd));
        o.lines = kLinesPerMonth * months;
        o.goods = 300;
        o.stores = 3;
        o.partners = 300;
        o.employees = 20;
        o.quiet = true;
        o.bulk = true;
        QElapsedTimer t;
        t.start();
        gendata::generate(*h.dm, o);
        h.dm->exec(QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "history of %d months: %lld lines generated in %.1f s\n", months, (long long)o.lines, double(t.elapsed()) / 1000);
    }
    return h;
}

History& shortHistory() {
    static History h = makeHistory(2);
    return h;
}
History& longHistory() {
    static History h = makeHistory(24);
    return h;
}

ledger::LedgerFilter monthOf(const QDate& first) {
    ledger::LedgerFilter f;
    f.begin = first;
    f.end = first.addMonths(1).addDays(-1);
    return f;
}

// The summary's statements read bare; each one's time into `each` when given.
qint64 readBare(Tfm_DM& dm, const ledger::LedgerFilter& f, std::vector<std::vector<double>>* each = nullptr) {
    const WidePageCache wide(dm);  // as the summary reads
    qint64 rows = 0;
    const std::vector<ledger::LedgerStatement> statements = ledger::summaryStatements(dm.dialect(), f);
    if (each) each->resize(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        QElapsedTimer t;
        t.start();
        const std::optional<RowSet> rs = NativeFetch::rows(dm.ado_Con(), dm.dialect(), statements[i].text, statements[i].values);
        if (!rs) throw std::runtime_error("no native handle on the connection");
        rows += rs->size();
        if (each) (*each)[i].push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return rows;
}

// For scale, what the summary read before it kept month ends: every balance
// with its names, and every movement from the period's first day on (taken
// back from the balance for the opening) per key and class; read bare.
qint64 readFromBalances(Tfm_DM& dm, const ledger::LedgerFilter& f) {
    const QString balances = QStringLiteral(
        "SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je, C.Code, C.Name, D.Code, D.Name, D.PY, D.prop, D.spdl, D.sppp, D.spxh, D.spdw, "
        "F.Name FROM tStoreBalance S JOIN tBase C ON C.AutoID = S.StoreID JOIN tProduct D ON D.AutoID = S.SPID "
        "LEFT JOIN tProductClass F ON F.AutoID = D.TypeID");
    const QString since = QStringLiteral(
        "SELECT X.StoreID, X.SPID, X.Status, X.cls, SUM(X.sl), SUM(X.je) FROM (SELECT M.StoreID, M.SPID, M.Status, M.sl, M.je, "
        "CASE WHEN A.dtDate >= ? THEN 0 WHEN A.BillType = 4 AND M.StoreID <> A.StoreID THEN 104 ELSE A.BillType END AS cls "
        "FROM tRKMaster A CROSS JOIN tStockMove M WHERE M.BillID = A.AutoID AND M.StoreID IS NOT NULL AND A.dtDate >= ?) X "
        "GROUP BY X.StoreID, X.SPID, X.Status, X.cls");
    qint64 rows = 0;
    for (const auto& [sql, values] : {std::pair{balances, QVariantList{}},
                                      std::pair{since, QVariantList{f.end.addDays(1).startOfDay(), f.begin.startOfDay()}}}) {
        const std::optional<RowSet> rs = NativeFetch::rows(dm.ado_Con(), dm.dialect(), sql, values);
        if (!rs) throw std::runtime_error("no native handle on the connection");
        rows += rs->size();
    }
    return rows;
}

struct Case {
    const char* name;
    Tfm_DM* dm;
    ledger::LedgerFilter filter;
    std::vector<double> bare, summary, form, fromBalances;
    std::vector<std::vector<double>> statements;  // the bare time of each statement
    size_t rows = 0;
    double ownBytes = 0, rssBytes = 0;
};

void BM_LedgerHistory_Ratio(benchmark::State& state) {
    std::vector<Case> cases;
    try {
        const QDate last(kEnd.year(), kEnd.month(), 1);
        cases.push_back({"short_last", shortHistory().dm.get(), monthOf(last)});
        cases.push_back({"long_last", longHistory().dm.get(), monthOf(last)});
        cases.push_back({"long_second", longHistory().dm.get(), monthOf(last.addMonths(-22))});
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    // Bytes per row of the grid's rows: their own count, and what the first
    // load of each case grew the process by (memory freed by an earlier case
    // may be reused, so only the first case's figure is a first load).
    for (Case& c : cases) {
        const long before = bench::residentBytes("VmRSS");
        const ledger::Summary s = ledger::movementSummary(*c.dm, c.filter);
        const RowSet grid = stockReports::summaryRows(s);
        const long after = bench::residentBytes("VmRSS");
        c.rows = s.size();
        if (c.rows) {
            c.ownBytes = double(grid.memoryBytes()) / double(c.rows);
            c.rssBytes = double(after - before) / double(c.rows);
        }
    }
    for (auto _ : state) {
        for (int round = 0; round < 21; ++round) {
            for (Case& c : cases) {
                QElapsedTimer t;
                t.start();
                benchmark::DoNotOptimize(readBare(*c.dm, c.filter, &c.statements));
                c.bare.push_back(double(t.nsecsElapsed()) / 1e6);
                t.restart();
                benchmark::DoNotOptimize(ledger::movementSummary(*c.dm, c.filter).size());
                c.summary.push_back(double(t.nsecsElapsed()) / 1e6);
                t.restart();
                benchmark::DoNotOptimize(stockReports::summaryRows(ledger::movementSummary(*c.dm, c.filter)).size());
                c.form.push_back(double(t.nsecsElapsed()) / 1e6);
                t.restart();
                benchmark::DoNotOptimize(readFromBalances(*c.dm, c.filter));
                c.fromBalances.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
    }
    const double base = bench::median(cases[0].summary), baseBefore = bench::median(cases[0].fromBalances);
    for (const Case& c : cases) {
        const std::string n = c.name;
        state.counters[n + "_rows"] = double(c.rows);
        state.counters[n + "_bare_ms"] = bench::median(c.bare);
        state.counters[n + "_summary_ms"] = bench::median(c.summary);
        state.counters[n + "_over_bare"] = bench::median(c.summary) / bench::median(c.bare);
        state.counters[n + "_form_over_bare"] = bench::median(c.form) / bench::median(c.bare);
        state.counters[n + "_over_short"] = bench::median(c.summary) / base;
        state.counters[n + "_from_balances_bare_ms"] = bench::median(c.fromBalances);
        state.counters[n + "_from_balances_over_short"] = bench::median(c.fromBalances) / baseBefore;
        state.counters[n + "_own_bytes_per_row"] = c.ownBytes;
        state.counters[n + "_rss_bytes_per_row"] = c.rssBytes;
        const char* names[] = {"_openings_ms", "_moves_ms", "_consumption_ms"};
        for (size_t i = 0; i < c.statements.size() && i < std::size(names); ++i) state.counters[n + names[i]] = bench::median(c.statements[i]);
    }
}
BENCHMARK(BM_LedgerHistory_Ratio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
