// The trade queries on the generated business, each beside the bare SQL they
// run: the engine's own C interface reading every cell (the floor), Qt's
// fetch of the same statement (a QVariant per cell), the program's fetch into
// typed cells, and the query form's whole load with its footer sums.
//
// LNJXC_BENCH_QUERY_DB names the database: an SQLite file (default
// /work/data/gen2m.db, made by `lnjxc-gen-data --lines 2000000 --end
// 2026-11-30`) or "host=... port=... user=... password=... dbname=...".
// The month is October 2026, the year December 2025 to November 2026.
#include "BenchSupport.h"
#include "Generator.h"
#include "frameworks/AppContext.h"
#include "data/Database.h"
#include "data/NativeFetch.h"
#include "frameworks/Notifier.h"
#include "data/Schema.h"
#include "shell/ProgramSchema.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/QueryFilterPanel.h"
#include "queries/QueryForms.h"

#include <QApplication>
#include <algorithm>
#include <fstream>
#include <string>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace lnjxc;

namespace {

// Keeps the latest info text, which the form cases check after measuring, and refuses every
// question.
class SilentNotifier : public Notifier {
public:
    void showInfo(QWidget*, const QString& text) override { last = text; }
    bool askYesNo(QWidget*, const QString&, bool) override { return false; }
    QString last;
};

// Setup shared by every case; ok stays false and error holds the reason until the database is
// open, migrated and the context built.
struct Bench {
    std::unique_ptr<Tfm_DM> dm;
    Session session;
    SilentNotifier notifier;
    std::unique_ptr<AppContext> ctx;
    bool ok = false;
    QString error;
};

// Setup is tried once only; after a failure each later call returns the same unready object, so
// every case skips with the same error.
Bench& bench() {
    // Kept to the end of the run: Qt's SQL registry goes before static objects.
    static Bench& b = *new Bench;
    static bool tried = false;
    if (tried) return b;
    tried = true;
    static int argc = 1;
    static char name[] = "lnjxc_bench";
    static char* argv[] = {name, nullptr};
    // The forms are widgets and need a QApplication; the offscreen platform lets them be built and
    // painted without a display.
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    QString given = qEnvironmentVariable("LNJXC_BENCH_QUERY_DB");
    if (given.isEmpty()) given = QStringLiteral("/work/data/gen2m.db");
    ConnectionTarget target;
    if (!gendata::parseTarget(given, target)) {
        b.error = QStringLiteral("cannot read ") + given;
        return b;
    }
    // A missing SQLite file is reported here, before any open is attempted.
    if (target.engine == Engine::SQLite && !QFile::exists(target.sqliteFile)) {
        b.error = QStringLiteral("no database at ") + given;
        return b;
    }
    b.dm = std::make_unique<Tfm_DM>(QStringLiteral("bench_queries"));
    if (!b.dm->open(target, &b.error)) return b;
    // Brought to the program's schema as a connection of the program would
    // (a database generated before money was stored exactly is converted once).
    try {
        ProgramSchema::migrate(*b.dm);
    } catch (const DbError& e) {
        b.error = e.providerMessage();
        return b;
    }
    // The query forms must be registered before FormRegistry::create can build them in formOf.
    registerQueryForms();
    // An administrator session, so the forms are built for an operator with full rights.
    b.session.OperatorName = QStringLiteral("测试员");
    b.session.OperatorIsAdmin = true;
    b.session.DefaultQueryMonths = 1;
    b.ctx.reset(new AppContext{*b.dm, b.session, b.notifier, Shell::instance()});
    b.ok = true;
    return b;
}

// Only the dates are set; every other filter value keeps its default.
QueryFilterValues period(const QDate& first, const QDate& last) {
    QueryFilterValues v;
    v.begin = first;
    v.end = last;
    return v;
}
QueryFilterValues october() { return period(QDate(2026, 10, 1), QDate(2026, 10, 31)); }
// Twelve months, from 1 December 2025 to 30 November 2026.
QueryFilterValues year() { return period(QDate(2025, 12, 1), QDate(2026, 11, 30)); }

// The statement the query sends for these filter values; it reaches bench().dm, so it is called
// only after the caller has checked that setup succeeded.
SqlStatement statementOf(const char* cls, const QueryFilterValues& v) {
    const QueryDefinition& def = queries::query(cls);
    return QuerySql::compose(def, bench().dm->dialect(), QuerySql::buildWhere(def, v), true);
}

// ---- the floor: the engine's C interface touching every cell

qint64 bareSqlite(sqlite3* db, const SqlStatement& st, const Dialect& dialect, int* rows) {
    // Answers -1 if the statement cannot be prepared, leaving *rows as it was; otherwise a
    // checksum over every cell, so no cell's read can be skipped.
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = st.text.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) return -1;
    for (int i = 0; i < st.values.size(); ++i) {
        const QVariant v = dialect.bindValue(st.values[i]);
        // Text values are bound as text with SQLITE_TRANSIENT, so SQLite copies the bytes before t
        // goes out of scope; every other value is bound as a 64-bit integer.
        if (v.metaType().id() == QMetaType::QString) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(s, i + 1, v.toLongLong());
        }
    }
    qint64 sum = 0;
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++*rows;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(s, c); break;
            case SQLITE_FLOAT: sum += qint64(sqlite3_column_double(s, c)); break;
            // A text cell adds its first byte plus its length: "ab" adds 97 + 2 = 99; NULL and
            // blob cells add nothing.
            case SQLITE_TEXT: sum += qint64(reinterpret_cast<const char*>(sqlite3_column_text(s, c))[0]) + sqlite3_column_bytes(s, c); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(s);
    return sum;
}

qint64 barePostgres(PGconn* conn, const SqlStatement& st, const Dialect& dialect, int* rows) {
    // libpq takes numbered placeholders ($1, $2, …) where the statement has question marks.
    const QByteArray sql = NativeFetch::numberedPlaceholders(st.text).toUtf8();
    std::vector<QByteArray> store;
    std::vector<const char*> values;
    // Every parameter is sent as text with no declared type, so the server infers each type; store
    // keeps the bytes alive until PQexecParams returns.
    for (const QVariant& p : st.values) store.push_back(dialect.bindValue(p).toString().toUtf8());
    for (const QByteArray& s : store) values.push_back(s.constData());
    PGresult* r = PQexecParams(conn, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    qint64 sum = 0;
    const int nr = PQntuples(r), nc = PQnfields(r);
    // The result is read in text format; each non-null cell adds its first character plus its
    // length, the same checksum as the SQLite path.
    for (int i = 0; i < nr; ++i)
        for (int c = 0; c < nc; ++c)
            if (!PQgetisnull(r, i, c)) sum += PQgetvalue(r, i, c)[0] + PQgetlength(r, i, c);
    *rows = nr;
    PQclear(r);
    return sum;
}

// Reads through the connection Qt already holds: the driver's handle is a QVariant holding the
// sqlite3 or PGconn pointer, taken here through constData.
void runBare(benchmark::State& state, const char* cls, const QueryFilterValues& v) {
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    const SqlStatement st = statementOf(cls, v);
    const QVariant h = b.dm->ado_Con().driver()->handle();
    int rows = 0;
    for (auto _ : state) {
        // Reset every iteration, so the counter reports the rows of one run and not a running
        // total.
        rows = 0;
        if (b.dm->dialect().isSQLite())
            benchmark::DoNotOptimize(bareSqlite(*static_cast<sqlite3* const*>(h.constData()), st, b.dm->dialect(), &rows));
        else
            benchmark::DoNotOptimize(barePostgres(*static_cast<PGconn* const*>(h.constData()), st, b.dm->dialect(), &rows));
    }
    state.counters["rows"] = rows;
}

// The query form of a class over the period of `v`, not shown.
std::unique_ptr<Tfm_BaseOperate> formOf(const char* cls, const QueryFilterValues& v) {
    Bench& b = bench();
    QWidget* w = FormRegistry::create(QString::fromLatin1(cls), *b.ctx);
    std::unique_ptr<Tfm_BaseOperate> form(qobject_cast<Tfm_BaseOperate*>(w));
    form->setObjectName(form->definition().formName + QStringLiteral("child"));
    form->resize(1280, 720);
    form->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_Begin"))->setValue(v.begin);
    form->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_End"))->setValue(v.end);
    return form;
}

// The form's load: filter, fetch, grid and every footer item.
QString loadWithFooter(Tfm_BaseOperate& form, const QStringList& sums) {
    form.LoadList();
    QString footer;
    // Each named footer item is computed, but only the last text is returned.
    for (const QString& s : sums) footer = form.flatGrid()->footerText(form.grid()->columnIndex(s));
    return footer;
}

using bench::median;

// ---- side by side: runs alternate and the median of each counts, so that
// other work on the machine weighs on each alike.
void runRatio(benchmark::State& state, const char* cls, const QueryFilterValues& v, const QStringList& sums, int rounds) {
    // All rounds run inside a single iteration. Each round times the bare read, then the typed
    // load, then the whole form load, in that order, so a slow spell on the machine touches all
    // three.
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    const QueryDefinition& def = queries::query(cls);
    const SqlFilter where = QuerySql::buildWhere(def, v);
    const SqlStatement st = QuerySql::compose(def, b.dm->dialect(), where, true);
    const QVariant h = b.dm->ado_Con().driver()->handle();
    // The form is built once, outside the timing; each round only reloads it.
    std::unique_ptr<Tfm_BaseOperate> form = formOf(cls, v);
    std::vector<double> bares, typeds, wholes;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            rows = 0;
            if (b.dm->dialect().isSQLite())
                benchmark::DoNotOptimize(bareSqlite(*static_cast<sqlite3* const*>(h.constData()), st, b.dm->dialect(), &rows));
            else
                benchmark::DoNotOptimize(barePostgres(*static_cast<PGconn* const*>(h.constData()), st, b.dm->dialect(), &rows));
            bares.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            {
                // The row set dies at the end of this block, before the timer is read, so its
                // release counts in the typed time.
                RowSet r = QuerySql::load(*b.dm, def, where, true);
                benchmark::DoNotOptimize(r.size());
            }
            typeds.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            benchmark::DoNotOptimize(loadWithFooter(*form, sums));
            wholes.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    const double bare = median(bares), typed = median(typeds), whole = median(wholes);
    // The medians are taken first; a message from the form during the loads then turns the case
    // into an error instead of reporting its times.
    if (!b.notifier.last.isEmpty()) return state.SkipWithError(b.notifier.last.toStdString().c_str());
    state.counters["rows"] = rows;
    state.counters["bare_ms"] = bare;
    state.counters["fetch_ms"] = typed;
    state.counters["form_ms"] = whole;
    state.counters["fetch_ratio"] = typed / bare;
    state.counters["form_ratio"] = whole / bare;
    // The form grid's bytes per row, or 0 when the load found no rows.
    state.counters["bytes_per_row"] = form->grid()->rowCount() ? double(form->grid()->rows().memoryBytes()) / form->grid()->rowCount() : 0.0;
}

// ---- Qt's fetch: a QVariant per cell, kept as the lists kept them before.
void runQt(benchmark::State& state, const char* cls, const QueryFilterValues& v) {
    // Forward-only keeps Qt from caching rows for scrolling back. On PostgreSQL, high precision
    // makes numeric cells arrive as strings rather than doubles.
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    const SqlStatement st = statementOf(cls, v);
    size_t rows = 0;
    for (auto _ : state) {
        QSqlQuery q(b.dm->ado_Con());
        q.setForwardOnly(true);
        if (b.dm->dialect().isPostgres()) q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(st.text);
        for (const QVariant& p : st.values) q.addBindValue(b.dm->dialect().bindValue(p));
        q.exec();
        // Each row becomes its own vector of QVariant, sized to the column count before it is
        // filled.
        std::vector<std::vector<QVariant>> all;
        const int n = q.record().count();
        while (q.next()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i) row.push_back(q.value(i));
            all.push_back(std::move(row));
        }
        rows = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["rows"] = double(rows);
}

// ---- the program's fetch into typed cells (with the computed columns)
void runTyped(benchmark::State& state, const char* cls, const QueryFilterValues& v) {
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    const QueryDefinition& def = queries::query(cls);
    const SqlFilter where = QuerySql::buildWhere(def, v);
    RowSet rows;
    for (auto _ : state) {
        // The previous result is released before the next load, so that release is timed and two
        // results are never held at once.
        rows = RowSet();
        rows = QuerySql::load(*b.dm, def, where, true);
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["rows"] = rows.size();
    state.counters["bytes_per_row"] = rows.isEmpty() ? 0.0 : double(rows.memoryBytes()) / rows.size();
}

// ---- releasing a large result (its blocks go back to the pool)
void runRelease(benchmark::State& state, const char* cls, const QueryFilterValues& v) {
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    const QueryDefinition& def = queries::query(cls);
    const SqlFilter where = QuerySql::buildWhere(def, v);
    int n = 0;
    for (auto _ : state) {
        // The load runs with the timing paused, so only the release of the row set is measured.
        state.PauseTiming();
        auto rows = std::make_unique<RowSet>(QuerySql::load(*b.dm, def, where, true));
        n = rows->size();
        state.ResumeTiming();
        rows.reset();
    }
    state.counters["rows"] = n;
}

// ---- the form: filter, fetch, grid and footer sums
void runForm(benchmark::State& state, const char* cls, const QueryFilterValues& v, const QStringList& sums) {
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    // Built once; each iteration reloads the same form, and the case's label is the footer text
    // from the last load.
    std::unique_ptr<Tfm_BaseOperate> form = formOf(cls, v);
    QString footer;
    for (auto _ : state) {
        footer = loadWithFooter(*form, sums);
        benchmark::DoNotOptimize(footer);
    }
    // A message from the form turns the case into an error, though its times are still recorded.
    if (!b.notifier.last.isEmpty()) state.SkipWithError(b.notifier.last.toStdString().c_str());
    state.counters["rows"] = form->grid()->rowCount();
    state.SetLabel(footer.toStdString());
}

// Every footer item; the last one is shown as the case's label.
const QStringList kDocumentSums = {QStringLiteral("BillNo"), QStringLiteral("yhe"), QStringLiteral("fkje"), QStringLiteral("wfje"),
                                   QStringLiteral("zsl"), QStringLiteral("zje")};
// Sums for the line queries; the last item, je, becomes the label.
const QStringList kLineSums = {QStringLiteral("BillNo"), QStringLiteral("sl"), QStringLiteral("je")};
// Sums for the query by goods, whose first column is SPCode.
const QStringList kGroupSums = {QStringLiteral("SPCode"), QStringLiteral("sl"), QStringLiteral("je")};

void BM_MonthDocuments_BareC(benchmark::State& s) { runBare(s, "Tfm_CGJHCX", october()); }
void BM_MonthDocuments_QtFetch(benchmark::State& s) { runQt(s, "Tfm_CGJHCX", october()); }
void BM_MonthDocuments_Typed(benchmark::State& s) { runTyped(s, "Tfm_CGJHCX", october()); }
void BM_MonthDocuments_FormWithSums(benchmark::State& s) { runForm(s, "Tfm_CGJHCX", october(), kDocumentSums); }
// Each month case repeats for at least one second of measured time.
BENCHMARK(BM_MonthDocuments_BareC)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MonthDocuments_QtFetch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MonthDocuments_Typed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MonthDocuments_FormWithSums)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MonthLines_BareC(benchmark::State& s) { runBare(s, "Tfm_CGJHMXCX", october()); }
void BM_MonthLines_QtFetch(benchmark::State& s) { runQt(s, "Tfm_CGJHMXCX", october()); }
void BM_MonthLines_Typed(benchmark::State& s) { runTyped(s, "Tfm_CGJHMXCX", october()); }
void BM_MonthLines_FormWithSums(benchmark::State& s) { runForm(s, "Tfm_CGJHMXCX", october(), kLineSums); }
BENCHMARK(BM_MonthLines_BareC)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MonthLines_QtFetch)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MonthLines_Typed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MonthLines_FormWithSums)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_YearByGoods_BareC(benchmark::State& s) { runBare(s, "Tfm_CGHZCXProduct", year()); }
void BM_YearByGoods_Typed(benchmark::State& s) { runTyped(s, "Tfm_CGHZCXProduct", year()); }
void BM_YearByGoods_FormWithSums(benchmark::State& s) { runForm(s, "Tfm_CGHZCXProduct", year(), kGroupSums); }
// The year's grouped query gets at least two seconds.
BENCHMARK(BM_YearByGoods_BareC)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_YearByGoods_Typed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_YearByGoods_FormWithSums)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A large result: a year of purchase lines (about 300,000 rows).
void BM_YearLines_BareC(benchmark::State& s) { runBare(s, "Tfm_CGJHMXCX", year()); }
void BM_YearLines_QtFetch(benchmark::State& s) { runQt(s, "Tfm_CGJHMXCX", year()); }
void BM_YearLines_Typed(benchmark::State& s) { runTyped(s, "Tfm_CGJHMXCX", year()); }
void BM_YearLines_Release(benchmark::State& s) { runRelease(s, "Tfm_CGJHMXCX", year()); }
void BM_YearLines_FormWithSums(benchmark::State& s) { runForm(s, "Tfm_CGJHMXCX", year(), kLineSums); }
// Five fixed iterations, because each one loads the whole year of lines.
BENCHMARK(BM_YearLines_BareC)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearLines_QtFetch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearLines_Typed)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearLines_Release)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearLines_FormWithSums)->Unit(benchmark::kMillisecond)->Iterations(5);

// The ratio cases do their own rounds inside one iteration: 20 for the month's documents down to 3
// for the year's lines, fewer as results grow.
void BM_Ratio_MonthDocuments(benchmark::State& s) { runRatio(s, "Tfm_CGJHCX", october(), kDocumentSums, 20); }
void BM_Ratio_MonthLines(benchmark::State& s) { runRatio(s, "Tfm_CGJHMXCX", october(), kLineSums, 10); }
void BM_Ratio_YearByGoods(benchmark::State& s) { runRatio(s, "Tfm_CGHZCXProduct", year(), kGroupSums, 5); }
void BM_Ratio_YearLines(benchmark::State& s) { runRatio(s, "Tfm_CGJHMXCX", year(), kLineSums, 3); }
BENCHMARK(BM_Ratio_MonthDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratio_MonthLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratio_YearByGoods)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratio_YearLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- memory of a first load: what the process grows by to hold a year of
// purchase lines, by its resident set and by the row set's own count, and
// the peak of the load (the driver's buffers included) over what is kept.
// Run alone (--benchmark_filter=Memory), so that the load is the process's
// first: memory given back by earlier cases would hide the growth.
using bench::residentBytes;
using bench::resetPeak;

// Resetting the peak first makes VmHWM the high mark of this load alone; the growth is in
// residentBytes's own units. With before 100, after 160 and peak 220, peak_over_kept is (220 −
// 100) / (160 − 100) = 2.0. The max with 1 keeps the divisor positive when the resident set did
// not grow.
void runMemory(benchmark::State& state, const char* cls, const QueryFilterValues& v) {
    Bench& b = bench();
    if (!b.ok) return state.SkipWithError(b.error.toStdString().c_str());
    const QueryDefinition& def = queries::query(cls);
    const SqlFilter where = QuerySql::buildWhere(def, v);
    double perRowRss = 0, perRowOwn = 0, peakOverKept = 0;
    int n = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = residentBytes("VmRSS");
        const RowSet rows = QuerySql::load(*b.dm, def, where, true);
        const long after = residentBytes("VmRSS"), peak = residentBytes("VmHWM");
        n = rows.size();
        // An empty result leaves every counter at 0 rather than dividing by zero.
        if (n == 0) continue;
        perRowRss = double(after - before) / n;
        perRowOwn = double(rows.memoryBytes()) / n;
        peakOverKept = double(peak - before) / double(std::max<long>(1, after - before));
    }
    state.counters["rows"] = n;
    state.counters["rss_bytes_per_row"] = perRowRss;
    state.counters["own_bytes_per_row"] = perRowOwn;
    state.counters["peak_over_kept"] = peakOverKept;
}
void BM_Memory_YearLines(benchmark::State& s) { runMemory(s, "Tfm_CGJHMXCX", year()); }
// The same measure over a year of documents.
void BM_Memory_YearDocuments(benchmark::State& s) { runMemory(s, "Tfm_CGJHCX", year()); }
BENCHMARK(BM_Memory_YearLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Memory_YearDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
