// Read times that hold whatever the engine's statistics say: on a generated
// history (LNJXC_PLANS_BENCH_LINES document lines, 200,000 unless set, over
// the generator's two years ending 2026-06-29), the movement detail of the
// busiest store over the history's last month (the store on the movements'
// own column, as the ledgers take it, and for comparison named on the joined
// store row, as they were once given it), the movement summary of that
// month and the receivable detail of its last year, each beside bare
// statements that do the same work (the summary's: its month-end openings,
// movements and consumption), interleaved, medians compared; first on the
// history as generated and analysed, then after a day's writes (the last
// day's documents entered and approved again through the document service,
// dated the next day) and ANALYZE. On PostgreSQL it also reads the detail
// and the summary with the server's just-in-time compilation on and off.
//
// SQLite runs always, in a temporary folder (LNJXC_PLANS_BENCH_SQLITE names
// a file to keep the generated history in and copy from). PostgreSQL runs
// with LNJXC_PLANS_BENCH_PG set to a server connection without a database
// name ("host=... port=... user=... password=..."): the history is generated
// once as lnjxc_bench_plans_base_<lines> (drop it to generate again) and
// every run works on a fresh copy, lnjxc_bench_plans. Run alone:
// --benchmark_filter=LedgerPlans (--benchmark_repetitions=N for N runs).
#include "BenchSupport.h"
#include "Generator.h"
#include "LedgerBare.h"
#include "data/Database.h"
#include "finance/Ledger.h"
#include "queries/StockLedger.h"
#include "shell/Connection.h"
#include "shell/ProgramSchema.h"
#include "data/Vocabulary.h"
#include "stock/BillNumbering.h"
#include "stock/DocumentService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace lnjxc;

namespace {

// The last day of the generated history; the day's writes are dated the day after.
const QDate kLastDay(2026, 6, 29);
const QDate kWriteDay = kLastDay.addDays(1);
const QDate kMonth(2026, 6, 1);

qint64 historyLines() {
    bool ok = false;
    const qint64 n = qEnvironmentVariable("LNJXC_PLANS_BENCH_LINES").toLongLong(&ok);
    return ok && n > 0 ? n : 200000;
}

void ensureCoreApplication() {
    static int argc = 1;
    static char name[] = "lnjxc_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

void generateHistory(Tfm_DM& dm) {
    ProgramSchema::migrate(dm);
    gendata::Options o;
    o.lines = historyLines();
    o.end = kLastDay;
    o.bulk = true;
    o.quiet = true;
    QElapsedTimer t;
    t.start();
    gendata::generate(dm, o);
    dm.exec(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "plans bench: %s history of %lld lines generated in %.1f s\n", dm.dialect().isPostgres() ? "PostgreSQL" : "SQLite",
                 (long long)o.lines, double(t.elapsed()) / 1000);
}

// A fresh copy of the generated history on `dm`; throws when it cannot be made.
void openFreshHistory(Tfm_DM& dm, bool postgres) {
    QString error;
    if (!postgres) {
        static QTemporaryDir temp;
        const QString kept = qEnvironmentVariable("LNJXC_PLANS_BENCH_SQLITE");
        const QString base = kept.isEmpty() ? QDir(temp.path()).filePath(QStringLiteral("history.db")) : kept;
        ConnectionTarget t;
        t.engine = Engine::SQLite;
        if (!QFileInfo::exists(base)) {
            if (!ConnectionService::createEmbedded(base, &error)) throw std::runtime_error(error.toStdString());
            t.sqliteFile = base;
            Tfm_DM maker(QStringLiteral("plans_maker"));
            if (!maker.open(t, &error)) throw std::runtime_error(error.toStdString());
            generateHistory(maker);
        }  // closed: the log is folded into the file
        t.sqliteFile = QDir(temp.path()).filePath(QStringLiteral("run.db"));
        QFile::remove(t.sqliteFile);
        if (!QFile::copy(base, t.sqliteFile)) throw std::runtime_error("cannot copy the history");
        if (!dm.open(t, &error)) throw std::runtime_error(error.toStdString());
        return;
    }
    const QString server = qEnvironmentVariable("LNJXC_PLANS_BENCH_PG");
    const QString base = QStringLiteral("lnjxc_bench_plans_base_%1").arg(historyLines());
    const QString run = QStringLiteral("lnjxc_bench_plans");
    ConnectionTarget m, t;
    if (!gendata::parseTarget(server + QStringLiteral(" dbname=postgres"), m)) throw std::runtime_error("cannot read LNJXC_PLANS_BENCH_PG");
    Tfm_DM maintenance(QStringLiteral("plans_maintenance"));
    if (!maintenance.open(m, &error)) throw std::runtime_error(error.toStdString());
    if (!ConnectionService::serverDatabaseExists(maintenance, base)) {
        if (!ConnectionService::createServerDatabase(maintenance, base, &error)) throw std::runtime_error(error.toStdString());
        gendata::parseTarget(server + QStringLiteral(" dbname=") + base, t);
        Tfm_DM maker(QStringLiteral("plans_maker"));
        if (!maker.open(t, &error)) throw std::runtime_error(error.toStdString());
        generateHistory(maker);
    }
    // Names of our own, never typed: no quoting needed.
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(run));
    // The server's own workers may still be finishing on the base for a moment.
    for (int attempt = 1;; ++attempt) {
        try {
            maintenance.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(run, base));
            break;
        } catch (const DbError&) {
            if (attempt == 10) throw;
            QThread::msleep(500);
        }
    }
    maintenance.close();
    gendata::parseTarget(server + QStringLiteral(" dbname=") + run, t);
    if (!dm.open(t, &error)) throw std::runtime_error(error.toStdString());
    // A copy starts without statistics: the history's, as the base had them.
    dm.exec(QStringLiteral("ANALYZE"));
}

// A day's writes: the last day's stock documents (purchases, sales, transfers,
// other receipts and issues and their returns) entered again through the
// document service and approved, dated the next day. Answers how many were
// written and approved, and how many saves or approvals were refused.
std::pair<int, int> writeADay(Tfm_DM& dm) {
    DocumentService svc(dm);
    const QVariantList kinds{1, 2, 3, 4, 9, 10, 11, 12, 13};
    const SqlFilter ofKinds = SqlFilter::inList(QStringLiteral("BillType"), kinds);
    const RowSet heads = dm.rows(QStringLiteral("SELECT AutoID, BillNo, BillType, dtDate, StoreID, StoreID2, UnitID, wply, Handler, fkfs, "
                                                "SHXX, yhe, fkje FROM tRKMaster WHERE SHDate IS NOT NULL AND dtDate >= ? AND dtDate < ?") +
                                     ofKinds.sql(dm.dialect()) + QStringLiteral(" ORDER BY AutoID"),
                                 QVariantList{kLastDay.startOfDay(), kWriteDay.startOfDay()} + ofKinds.values());
    std::map<int, int> sequence;
    int written = 0, refused = 0;
    for (const Row& r : heads) {
        BillHeader h;
        const int kind = int(r.integer(QStringLiteral("BillType")));
        h.BillType = *billTypeFromInt(kind);
        h.BillNo = FormatBillNo(h.BillType, kWriteDay, ++sequence[kind]);
        h.dtDate = QDateTime(kWriteDay, r.dateTime(QStringLiteral("dtDate")).time());
        h.OptName = QStringLiteral("系统管理员");
        h.StoreID = r.id(QStringLiteral("StoreID"));
        h.StoreID2 = r.id(QStringLiteral("StoreID2"));
        h.UnitID = r.id(QStringLiteral("UnitID"));
        h.wply = r.text(QStringLiteral("wply"));
        h.Handler = r.text(QStringLiteral("Handler"));
        h.fkfs = r.text(QStringLiteral("fkfs"));
        h.SHXX = r.text(QStringLiteral("SHXX"));
        h.yhe = r.decimal(QStringLiteral("yhe"));
        h.fkje = r.decimal(QStringLiteral("fkje"));
        std::vector<BillLine> lines;
        for (const Row& l : dm.rows(QStringLiteral("SELECT spid, sl, dj, je, status FROM tRKDetail WHERE BillNo = ? ORDER BY autoid"),
                                    {r.text(QStringLiteral("BillNo"))})) {
            BillLine line;
            line.spid = l.id(QStringLiteral("spid"));
            line.sl = l.decimal(QStringLiteral("sl"));
            line.dj = l.decimal(QStringLiteral("dj"));
            line.je = l.decimal(QStringLiteral("je"));
            line.status = l.text(QStringLiteral("status"));
            lines.push_back(line);
        }
        BillOutcome outcome = svc.save(h, lines, BillMode::Add);
        if (outcome.ok) outcome = svc.approve(outcome.id, h.OptName);
        if (outcome.ok) {
            ++written;
        } else if (++refused <= 3) {
            std::fprintf(stderr, "  refused (kind %d): %s\n", kind, qPrintable(outcome.message));
        }
    }
    return {written, refused};
}

// One read of the program beside its bare statements.
struct Read {
    const char* name;
    std::function<void()> program, bare;
    std::vector<double> programMs, bareMs;
};

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Rounds of every read, bare and program in turn; the medians and their
// ratio into the counters, under `phase`.
void measure(benchmark::State& state, std::vector<Read>& reads, const std::string& phase, int rounds) {
    for (Read& r : reads) {
        r.programMs.clear();
        r.bareMs.clear();
        r.bare();  // warm: the pages every read needs
        r.program();
    }
    for (int i = 0; i < rounds; ++i) {
        for (Read& r : reads) {
            r.bareMs.push_back(timed(r.bare));
            r.programMs.push_back(timed(r.program));
        }
    }
    for (const Read& r : reads) {
        const std::string n = std::string(r.name) + "_" + phase;
        const double program = bench::median(r.programMs), bare = bench::median(r.bareMs);
        state.counters[n + "_ms"] = program;
        state.counters[n + "_bare_ms"] = bare;
        state.counters[n + "_ratio"] = program / bare;
        std::fprintf(stderr, "  %-28s program %8.2f ms  bare %8.2f ms  ratio %.2f\n", n.c_str(), program, bare, program / bare);
    }
}

void BM_LedgerPlans(benchmark::State& state) {
    const bool postgres = state.range(0) == 1;
    if (postgres && qEnvironmentVariable("LNJXC_PLANS_BENCH_PG").isEmpty())
        return state.SkipWithError("LNJXC_PLANS_BENCH_PG is not set");
    ensureCoreApplication();
    static int serial = 0;
    Tfm_DM dm(QStringLiteral("plans_%1").arg(++serial));
    try {
        openFreshHistory(dm, postgres);
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    const QDate monthEnd = kMonth.addMonths(1).addDays(-1);
    const QDate yearStart = monthEnd.addYears(-1).addDays(1);
    const qint64 store =
        dm.rows(QStringLiteral("SELECT M.StoreID, COUNT(*) AS n FROM tStockMove M JOIN tRKMaster A ON A.AutoID = M.BillID "
                               "WHERE A.dtDate >= ? AND A.dtDate < ? AND M.StoreID IS NOT NULL GROUP BY M.StoreID ORDER BY n DESC, M.StoreID"),
                {kMonth.startOfDay(), monthEnd.addDays(1).startOfDay()})
            .first()
            .id(QStringLiteral("StoreID"));
    ledger::LedgerFilter detail, summary;
    detail.begin = summary.begin = kMonth;
    detail.end = summary.end = monthEnd;
    detail.stores = QVariantList{store};
    ledger::LedgerFilter detailByRow = summary;
    detailByRow.where = SqlFilter(QStringLiteral("C.AutoID = ?"), {store});
    const finance::LedgerFilter receivable{yearStart, monthEnd, QString()};

    size_t detailRows = 0, summaryRows = 0, receivableRows = 0;
    std::vector<Read> reads{
        {"detail", [&] { detailRows = ledger::movementDetail(dm, detail).size(); },
         [&] { benchmark::DoNotOptimize(bench::readStoreDetail(dm, kMonth, monthEnd, store)); }, {}, {}},
        // The same store named on the joined store row, as the ledgers were
        // given it before: for comparison.
        {"detail_by_store_row", [&] { benchmark::DoNotOptimize(ledger::movementDetail(dm, detailByRow).size()); },
         [&] { benchmark::DoNotOptimize(bench::readStoreDetail(dm, kMonth, monthEnd, store)); }, {}, {}},
        {"summary", [&] { summaryRows = ledger::movementSummary(dm, summary).size(); },
         [&] {
             const WidePageCache wide(dm);  // as the summary reads
             for (const ledger::LedgerStatement& st : ledger::summaryStatements(dm.dialect(), summary))
                 benchmark::DoNotOptimize(bench::readNative(dm, st.text, st.values));
         },
         {}, {}},
        {"receivable", [&] { receivableRows = size_t(finance::ledgerDetailRows(dm, finance::LedgerSide::Receivable, receivable).size()); },
         [&] { benchmark::DoNotOptimize(bench::readReceivableDetail(dm, yearStart, monthEnd)); }, {}, {}},
    };
    constexpr int kRounds = 11;
    for (auto _ : state) {
        std::fprintf(stderr, "plans bench on %s, store %lld:\n", postgres ? "PostgreSQL" : "SQLite", (long long)store);
        measure(state, reads, "before", kRounds);
        const auto [written, refused] = writeADay(dm);
        dm.exec(QStringLiteral("ANALYZE"));
        state.counters["day_documents"] = written;
        state.counters["day_refused"] = refused;
        measure(state, reads, "after", kRounds);
        if (postgres) {
            // The server's just-in-time compilation on one ledger read, then off again.
            for (Read* r : {&reads[0], &reads[2]}) {
                std::vector<double> on, off;
                for (int i = 0; i < 7; ++i) {
                    dm.exec(QStringLiteral("SET jit TO on"));
                    on.push_back(timed(r->program));
                    dm.exec(QStringLiteral("SET jit TO off"));
                    off.push_back(timed(r->program));
                }
                const std::string n = std::string(r->name) + "_jit";
                state.counters[n + "_on_ms"] = bench::median(on);
                state.counters[n + "_off_ms"] = bench::median(off);
                std::fprintf(stderr, "  %-28s on %8.2f ms  off %8.2f ms\n", n.c_str(), bench::median(on), bench::median(off));
            }
        }
    }
    state.counters["detail_rows"] = double(detailRows);
    state.counters["summary_rows"] = double(summaryRows);
    state.counters["receivable_rows"] = double(receivableRows);
}
BENCHMARK(BM_LedgerPlans)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
