// The parts documents on 200 lines: saving and approving a requisition, and
// saving and approving a consumption that draws on every line of an approved
// requisition, through the document model (automatic approval on), each
// beside the bare SQL the operation needs. Argument 0: the embedded database;
// 1: PostgreSQL, a new database on the server LNJXC_BENCH_PG names
// ("host=... port=... user=... password=..."; skipped without it).
#include "BenchSupport.h"
#include "data/Database.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "documents/DocumentModel.h"
#include "service/RequisitionKinds.h"
#include "shell/Connection.h"
#include "shell/ProgramSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lnjxc;
using namespace lnjxc::documents;

namespace {

struct Bench {
    Tfm_DM* dm = nullptr;
    std::vector<qint64> goods;
    qint64 store = 0, fitter = 0, requisition = 0;
    std::vector<qint64> requisitionLines;
    bench::YesPrompter prompter;
};

QString pgDatabaseName() { return QStringLiteral("lnjxc_bench_req_%1").arg(QCoreApplication::applicationPid()); }

Tfm_DM* openDatabase(int engine) {
    static int argc = 1;
    static char arg0[] = "lnjxc_bench";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    static QTemporaryDir dir;
    Paths::overrideProgramDir(dir.path());
    QString error;
    auto* dm = new Tfm_DM(QStringLiteral("bench_requisition_%1").arg(engine));
    if (engine == 0) {
        ConnectionTarget t;
        t.sqliteFile = QDir(dir.path()).filePath(QStringLiteral("requisition.db"));
        if (!ConnectionService::createEmbedded(t.sqliteFile, &error) || !dm->open(t, &error)) throw std::runtime_error(error.toStdString());
        return dm;
    }
    const QString server = qEnvironmentVariable("LNJXC_BENCH_PG");
    if (server.isEmpty()) return nullptr;
    ConnectionTarget t;
    if (!gendata::parseTarget(server + QStringLiteral(" dbname=postgres"), t)) throw std::runtime_error("LNJXC_BENCH_PG: cannot read it");
    Tfm_DM maintenance(QStringLiteral("bench_requisition_maintenance"));
    if (!maintenance.open(t, &error)) throw std::runtime_error(error.toStdString());
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgDatabaseName()));
    maintenance.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(pgDatabaseName()));
    maintenance.close();
    t.database = pgDatabaseName();
    if (!dm->open(t, &error)) throw std::runtime_error(error.toStdString());
    ProgramSchema::migrate(*dm);
    return dm;
}

// A fresh database per engine: 400 goods with stock, a store, an employee.
Bench* bench(int engine) {
    static Bench benches[2];
    static bool tried[2] = {false, false};
    Bench& b = benches[engine];
    if (tried[engine]) return b.dm ? &b : nullptr;
    tried[engine] = true;
    b.dm = openDatabase(engine);
    if (!b.dm) return nullptr;
    Tfm_DM& dm = *b.dm;
    {
        Transaction tx(dm);
        b.store = dm.insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES ('S1', '一号仓库', 'YHCK', 0, 1)"));
        b.fitter = dm.insert(QStringLiteral("INSERT INTO tEmployee (code, name, py, stop) VALUES ('E1', '张师傅', 'ZSF', 0)"));
        PreparedStatement add = dm.prepare(QStringLiteral(
            "INSERT INTO tProduct (code, name, py, spxh, spdw, zxjj, lsj, stop) VALUES (?, ?, '', ?, '个', ?, ?, 0) RETURNING AutoID"));
        PreparedStatement stock = dm.prepare(
            QStringLiteral("INSERT INTO tStoreBalance (StoreID, SPID, Status, sl, dj, je) VALUES (?, ?, '完好', ?, ?, ?)"));
        for (int i = 0; i < 400; ++i) {
            const Decimal cost = Decimal::fromRaw(100000 + i * 25);
            const qint64 g = add.insert({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("配件%1").arg(i),
                                         QStringLiteral("型号-%1").arg(i % 97), cost.toVariant(), (cost * Decimal(2)).toVariant()});
            b.goods.push_back(g);
            stock.exec({b.store, g, Decimal(1000000).toVariant(), cost.toVariant(), (cost * Decimal(1000000)).toVariant()});
        }
        tx.commit();
    }
    Session s;
    s.OperatorCode = QStringLiteral("ADMIN");
    s.OperatorName = QStringLiteral("管理员");
    s.OperatorIsAdmin = true;
    s.AutoApproveFlags[7] = true;  // requisitions and consumptions are approved by their save
    s.AutoApproveFlags[8] = true;
    Session::resetForTests();
    Session::assign(s);
    return &b;
}

// A requisition of 200 lines entered through the model, ready to save.
std::unique_ptr<DocumentModel> enteredRequisition(Bench& b) {
    auto m = std::make_unique<DocumentModel>(*b.dm, Session::current(), service::repairRequisition(), b.prompter);
    if (!m->add()) throw std::runtime_error("add refused");
    m->setStore(TRecordId(b.store), QStringLiteral("一号仓库"));
    m->setPerson(TRecordId(b.fitter), QStringLiteral("张师傅"));
    static int offset = 0;
    offset = (offset + 200) % 400;
    for (int i = 0; i < 200; ++i) {
        m->chooseGoods(-1, TRecordId(b.goods[size_t(offset + i)]), GoodsFrom::Picker);
        m->setLineValue(m->currentLine(), LineField::sl, QVariant::fromValue(Decimal(1 + i % 9)));
    }
    return m;
}

// A consumption drawing on the 200 lines of one approved requisition, ready to save.
std::unique_ptr<DocumentModel> enteredConsumption(Bench& b) {
    if (!b.requisition) {
        auto r = enteredRequisition(b);
        if (!r->save() || !r->approved()) throw std::runtime_error("cannot approve the requisition");
        b.requisition = r->billId().value();
        for (const Row& row : b.dm->rows(QStringLiteral("SELECT D.autoid FROM tRKDetail D JOIN tRKMaster M ON M.BillNo = D.BillNo "
                                                        "WHERE M.AutoID = ? ORDER BY D.autoid"),
                                         {b.requisition}))
            b.requisitionLines.push_back(row.id(QStringLiteral("autoid")));
    }
    auto m = std::make_unique<DocumentModel>(*b.dm, Session::current(), service::requisitionConsumption(), b.prompter);
    if (!m->add()) throw std::runtime_error("add refused");
    service::DrawnLines picked = service::readDrawnLines(*b.dm, b.requisitionLines);
    m->takeLines(std::move(picked.lines));
    m->setStore(TRecordId(picked.StoreID), picked.StoreName);
    m->setPerson(TRecordId(picked.LYRID), picked.LYR);
    return m;
}

void takeBack(Bench& b, qint64 id) {
    DocumentService svc(*b.dm);
    if (!svc.unapprove(id).ok || !svc.remove(id).ok) throw std::runtime_error("cannot take the document back");
}

void saveApprove(benchmark::State& state, bool consumption) {
    Bench* b = bench(int(state.range(0)));
    if (!b) return state.SkipWithError("LNJXC_BENCH_PG is not set");
    for (auto _ : state) {
        state.PauseTiming();
        auto m = consumption ? enteredConsumption(*b) : enteredRequisition(*b);
        state.ResumeTiming();
        if (!m->save() || !m->approved()) state.SkipWithError("not saved and approved");
        state.PauseTiming();
        takeBack(*b, m->billId().value());
        state.ResumeTiming();
    }
}

void BM_RequisitionSaveApprove200(benchmark::State& state) { saveApprove(state, false); }
void BM_ConsumptionSaveApprove200(benchmark::State& state) { saveApprove(state, true); }
BENCHMARK(BM_RequisitionSaveApprove200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsumptionSaveApprove200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the two operations cannot do without: the number check, the header and
// the lines; then the header locked, the lines read, for a requisition the
// balances read and written, the movement rows and the lines' cost, for a
// consumption the requisition locked, its lines read and their consumed
// quantities added; the stamp; the document read back.
void bareSql(benchmark::State& state, bool consumption) {
    Bench* b = bench(int(state.range(0)));
    if (!b) return state.SkipWithError("LNJXC_BENCH_PG is not set");
    Tfm_DM& dm = *b->dm;
    const QString lock = dm.dialect().isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = consumption ? enteredConsumption(*b) : enteredRequisition(*b);
        std::vector<BillLine> ls;
        for (int i = 0; i < m->lineCount(); ++i) ls.push_back(m->line(i).bill);
        const QString billNo = QStringLiteral("ZZ%1").arg(++n, 8, 10, QLatin1Char('0'));
        state.ResumeTiming();
        Transaction tx(dm);
        dm.exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE BillNo = ?"), {billNo});
        const qint64 id = dm.insert(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, StoreID, LYRID, zje, zsl, wfje) "
                                                   "VALUES (?, ?, ?, ?, 0, 0, 0)"),
                                    {billNo, consumption ? 7 : 6, b->store, b->fitter});
        PreparedStatement ins = dm.prepare(
            QStringLiteral("INSERT INTO tRKDetail (BillNo,spid,sl,dj,je,status,memo,cbj,LYDetailID) VALUES (?,?,?,?,?,?,?,?,?)"));
        for (const BillLine& l : ls)
            ins.exec({billNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status, QString(), l.cbj.toVariant(),
                      l.LYDetailID > 0 ? QVariant(l.LYDetailID) : QVariant(QMetaType(QMetaType::LongLong))});
        dm.rows(QStringLiteral("SELECT BillNo, SHDate FROM tRKMaster WHERE AutoID = ?") + lock, {id});
        const RowSet rows = dm.rows(QStringLiteral("SELECT autoid, spid, sl, dj, status, LYDetailID FROM tRKDetail WHERE BillNo = ?"), {billNo});
        int seq = 0;
        if (consumption) {
            dm.rows(QStringLiteral("SELECT AutoID, SHDate FROM tRKMaster WHERE AutoID = ?") + lock, {b->requisition});
            dm.rows(QStringLiteral("SELECT autoid, sl, hys, gfs, cbj FROM tRKDetail WHERE autoid IN (SELECT LYDetailID FROM tRKDetail WHERE BillNo = ?)"),
                    {billNo});
            PreparedStatement add = dm.prepare(QStringLiteral("UPDATE tRKDetail SET hys = COALESCE(hys, 0) + ? WHERE autoid = ?"));
            PreparedStatement note = dm.prepare(QStringLiteral("INSERT INTO tStockMove (BillID, Seq, LYDetailID, sl, je) VALUES (?, ?, ?, ?, 0)"));
            for (const Row& r : rows) {
                add.exec({r.value(QStringLiteral("sl")), r.id(QStringLiteral("LYDetailID"))});
                note.exec({id, ++seq, r.id(QStringLiteral("LYDetailID")), r.value(QStringLiteral("sl"))});
            }
        } else {
            dm.rows(QStringLiteral("SELECT AutoID, SPID, Status, sl, dj, je FROM tStoreBalance WHERE StoreID = ? AND SPID IN "
                                   "(SELECT spid FROM tRKDetail WHERE BillNo = ?)") + lock,
                    {b->store, billNo});
            PreparedStatement bal = dm.prepare(QStringLiteral("UPDATE tStoreBalance SET sl = sl - ?, je = je - ? WHERE StoreID = ? AND SPID = ? AND Status = ?"));
            PreparedStatement move = dm.prepare(
                QStringLiteral("INSERT INTO tStockMove (BillID, Seq, StoreID, SPID, Status, sl, je) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            PreparedStatement cost = dm.prepare(QStringLiteral("UPDATE tRKDetail SET cbj = ? WHERE autoid = ?"));
            for (const Row& r : rows) {
                bal.exec({r.value(QStringLiteral("sl")), r.value(QStringLiteral("dj")), b->store, r.id(QStringLiteral("spid")),
                          r.text(QStringLiteral("status"))});
                move.exec({id, ++seq, b->store, r.id(QStringLiteral("spid")), r.text(QStringLiteral("status")), r.value(QStringLiteral("sl")),
                           r.value(QStringLiteral("dj"))});
                cost.exec({r.value(QStringLiteral("dj")), r.id(QStringLiteral("autoid"))});
            }
        }
        dm.exec(QStringLiteral("UPDATE tRKMaster SET SHName = 'bench', SHDate = ") + dm.dialect().now() + QStringLiteral(" WHERE AutoID = ?"), {id});
        dm.rows(QStringLiteral("SELECT * FROM tRKMaster WHERE AutoID = ?"), {id});
        dm.rows(QStringLiteral("SELECT * FROM tRKDetail WHERE BillNo = ?"), {billNo});
        tx.commit();  // the pages reach the log as the model's commit does
        state.PauseTiming();
        {
            // Everything as it was, outside the timing.
            Transaction undo(dm);
            if (consumption) {
                dm.exec(QStringLiteral("UPDATE tRKDetail SET hys = COALESCE(hys, 0) - (SELECT SUM(sl) FROM tStockMove S "
                                       "WHERE S.BillID = ? AND S.LYDetailID = tRKDetail.autoid) "
                                       "WHERE autoid IN (SELECT LYDetailID FROM tStockMove WHERE BillID = ?)"),
                        {id, id});
            } else {
                dm.exec(QStringLiteral("UPDATE tStoreBalance SET sl = sl + (SELECT SUM(sl) FROM tStockMove S WHERE S.BillID = ? "
                                       "AND S.SPID = tStoreBalance.SPID AND S.Status = tStoreBalance.Status), "
                                       "je = je + (SELECT SUM(je) FROM tStockMove S WHERE S.BillID = ? "
                                       "AND S.SPID = tStoreBalance.SPID AND S.Status = tStoreBalance.Status) "
                                       "WHERE StoreID = ? AND SPID IN (SELECT SPID FROM tStockMove WHERE BillID = ?)"),
                        {id, id, b->store, id});
            }
            dm.exec(QStringLiteral("DELETE FROM tStockMove WHERE BillID = ?"), {id});
            dm.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {billNo});
            dm.exec(QStringLiteral("DELETE FROM tRKMaster WHERE AutoID = ?"), {id});
            undo.commit();
        }
        state.ResumeTiming();
    }
}

void BM_RequisitionSaveApprove200_BareSql(benchmark::State& state) { bareSql(state, false); }
void BM_ConsumptionSaveApprove200_BareSql(benchmark::State& state) { bareSql(state, true); }
BENCHMARK(BM_RequisitionSaveApprove200_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsumptionSaveApprove200_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
