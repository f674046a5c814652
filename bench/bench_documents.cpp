// The document entry form on 200-line purchase receipts: opening an approved
// one in view mode, and saving a new one with its automatic approval, through
// the form's own calls, each beside the bare SQL the operation needs.
//
// Runs on its own embedded database (its own connection), built on first use:
// 1,000 goods, a store, a supplier, and one approved receipt of 200 lines.
#include "BenchSupport.h"
#include "frameworks/AppContext.h"
#include "shell/Connection.h"
#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "documents/DocumentModel.h"
#include "documents/StockDocumentForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lnjxc;
using namespace lnjxc::documents;

namespace {

struct Bench {
    Tfm_DM* dm = nullptr;  // lives as long as the program: Qt SQL's registry goes first at exit
    std::vector<qint64> goods;
    qint64 store = 0, supplier = 0, approved = 0;
    bench::YesPrompter prompter;
};

Bench& bench() {
    static Bench b;
    if (b.dm) return b;
    static int argc = 1;
    static char arg0[] = "lnjxc_bench";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    static QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("documents.db"));
    QString error;
    if (!ConnectionService::createEmbedded(file, &error)) throw std::runtime_error(error.toStdString());
    ConnectionTarget t;
    t.sqliteFile = file;
    b.dm = new Tfm_DM(QStringLiteral("bench_documents"));
    if (!b.dm->open(t, &error)) throw std::runtime_error(error.toStdString());
    Tfm_DM& dm = *b.dm;
    {
        Transaction tx(dm);
        b.store = dm.insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES ('S1', '一号仓库', 'YHCK', 0, 1)"));
        b.supplier = dm.insert(QStringLiteral("INSERT INTO tUnit (code, name, py, Prop, stop) VALUES ('U1', '华南供应商', 'HNGYS', '供应商', 0)"));
        PreparedStatement add = dm.prepare(QStringLiteral(
            "INSERT INTO tProduct (code, name, py, spxh, spdw, zxjj, stop) VALUES (?, ?, ?, ?, ?, ?, 0) RETURNING AutoID"));
        for (int i = 0; i < 1000; ++i)
            b.goods.push_back(add.insert({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("物品%1").arg(i), QString(),
                                          QStringLiteral("型号-%1").arg(i % 97), QStringLiteral("个"), Decimal::fromRaw(100000 + i * 25).toVariant()}));
        tx.commit();
    }
    Session s;
    s.OperatorCode = QStringLiteral("ADMIN");
    s.OperatorName = QStringLiteral("管理员");
    s.OperatorIsAdmin = true;
    s.AutoApproveFlags[1] = true;  // saving a receipt approves it at once
    Session::resetForTests();
    Session::assign(s);
    Paths::overrideProgramDir(dir.path());
    return b;
}

// A new receipt of 200 lines entered through the model, ready to save.
std::unique_ptr<DocumentModel> entered() {
    Bench& b = bench();
    auto m = std::make_unique<DocumentModel>(*b.dm, Session::current(), purchaseReceipt(), b.prompter);
    if (!m->add()) throw std::runtime_error("add refused");
    m->setStore(TRecordId(b.store), QStringLiteral("一号仓库"));
    m->setPartner(TRecordId(b.supplier), QStringLiteral("华南供应商"));
    static int offset = 0;
    offset = (offset + 200) % 800;
    for (int i = 0; i < 200; ++i) {
        m->chooseGoods(-1, TRecordId(b.goods[size_t(offset + i)]), GoodsFrom::Picker);
        m->setLineValue(m->currentLine(), LineField::sl, QVariant::fromValue(Decimal(1 + i % 9)));
    }
    return m;
}

void takeBack(qint64 id) {
    DocumentService svc(*bench().dm);
    if (!svc.unapprove(id).ok || !svc.remove(id).ok) throw std::runtime_error("cannot take the document back");
}

qint64 approvedDocument() {
    Bench& b = bench();
    if (!b.approved) {
        auto m = entered();
        if (!m->save() || !m->approved()) throw std::runtime_error("cannot save and approve");
        b.approved = m->billId().value();
    }
    return b.approved;
}

// ---------------------------------------------------------------- opening in view mode

void BM_OpenApproved200(benchmark::State& state) {
    Bench& b = bench();
    const TRecordId id(approvedDocument());
    DocumentModel m(*b.dm, Session::current(), purchaseReceipt(), b.prompter);
    for (auto _ : state) {
        if (!m.loadBill(id) || m.lineCount() != 200) state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_OpenApproved200)->Unit(benchmark::kMillisecond);

// The form itself: created, shown, the document loaded into its grid, closed.
void BM_OpenApproved200_Form(benchmark::State& state) {
    Bench& b = bench();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a widget application");
        return;
    }
    const TRecordId id(approvedDocument());
    ScriptedNotifier notes;
    AppContext ctx{*b.dm, Session::current(), notes, Shell::instance()};
    for (auto _ : state) {
        TStockDocumentForm form(ctx, purchaseReceipt());
        form.setOpenMode(TOpenMode::View);
        form.setBillID(id);
        form.show();
        if (form.model().lineCount() != 200) state.SkipWithError("not loaded");
        form.hide();
    }
}
BENCHMARK(BM_OpenApproved200_Form)->Unit(benchmark::kMillisecond);

// A form opens a document once: both statements are prepared, run and every
// value of every row fetched.
void BM_OpenApproved200_BareSql(benchmark::State& state) {
    Bench& b = bench();
    const qint64 id = approvedDocument();
    for (auto _ : state) {
        QSqlQuery head(b.dm->ado_Con()), lines(b.dm->ado_Con());
        head.setForwardOnly(true);
        lines.setForwardOnly(true);
        head.prepare(QStringLiteral("SELECT A.*, B.name AS StoreName, C.name AS UnitName FROM tRKMaster A LEFT JOIN tBase B ON A.StoreID = B.AutoID "
                                    "LEFT JOIN tUnit C ON A.UnitID = C.AutoID WHERE A.AutoID = ?"));
        lines.prepare(QStringLiteral("SELECT A.autoid, A.spid, A.sl, A.dj, A.je, A.status, A.memo, A.cbj, A.LYDetailID, A.kcsl, A.yksl, A.kcdj, "
                                     "B.code, B.name, B.prop, B.spdl, B.sppp, B.spxh, B.spdw, B.sptm FROM tRKDetail A "
                                     "LEFT JOIN tProduct B ON A.spid = B.AutoID WHERE A.BillNo = ? ORDER BY A.autoid"));
        head.bindValue(0, id);
        head.exec();
        head.next();
        const QString billNo = head.value(QStringLiteral("BillNo")).toString();
        lines.bindValue(0, billNo);
        lines.exec();
        const int columns = lines.record().count();
        int n = 0;
        while (lines.next()) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(lines.value(c));
            ++n;
        }
        if (n != 200) state.SkipWithError("not read");
    }
}
BENCHMARK(BM_OpenApproved200_BareSql)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- save with automatic approval

void BM_SaveApprove200(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = entered();
        state.ResumeTiming();
        if (!m->save() || !m->approved()) state.SkipWithError("not saved and approved");
        state.PauseTiming();
        takeBack(m->billId().value());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveApprove200)->Unit(benchmark::kMillisecond);

// What saving and approving 200 receipt lines cannot do without, and showing
// the result: the number check, the header, the lines; the header locked, the
// lines read, their balances read and written, the movement rows, the stamp;
// the saved document read back.
void BM_SaveApprove200_BareSql(benchmark::State& state) {
    Bench& b = bench();
    Tfm_DM& dm = *b.dm;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = entered();
        std::vector<BillLine> ls;
        for (int i = 0; i < m->lineCount(); ++i) ls.push_back(m->line(i).bill);
        const QString billNo = QStringLiteral("ZZ%1").arg(++n, 8, 10, QLatin1Char('0'));
        state.ResumeTiming();
        qint64 id = 0;
        {
            Transaction tx(dm);
            dm.exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE BillNo = ?"), {billNo});
            id = dm.insert(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, StoreID, UnitID, zje, zsl, wfje) VALUES (?, 1, ?, ?, 0, 0, 0)"),
                           {billNo, b.store, b.supplier});
            dm.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {billNo});
            PreparedStatement ins = dm.prepare(QStringLiteral("INSERT INTO tRKDetail (BillNo,spid,sl,dj,je,status,memo) VALUES (?,?,?,?,?,?,?)"));
            for (const BillLine& l : ls) ins.exec({billNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status, QString()});
            tx.commit();
        }
        {
            Transaction tx(dm);
            dm.rows(QStringLiteral("SELECT BillNo, SHDate FROM tRKMaster WHERE AutoID = ?"), {id});
            const RowSet rows = dm.rows(QStringLiteral("SELECT autoid, spid, sl, dj, status FROM tRKDetail WHERE BillNo = ?"), {billNo});
            dm.rows(QStringLiteral("SELECT AutoID, SPID, Status, sl, dj, je FROM tStoreBalance WHERE StoreID = ? AND SPID IN "
                                   "(SELECT spid FROM tRKDetail WHERE BillNo = ?)"),
                    {b.store, billNo});
            PreparedStatement bal = dm.prepare(QStringLiteral(
                "INSERT INTO tStoreBalance (StoreID, SPID, Status, sl, dj, je) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (StoreID, SPID, Status) "
                "DO UPDATE SET sl = tStoreBalance.sl + excluded.sl, je = tStoreBalance.je + excluded.je"));
            PreparedStatement move = dm.prepare(
                QStringLiteral("INSERT INTO tStockMove (BillID, Seq, StoreID, SPID, Status, sl, je) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            int seq = 0;
            for (const Row& r : rows) {
                bal.exec({b.store, r.id(QStringLiteral("spid")), r.text(QStringLiteral("status")), r.value(QStringLiteral("sl")),
                          r.value(QStringLiteral("dj")), r.value(QStringLiteral("dj"))});
                move.exec({id, ++seq, b.store, r.id(QStringLiteral("spid")), r.text(QStringLiteral("status")), r.value(QStringLiteral("sl")),
                           r.value(QStringLiteral("dj"))});
            }
            dm.exec(QStringLiteral("UPDATE tRKMaster SET SHName = 'bench', SHDate = ") + dm.dialect().now() + QStringLiteral(" WHERE AutoID = ?"), {id});
            dm.rows(QStringLiteral("SELECT * FROM tRKMaster WHERE AutoID = ?"), {id});
            dm.rows(QStringLiteral("SELECT * FROM tRKDetail WHERE BillNo = ?"), {billNo});
            tx.rollback();  // the balances as they were
        }
        state.PauseTiming();
        dm.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {billNo});
        dm.exec(QStringLiteral("DELETE FROM tRKMaster WHERE AutoID = ?"), {id});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveApprove200_BareSql)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the log's checkpoint

// The slowest commits: saving with approval, and un-approving, 200 lines,
// again and again (the log grows by a few hundred pages each time). Arg 0:
// as the program runs (the log copied back by the background checkpoint);
// arg 1: with SQLite's own checkpoint on the committing connection (every
// 1,000 pages), for comparison. Reports the median, the 99th percentile and
// the slowest of each operation.
void BM_CommitTail200(benchmark::State& state) {
    Bench& b = bench();
    Tfm_DM& dm = *b.dm;
    const bool ownCheckpoint = state.range(0) == 1;
    dm.exec(ownCheckpoint ? QStringLiteral("PRAGMA wal_autocheckpoint=1000") : QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    std::vector<double> save, unapprove;
    DocumentService svc(dm);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            auto m = entered();
            QElapsedTimer t;
            t.start();
            if (!m->save() || !m->approved()) return state.SkipWithError("not saved and approved");
            save.push_back(double(t.nsecsElapsed()) / 1e6);
            const qint64 id = m->billId().value();
            t.restart();
            if (!svc.unapprove(id).ok) return state.SkipWithError("not un-approved");
            unapprove.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!svc.remove(id).ok) return state.SkipWithError("not removed");
        }
    }
    dm.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    auto report = [&](const char* name, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        state.counters[std::string(name) + "_median_ms"] = v[v.size() / 2];
        state.counters[std::string(name) + "_p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
        state.counters[std::string(name) + "_max_ms"] = v.back();
    };
    report("save_approve", save);
    report("unapprove", unapprove);
}
BENCHMARK(BM_CommitTail200)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
