// The rights page of the operator dialog for an operator who holds every
// right: opened (catalogue read, tree built, rights shown) and saved, each
// beside the bare statements it runs.
#include "BenchSupport.h"
#include "frameworks/AppContext.h"
#include "frameworks/Notifier.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "masterdata/Operators.h"
#include "masterdata/Tfm_User.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lnjxc;

namespace {

// Records only the text of the latest info message and answers every yes/no question with no, so
// no dialog waits for input.
class CountingNotifier : public Notifier {
public:
    void showInfo(QWidget*, const QString& text) override { last = text; }
    bool askYesNo(QWidget*, const QString&, bool) override { return false; }
    QString last;
};

// Shared fixture for every case here: a new database in a temporary folder holding one operator,
// B01, whose saved rights include every right in the catalogue.
struct Rights {
    QTemporaryDir dir;
    Tfm_DM dm{QStringLiteral("bench_operators")};
    CountingNotifier notifier;
    std::unique_ptr<AppContext> ctx;
    qint64 userId = 0;
    std::vector<GrantedRight> all;

    // The rights are granted by checking the tree's root over the catalogue as read, then saved,
    // so every case starts from an operator that holds all of them; a refused save throws and
    // stops the run.
    Rights() {
        bench::ensureApplication();
        bench::openNewDatabase(dm, dir.path(), QStringLiteral("rights.db"));
        userId = dm.insert(QStringLiteral("INSERT INTO tUser (OptCode, OptName, bAdmin, Stop) VALUES ('B01', '张三', 0, 0)"));
        TRightsTree tree;
        tree.build(OperatorService::readCatalog(dm));
        tree.setChecked(TRightsTree::kRoot, true);
        all = tree.granted();
        if (!OperatorService::saveRights(dm, QStringLiteral("B01"), all).ok) throw std::runtime_error("rights not saved");
        ctx = std::make_unique<AppContext>(AppContext{dm, Session::current(), notifier, Shell::instance()});
    }
};

// Built on the first call and kept to the end of the run, so only the first case pays for the
// setup, and it does so before its timed loop.
Rights& rights() {
    static Rights r;
    return r;
}

// The two reads the rights page needs, without the dialog: the catalogue in code order and B01's
// rights with FLAG 2.
void BM_RightsPage_BareReads(benchmark::State& state) {
    Rights& r = rights();
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.dm.rows(QStringLiteral("SELECT CODE, PCODE, NAME, PATH FROM TAUTHLIST ORDER BY CODE")).size());
        benchmark::DoNotOptimize(
            r.dm.rows(QStringLiteral("SELECT AUTHCODE, STATEINDEX FROM TRUAUTH WHERE PID=? AND FLAG=2"), {QStringLiteral("B01")}).size());
    }
    state.counters["rights"] = double(r.all.size());
}
BENCHMARK(BM_RightsPage_BareReads)->Iterations(20)->Unit(benchmark::kMillisecond);

// " 权 限 ": the dialog shown on its rights page and painted.
void BM_RightsPage_Opens(benchmark::State& state) {
    Rights& r = rights();
    size_t shown = 0;
    for (auto _ : state) {
        // A new dialog each iteration; deletion on close is turned off because the dialog lives on
        // the stack.
        Tfm_UserEdit d(*r.ctx);
        d.setAttribute(Qt::WA_DeleteOnClose, false);
        d.OpenMode = TOpenMode::Edit;
        d.RecordID = TRecordId(r.userId);
        d.showRightsPageOnly();
        d.show();
        // grab() paints the dialog, so painting counts in the time.
        benchmark::DoNotOptimize(d.grab());
        shown = d.trv_Auth->model().granted().size();
        state.PauseTiming();
        d.close();
        state.ResumeTiming();
    }
    // The shown count must match the rights saved in setup, or the case reports an error.
    if (shown != r.all.size()) state.SkipWithError("the rights did not show");
    state.counters["rights"] = double(shown);
}
BENCHMARK(BM_RightsPage_Opens)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RightsSave_Bare(benchmark::State& state) {
    Rights& r = rights();
    for (auto _ : state) {
        // Preparing the insert is inside the timed loop, as is deleting B01's FLAG 2 rows and
        // inserting each right once within one transaction.
        PreparedStatement insert = r.dm.prepare(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, ?, 2)"));
        Transaction tx(r.dm);
        r.dm.exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=? AND FLAG=2"), {QStringLiteral("B01")});
        for (const GrantedRight& g : r.all) insert.exec({QStringLiteral("B01"), g.code, int(g.state)});
        tx.commit();
    }
    state.counters["rights"] = double(r.all.size());
}
BENCHMARK(BM_RightsSave_Bare)->Iterations(20)->Unit(benchmark::kMillisecond);

// Every right saved: the operator locked, its rights replaced in one transaction.
void BM_RightsSave(benchmark::State& state) {
    Rights& r = rights();
    for (auto _ : state)
        if (!OperatorService::saveRights(r.dm, QStringLiteral("B01"), r.all).ok) state.SkipWithError("the save failed");
    state.counters["rights"] = double(r.all.size());
}
BENCHMARK(BM_RightsSave)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
