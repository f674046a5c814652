// The service queries on a generated service history, each beside its own
// bare SQL read through the same reader (Tfm_DM::rows): one month of the
// ticket query (the form's load with its footer, colours and states), the
// year's commission summary and the year's repair gross profit (the figure
// functions with their per-row work). Runs alternate and the median of each
// counts, so that other work on the machine weighs on both alike.
//
// LNJXC_BENCH_SERVICE_DB names the database (an SQLite file or
// "host=... dbname=...", made e.g. by `lnjxc-gen-data --tickets 100000`);
// without it a small business with 5,000 tickets is generated in a temporary
// folder. The month is the last month with tickets, the year the 365 days up
// to the last completion.
#include "BenchSupport.h"
#include "data/Session.h"
#include "frameworks/AppContext.h"
#include "frameworks/Grid.h"
#include "frameworks/Notifier.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/Shell.h"
#include "queries/QueryForms.h"
#include "service/ServiceForms.h"
#include "service/ServiceQueryForms.h"
#include "shell/ProgramSchema.h"

#include <QElapsedTimer>
#include <QDir>
#include <functional>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace lnjxc;
using namespace lnjxc::service;

namespace {

class QuietNotifier : public Notifier {
public:
    void showInfo(QWidget*, const QString& text) override { last = text; }
    bool askYesNo(QWidget*, const QString&, bool) override { return false; }
    QString last;
};

struct ServiceBench {
    Tfm_DM dm{QStringLiteral("bench_service_queries")};
    Session session;
    QuietNotifier notifier;
    std::unique_ptr<AppContext> ctx;
    QDate monthBegin, monthEnd, yearBegin, yearEnd;
    QString error;
};

// With LNJXC_SHOTS naming a folder: a picture of every service form on the
// generated history (the month for the lists, the year for the reports), the
// commission summary's drill and a requisition summary's drill beside them.
void shootForms(ServiceBench& b) {
    const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    auto shot = [&dir](QWidget* w, const QString& name) {
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    };
    for (const QueryDefinition& d : serviceQueryCatalog()) {
        std::unique_ptr<QWidget> w(FormRegistry::create(d.className, *b.ctx));
        auto* f = qobject_cast<Tfm_BaseOperate*>(w.get());
        if (!f) continue;
        f->setObjectName(d.formName + QStringLiteral("child"));
        f->resize(1400, 800);
        const QDate from = d.className == QStringLiteral("Tfm_JJCX") || d.className == QStringLiteral("Tfm_LYCX") ? b.monthBegin : b.yearBegin;
        const QDate to = d.className == QStringLiteral("Tfm_JJCX") || d.className == QStringLiteral("Tfm_LYCX") ? b.monthEnd : b.yearEnd;
        for (const QueryFilter& p : d.filters)
            if (p.kind == FilterKind::Period && p.name != QStringLiteral("dt_YYBegin")) {
                f->filterEditor<TOptionalDateEdit>(p.name)->setValue(from);
                f->filterEditor<TOptionalDateEdit>(QString(p.name).replace(QStringLiteral("Begin"), QStringLiteral("End")))->setValue(to);
                break;
            }
        if (d.className == QStringLiteral("Tfm_YYWPG")) {
            f->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_YYBegin"))->setValue(b.monthBegin);
            f->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_YYEnd"))->setValue(b.monthEnd.addDays(1));
        }
        f->show();
        f->LoadList();
        shot(f, d.className);
        if (d.className == QStringLiteral("Tfm_WXTCHZ") && f->grid()->rowCount() > 0) {
            f->grid()->setCurrentRow(0);
            if (Tfm_WXTCMX* detail = static_cast<Tfm_WXTCHZ*>(f)->drillRow()) shot(detail, QStringLiteral("Tfm_WXTCHZ_drill"));
        }
        if (d.className == QStringLiteral("Tfm_LYHZCXLYR") && f->grid()->rowCount() > 1) {
            f->grid()->setCurrentRow(1);
            f->gd_ListCellDblClick();
            if (auto* detail = f->findChild<Tfm_BaseOperate*>(QStringLiteral("fm_LYMXCX"))) shot(detail, QStringLiteral("Tfm_LYHZCXLYR_drill"));
        }
    }
    std::fprintf(stderr, "service forms pictured in %s\n", qPrintable(dir));
}

ServiceBench& sb() {
    static ServiceBench& b = *new ServiceBench;  // kept to the end of the run
    static bool tried = false;
    if (tried) return b;
    tried = true;
    bench::ensureApplication();
    static QTemporaryDir temp;
    ConnectionTarget target;
    const QString given = qEnvironmentVariable("LNJXC_BENCH_SERVICE_DB");
    try {
        if (!given.isEmpty()) {
            if (!gendata::parseTarget(given, target)) throw std::runtime_error("cannot read " + given.toStdString());
            QString error;
            if (!b.dm.open(target, &error)) throw std::runtime_error(error.toStdString());
            ProgramSchema::migrate(b.dm);
        } else {
            bench::openNewDatabase(b.dm, temp.path(), QStringLiteral("service.db"));
            ProgramSchema::migrate(b.dm);
            gendata::Options o;
            o.lines = 20000;
            o.goods = 2000;
            o.partners = 500;
            o.tickets = 5000;
            o.quiet = true;
            gendata::generate(b.dm, o);
            b.dm.exec(QStringLiteral("ANALYZE"));
        }
    } catch (const DbError& e) {
        b.error = e.providerMessage();
        return b;
    } catch (const std::exception& e) {
        b.error = QString::fromStdString(e.what());
        return b;
    }
    registerQueryForms();
    registerServiceForms();
    b.session.OperatorName = QStringLiteral("测试员");
    b.session.OperatorIsAdmin = true;
    b.session.DefaultQueryMonths = 1;
    b.ctx.reset(new AppContext{b.dm, b.session, b.notifier, Shell::instance()});
    const QDate lastIntake = b.dm.rows(QStringLiteral("SELECT MAX(jjdate) AS d FROM tService")).first().dateTime(QStringLiteral("d")).date();
    const QDate lastDone = b.dm.rows(QStringLiteral("SELECT MAX(wgdate) AS d FROM tService")).first().dateTime(QStringLiteral("d")).date();
    b.monthBegin = QDate(lastIntake.year(), lastIntake.month(), 1);
    b.monthEnd = b.monthBegin.addMonths(1).addDays(-1);
    b.yearEnd = lastDone;
    b.yearBegin = lastDone.addDays(-364);
    std::fprintf(stderr, "service bench database: %s, %lld tickets; month %s, year %s .. %s\n",
                 qPrintable(given.isEmpty() ? QStringLiteral("generated") : given),
                 b.dm.scalar(QStringLiteral("SELECT COUNT(*) FROM tService")).toLongLong(), qPrintable(b.monthBegin.toString(Qt::ISODate)),
                 qPrintable(b.yearBegin.toString(Qt::ISODate)), qPrintable(b.yearEnd.toString(Qt::ISODate)));
    shootForms(b);
    return b;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Alternates the bare read and the measured work `rounds` times; reports both medians and their ratio.
void ratio(benchmark::State& state, int rounds, const std::function<int()>& bare, const std::function<int()>& work) {
    std::vector<double> bares, works;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            benchmark::DoNotOptimize(bare());
            bares.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            rows = work();
            works.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    if (!sb().notifier.last.isEmpty()) return state.SkipWithError(sb().notifier.last.toStdString().c_str());
    state.counters["rows"] = rows;
    state.counters["bare_ms"] = median(bares);
    state.counters["ms"] = median(works);
    state.counters["ratio"] = median(works) / median(bares);
}

// One month of the ticket query: the form's whole load (filters, statement,
// grid, states, colours and every footer item) beside the bare read of the
// month's ticket rows.
void BM_Ratio_TicketQueryMonth(benchmark::State& state) {
    ServiceBench& b = sb();
    if (!b.error.isEmpty()) return state.SkipWithError(b.error.toStdString().c_str());
    Tfm_JJCX form(*b.ctx);
    form.setObjectName(QStringLiteral("fm_JJCXchild"));
    form.filterEditor<TOptionalDateEdit>(QStringLiteral("dt_JJBegin"))->setValue(b.monthBegin);
    form.filterEditor<TOptionalDateEdit>(QStringLiteral("dt_JJEnd"))->setValue(b.monthEnd);
    const QueryDefinition& def = Tfm_JJCX::definition();
    const QString bareSql = QStringLiteral("SELECT ") + def.sql.select.section(QStringLiteral(", CASE"), 0, 0) +
                            QStringLiteral(" FROM tService A WHERE A.jjdate >= ? AND A.jjdate < ? ORDER BY A.jjdate, A.AutoID");
    const QVariantList period{b.monthBegin.startOfDay(), b.monthEnd.addDays(1).startOfDay()};
    ratio(state, 15, [&] { return b.dm.rows(bareSql, period, Fetch::Batched).size(); },
          [&] {
              form.LoadList();
              for (const GridColumn& c : def.columns)
                  if (c.summary != SummaryKind::None) benchmark::DoNotOptimize(form.flatGrid()->footerText(form.grid()->columnIndex(c.field)));
              return form.grid()->rowCount();
          });
}

// The year's commission summary (the function, per employee) beside its bare grouped read.
void BM_Ratio_CommissionSummaryYear(benchmark::State& state) {
    ServiceBench& b = sb();
    if (!b.error.isEmpty()) return state.SkipWithError(b.error.toStdString().c_str());
    const CommissionFilter f{b.yearBegin, b.yearEnd, QString(), false, QString()};
    const QString bareSql = QStringLiteral(
        "SELECT C.Code AS CODE, C.Name AS NAME, SUM(B.tcje) AS tcje FROM tService A JOIN tService_TC B ON A.BillNo = B.BillNo "
        "JOIN tEmployee C ON B.EmpID = C.AutoID WHERE A.wgflag = 1 AND A.wgdate >= ? AND A.wgdate < ? GROUP BY C.Code, C.Name ORDER BY C.Code");
    const QVariantList period{b.yearBegin.startOfDay(), b.yearEnd.addDays(1).startOfDay()};
    ratio(state, 9, [&] { return b.dm.rows(bareSql, period).size(); }, [&] { return int(toRowSet(commissionSummary(b.dm, f)).size()); });
}

// The year's repair gross profit (the function, with material cost and profit per ticket) beside its bare read.
void BM_Ratio_GrossProfitYear(benchmark::State& state) {
    ServiceBench& b = sb();
    if (!b.error.isEmpty()) return state.SkipWithError(b.error.toStdString().c_str());
    const RepairProfitFilter f{b.yearBegin, b.yearEnd, SqlFilter()};
    QVariantList values;
    const QString bareSql = repairProfitSql(b.dm.dialect(), f, &values);
    ratio(state, 5, [&] { return b.dm.rows(bareSql, values, Fetch::Batched).size(); }, [&] { return repairProfit(b.dm, f).size(); });
}

BENCHMARK(BM_Ratio_TicketQueryMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratio_CommissionSummaryYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratio_GrossProfitYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
