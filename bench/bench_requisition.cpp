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
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lnjxc;
using namespace lnjxc::documents;

namespace {

// Per-engine state: the data module, the seeded goods ids, the store and employee ids, and the
// approved requisition plus its line ids that consumptions draw on. The prompter is handed to
// every model made here.
struct Bench {
    Tfm_DM* dm = nullptr;
    std::vector<qint64> goods;
    // requisition stays 0 until enteredConsumption first needs one; that test makes it exactly
    // once per engine.
    qint64 store = 0, fitter = 0, requisition = 0;
    std::vector<qint64> requisitionLines;
    bench::YesPrompter prompter;
};

// One database, made again by each run.
QString pgDatabaseName() { return QStringLiteral("lnjxc_bench_requisition"); }

// Engine 0 opens a new SQLite file in a temporary directory. Engine 1 connects to PostgreSQL. It
// returns nullptr only for engine 1 when LNJXC_BENCH_PG is empty; other failures throw.
Tfm_DM* openDatabase(int engine) {
    static int argc = 1;
    static char arg0[] = "lnjxc_bench";
    static char* argv[] = {arg0, nullptr};
    // A QCoreApplication is created only when none exists. The static argc and argv keep its
    // arguments alive.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    static QTemporaryDir dir;
    // Both engines point the program directory at the same temporary directory.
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
    // Connecting first with dbname=postgres is needed because a PostgreSQL database cannot be
    // dropped by a session connected to it.
    if (!gendata::parseTarget(server + QStringLiteral(" dbname=postgres"), t)) throw std::runtime_error("LNJXC_BENCH_PG: cannot read it");
    Tfm_DM maintenance(QStringLiteral("bench_requisition_maintenance"));
    if (!maintenance.open(t, &error)) throw std::runtime_error(error.toStdString());
    // The name is fixed, so each run drops what the last run left and starts from an empty
    // database.
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgDatabaseName()));
    // Copying from template0 with UTF8 gives a database that does not depend on template1's
    // contents or encoding.
    maintenance.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(pgDatabaseName()));
    maintenance.close();
    t.database = pgDatabaseName();
    if (!dm->open(t, &error)) throw std::runtime_error(error.toStdString());
    // The server database is created empty, so migrate lays down the schema before any seeding.
    ProgramSchema::migrate(*dm);
    return dm;
}

// A fresh database per engine: 400 goods with stock, a store, an employee.
Bench* bench(int engine) {
    // Statics are indexed by engine, 0 or 1. tried makes setup run once even when it yields no
    // database, so later calls for a missing server return nullptr at once.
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
            // Cost for good i is raw 100000 + 25*i (i = 4 gives 100100). Retail is twice that. The
            // stock row holds quantity 1000000 valued at cost times 1000000.
            const Decimal cost = Decimal::fromRaw(100000 + i * 25);
            const qint64 g = add.insert({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("配件%1").arg(i),
                                         QStringLiteral("型号-%1").arg(i % 97), cost.toVariant(), (cost * Decimal(2)).toVariant()});
            b.goods.push_back(g);
            stock.exec({b.store, g, Decimal(1000000).toVariant(), cost.toVariant(), (cost * Decimal(1000000)).toVariant()});
        }
        // A history of 100 requisitions of 200 lines, so that the tables and
        // their statistics are those of a database in use (on an empty table
        // the server plans every lookup as a scan).
        PreparedStatement head = dm.prepare(QStringLiteral(
            "INSERT INTO tRKMaster (BillNo, dtDate, BillType, StoreID, LYRID, zje, zsl, wfje) VALUES (?, ?, 6, ?, ?, 0, 0, 0)"));
        PreparedStatement line =
            dm.prepare(QStringLiteral("INSERT INTO tRKDetail (BillNo, spid, sl, dj, je, status, cbj) VALUES (?, ?, 1, 1, 1, '完好', 1)"));
        // History document d uses goods (d + i) % 400. For d = 250 it starts at good 250 and wraps
        // to good 0 at i = 150. The dates step one day per document, and BillType 6 matches the
        // requisition type used in bareOnce.
        for (int d = 0; d < 100; ++d) {
            const QString no = QStringLiteral("HIS%1").arg(d, 6, 10, QLatin1Char('0'));
            head.exec({no, QDate(2026, 1, 1).addDays(d).startOfDay(), b.store, b.fitter});
            for (int i = 0; i < 200; ++i) line.exec({no, b.goods[size_t((d + i) % 400)]});
        }
        tx.commit();
    }
    // Runs ANALYZE after the commit so the planner statistics reflect the seeded rows, as the
    // comment above needs.
    dm.exec(QStringLiteral("ANALYZE"));
    Session s;
    s.OperatorCode = QStringLiteral("ADMIN");
    s.OperatorName = QStringLiteral("管理员");
    s.OperatorIsAdmin = true;
    s.AutoApproveFlags[7] = true;  // requisitions and consumptions are approved by their save
    s.AutoApproveFlags[8] = true;
    // The session is reset before the new one is assigned.
    Session::resetForTests();
    Session::assign(s);
    return &b;
}

// A requisition of 200 lines entered through the model, ready to save.
std::unique_ptr<DocumentModel> enteredRequisition(Bench& b) {
    // Every call builds a new model of the repair-requisition kind over the current session.
    auto m = std::make_unique<DocumentModel>(*b.dm, Session::current(), service::repairRequisition(), b.prompter);
    if (!m->add()) throw std::runtime_error("add refused");
    m->setStore(TRecordId(b.store), QStringLiteral("一号仓库"));
    m->setPerson(TRecordId(b.fitter), QStringLiteral("张师傅"));
    // offset is shared across calls and alternates 200, 0, 200, ... so consecutive requisitions
    // use different halves of the 400 goods. offset + i never passes 399.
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
    // Every caller keeps this one-time requisition out of its measurement: saveApprove and bareSql
    // pause timing around entry, and ratio starts its timer afterwards.
    if (!b.requisition) {
        auto r = enteredRequisition(b);
        if (!r->save() || !r->approved()) throw std::runtime_error("cannot approve the requisition");
        b.requisition = r->billId().value();
        // Line ids are collected in autoid order. These are the ids readDrawnLines reads and the
        // bare path later writes as LYDetailID.
        for (const Row& row : b.dm->rows(QStringLiteral("SELECT D.autoid FROM tRKDetail D JOIN tRKMaster M ON M.BillNo = D.BillNo "
                                                        "WHERE M.AutoID = ? ORDER BY D.autoid"),
                                         {b.requisition}))
            b.requisitionLines.push_back(row.id(QStringLiteral("autoid")));
    }
    auto m = std::make_unique<DocumentModel>(*b.dm, Session::current(), service::requisitionConsumption(), b.prompter);
    if (!m->add()) throw std::runtime_error("add refused");
    // Each consumption draws on the same requisition lines. That works because every timed
    // consumption is taken back before the next one is entered.
    service::DrawnLines picked = service::readDrawnLines(*b.dm, b.requisitionLines);
    // The drawn lines' store and person are copied onto the new document, so it matches the
    // requisition it draws on.
    m->takeLines(std::move(picked.lines));
    m->setStore(TRecordId(picked.StoreID), picked.StoreName);
    m->setPerson(TRecordId(picked.LYRID), picked.LYR);
    return m;
}

// The document is unapproved first and then removed. Both must report ok, or the run throws.
void takeBack(Bench& b, qint64 id) {
    DocumentService svc(*b.dm);
    if (!svc.unapprove(id).ok || !svc.remove(id).ok) throw std::runtime_error("cannot take the document back");
}

// Entry and take-back run with timing paused, so only save, including the automatic approval, is
// measured. range(0) picks the engine.
void saveApprove(benchmark::State& state, bool consumption) {
    Bench* b = bench(int(state.range(0)));
    // SkipWithError returns void, so the benchmark skips and leaves in one statement.
    if (!b) return state.SkipWithError("LNJXC_BENCH_PG is not set");
    for (auto _ : state) {
        state.PauseTiming();
        auto m = consumption ? enteredConsumption(*b) : enteredRequisition(*b);
        state.ResumeTiming();
        // A save that is refused or not approved marks the run as skipped with this message.
        if (!m->save() || !m->approved()) state.SkipWithError("not saved and approved");
        state.PauseTiming();
        // Each saved document is taken back inside the paused section before the next iteration
        // enters its own.
        takeBack(*b, m->billId().value());
        state.ResumeTiming();
    }
}

void BM_RequisitionSaveApprove200(benchmark::State& state) { saveApprove(state, false); }
void BM_ConsumptionSaveApprove200(benchmark::State& state) { saveApprove(state, true); }
BENCHMARK(BM_RequisitionSaveApprove200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsumptionSaveApprove200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A PostgreSQL array literal of the values, each quoted.
QString arrayLiteral(const QStringList& values) {
    // Each value is copied into v, so the replacements do not touch the caller's list.
    QStringList quoted;
    quoted.reserve(values.size());
    // Backslashes are doubled before quotes are escaped, so a quote's new backslash is not doubled
    // again. For example, a"b becomes "a\"b", a\b becomes "a\\b", and an empty list gives {}.
    for (QString v : values) quoted << QLatin1Char('"') + v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

// What the two operations cannot do without, written by hand in the engine's
// best form (on SQLite a kept statement per row, on PostgreSQL a statement
// over arrays for all the rows): the number check, the header and the lines;
// then the header locked, the lines read, for a requisition the balances read
// and written, the movement rows, the month ends and the lines' cost, for a
// consumption the requisition locked, its lines read and their consumed
// quantities added; the stamp; the document read back. Answers the header's id.
qint64 bareOnce(Bench& b, bool consumption, const std::vector<BillLine>& ls, const QString& billNo) {
    // The save runs in one transaction, the approval in a second, and the final reads run after
    // both commits.
    Tfm_DM& dm = *b.dm;
    const bool pg = dm.dialect().isPostgres();
    // Row locks are requested only on PostgreSQL; on SQLite the same selects run without FOR
    // UPDATE.
    const QString lock = pg ? QStringLiteral(" FOR UPDATE") : QString();
    // The month key is year*100 + month, the Month value used by the month-end upserts.
    const int month = QDate::currentDate().year() * 100 + QDate::currentDate().month();
    Transaction tx(dm);
    // The lookup is made for its cost; its answer does not change what follows.
    dm.exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE BillNo = ?"), {billNo});
    // BillType is 7 for a consumption and 6 for a requisition.
    const qint64 id = dm.insert(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, StoreID, LYRID, zje, zsl, wfje) "
                                               "VALUES (?, ?, ?, ?, 0, 0, 0)"),
                                {billNo, consumption ? 7 : 6, b.store, b.fitter});
    // On PostgreSQL, all lines go in one INSERT over unnest of parallel arrays. Every array is
    // filled in the same loop, so element k of each belongs to line k.
    if (pg) {
        QStringList spid, sl, dj, je, status, cbj, ly;
        for (const BillLine& l : ls) {
            spid << QString::number(l.spid);
            sl << l.sl.toString(4);
            dj << l.dj.toString(4);
            je << l.je.toString(4);
            status << l.status;
            cbj << l.cbj.toString(4);
            // A missing drawn-line id becomes a bare NULL. The ly array is therefore joined by
            // hand, since arrayLiteral would quote it as the text "NULL", which does not cast to
            // BIGINT.
            ly << (l.LYDetailID > 0 ? QString::number(l.LYDetailID) : QStringLiteral("NULL"));
        }
        QStringList nos;
        // The bill number is repeated once per line so every unnest array has the same length.
        for (size_t i = 0; i < ls.size(); ++i) nos << billNo;
        dm.exec(QStringLiteral("INSERT INTO tRKDetail (BillNo, spid, sl, dj, je, status, cbj, LYDetailID) SELECT * FROM unnest("
                               "CAST(? AS TEXT[]), CAST(? AS BIGINT[]), CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[]), "
                               "CAST(? AS TEXT[]), CAST(? AS NUMERIC[]), CAST(? AS BIGINT[]))"),
                {arrayLiteral(nos), arrayLiteral(spid), arrayLiteral(sl), arrayLiteral(dj), arrayLiteral(je), arrayLiteral(status),
                 arrayLiteral(cbj), QString(QLatin1Char('{') + ly.join(QLatin1Char(',')) + QLatin1Char('}'))});
    } else {
        // On SQLite, one cached prepared statement is executed once per line.
        PreparedStatement& ins = dm.cached(
            QStringLiteral("INSERT INTO tRKDetail (BillNo,spid,sl,dj,je,status,memo,cbj,LYDetailID) VALUES (?,?,?,?,?,?,?,?,?)"));
        for (const BillLine& l : ls)
            ins.exec({billNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status, QString(), l.cbj.toVariant(),
                      l.LYDetailID > 0 ? QVariant(l.LYDetailID) : QVariant(QMetaType(QMetaType::LongLong))});
    }
    tx.commit();  // the save ends here
    Transaction approve(dm);
    // The header is read, and locked on PostgreSQL, at the start of the approval transaction.
    dm.rows(QStringLiteral("SELECT BillNo, SHDate FROM tRKMaster WHERE AutoID = ?") + lock, {id});
    // The lines are read back in autoid order. The string lists feed the PostgreSQL arrays, and qd
    // and vd feed the per-row SQLite statements.
    const RowSet rows = dm.rows(QStringLiteral("SELECT autoid, spid, sl, dj, status, LYDetailID FROM tRKDetail WHERE BillNo = ? ORDER BY autoid"), {billNo});
    QStringList lineIds, qty, value, goods, conditions, drawn, seqs;
    std::vector<Decimal> qd, vd;
    int seq = 0;
    for (const Row& r : rows) {
        qd.push_back(r.decimal(QStringLiteral("sl")));
        vd.push_back(r.decimal(QStringLiteral("dj")));
        lineIds << QString::number(r.id(QStringLiteral("autoid")));
        qty << r.decimal(QStringLiteral("sl")).toString(4);
        value << r.decimal(QStringLiteral("dj")).toString(4);
        goods << QString::number(r.id(QStringLiteral("spid")));
        conditions << r.text(QStringLiteral("status"));
        drawn << QString::number(r.id(QStringLiteral("LYDetailID")));
        // seqs runs 1..n, the same Seq values the SQLite branch writes as i + 1.
        seqs << QString::number(++seq);
    }
    if (consumption) {
        // The requisition header is locked, then the requisition lines this consumption points at
        // are read.
        dm.rows(QStringLiteral("SELECT AutoID, SHDate FROM tRKMaster WHERE AutoID = ?") + lock, {b.requisition});
        dm.rows(QStringLiteral("SELECT autoid, sl, hys, gfs, cbj FROM tRKDetail WHERE autoid IN (SELECT LYDetailID FROM tRKDetail WHERE BillNo = ?)"),
                {billNo});
        if (pg) {
            // Each drawn requisition line's hys grows by the consumed quantity. A null hys starts
            // from 0.
            dm.exec(QStringLiteral("UPDATE tRKDetail AS T SET hys = COALESCE(T.hys, 0) + V.q FROM unnest(CAST(? AS NUMERIC[]), CAST(? AS BIGINT[])) "
                                   "AS V(q, k) WHERE T.autoid = V.k"),
                    {arrayLiteral(qty), arrayLiteral(drawn)});
            // SELECT ?, *, 0 yields the bill id, then Seq, LYDetailID and sl from unnest, then je
            // as 0.
            dm.exec(QStringLiteral("INSERT INTO tStockMove (BillID, Seq, LYDetailID, sl, je) SELECT ?, * , 0 FROM unnest(CAST(? AS INTEGER[]), "
                                   "CAST(? AS BIGINT[]), CAST(? AS NUMERIC[]))"),
                    {id, arrayLiteral(seqs), arrayLiteral(drawn), arrayLiteral(qty)});
        } else {
            PreparedStatement& add = dm.cached(QStringLiteral("UPDATE tRKDetail SET hys = COALESCE(hys, 0) + ? WHERE autoid = ?"));
            PreparedStatement& note = dm.cached(QStringLiteral("INSERT INTO tStockMove (BillID, Seq, LYDetailID, sl, je) VALUES (?, ?, ?, ?, 0)"));
            for (int i = 0; i < lineIds.size(); ++i) {
                add.exec({qd[size_t(i)].toVariant(), drawn[i].toLongLong()});
                note.exec({id, i + 1, drawn[i].toLongLong(), qd[size_t(i)].toVariant()});
            }
        }
    } else {
        // The balances of the goods on this bill are read in SPID and Status order, and locked on
        // PostgreSQL.
        dm.rows(QStringLiteral("SELECT AutoID, SPID, Status, sl, dj, je FROM tStoreBalance WHERE StoreID = ? AND SPID IN "
                               "(SELECT spid FROM tRKDetail WHERE BillNo = ?) ORDER BY SPID, Status") + lock,
                {b.store, billNo});
        if (pg) {
            const QString stores = arrayLiteral(QStringList(int(goods.size()), QString::number(b.store)));
            // Each line's quantity and its dj value are subtracted from the balance row matching
            // store, goods and status. Status is cast to CITEXT.
            dm.exec(QStringLiteral("UPDATE tStoreBalance AS T SET sl = T.sl - V.q, je = T.je - V.v FROM unnest(CAST(? AS BIGINT[]), "
                                   "CAST(? AS CITEXT[]), CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[])) AS V(g, st, q, v) "
                                   "WHERE T.StoreID = ? AND T.SPID = V.g AND T.Status = V.st"),
                    {arrayLiteral(goods), arrayLiteral(conditions), arrayLiteral(qty), arrayLiteral(value), b.store});
            dm.exec(QStringLiteral("INSERT INTO tStockMove (BillID, Seq, StoreID, SPID, Status, sl, je) SELECT ?, V.n, ?, V.g, V.st, V.q, V.v "
                                   "FROM unnest(CAST(? AS INTEGER[]), CAST(? AS BIGINT[]), CAST(? AS TEXT[]), CAST(? AS NUMERIC[]), "
                                   "CAST(? AS NUMERIC[])) AS V(n, g, st, q, v)"),
                    {id, b.store, arrayLiteral(seqs), arrayLiteral(goods), arrayLiteral(conditions), arrayLiteral(qty), arrayLiteral(value)});
            // Negative quantity and value are inserted per month, or added to an existing row with
            // the same store, goods, status and month.
            dm.exec(QStringLiteral("INSERT INTO tStockMonth (StoreID, SPID, Status, Month, sl, je) SELECT ?, V.g, V.st, ?, -V.q, -V.v "
                                   "FROM unnest(CAST(? AS BIGINT[]), CAST(? AS CITEXT[]), CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[])) "
                                   "AS V(g, st, q, v) ON CONFLICT (StoreID, SPID, Status, Month) DO UPDATE SET sl = tStockMonth.sl + EXCLUDED.sl, "
                                   "je = tStockMonth.je + EXCLUDED.je"),
                    {b.store, month, arrayLiteral(goods), arrayLiteral(conditions), arrayLiteral(qty), arrayLiteral(value)});
            // Each line's cbj is set to its dj, matched by line autoid.
            dm.exec(QStringLiteral("UPDATE tRKDetail AS T SET cbj = V.c FROM unnest(CAST(? AS NUMERIC[]), CAST(? AS BIGINT[])) AS V(c, k) "
                                   "WHERE T.autoid = V.k"),
                    {arrayLiteral(value), arrayLiteral(lineIds)});
        } else {
            PreparedStatement& bal = dm.cached(
                QStringLiteral("UPDATE tStoreBalance SET sl = sl - ?, je = je - ? WHERE StoreID = ? AND SPID = ? AND Status = ?"));
            PreparedStatement& move = dm.cached(
                QStringLiteral("INSERT INTO tStockMove (BillID, Seq, StoreID, SPID, Status, sl, je) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            PreparedStatement& monthEnd = dm.cached(QStringLiteral(
                "INSERT INTO tStockMonth (StoreID, SPID, Status, Month, sl, je) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (StoreID, SPID, Status, Month) "
                "DO UPDATE SET sl = tStockMonth.sl + EXCLUDED.sl, je = tStockMonth.je + EXCLUDED.je"));
            PreparedStatement& cost = dm.cached(QStringLiteral("UPDATE tRKDetail SET cbj = ? WHERE autoid = ?"));
            for (int i = 0; i < lineIds.size(); ++i) {
                // The same four writes as the PostgreSQL branch, done one row at a time through
                // cached statements.
                const Decimal q = qd[size_t(i)], v = vd[size_t(i)];
                bal.exec({q.toVariant(), v.toVariant(), b.store, goods[i].toLongLong(), conditions[i]});
                move.exec({id, i + 1, b.store, goods[i].toLongLong(), conditions[i], q.toVariant(), v.toVariant()});
                // Subtracting from Decimal(0) negates q and v for the month-end row.
                monthEnd.exec({b.store, goods[i].toLongLong(), conditions[i], month, (Decimal(0) - q).toVariant(), (Decimal(0) - v).toVariant()});
                cost.exec({v.toVariant(), lineIds[i].toLongLong()});
            }
        }
    }
    // The approval stamp uses the dialect's own current-time expression.
    dm.exec(QStringLiteral("UPDATE tRKMaster SET SHName = 'bench', SHDate = ") + dm.dialect().now() + QStringLiteral(" WHERE AutoID = ?"), {id});
    approve.commit();
    // The header and lines are read back after the approval commits, outside any transaction.
    dm.rows(QStringLiteral("SELECT * FROM tRKMaster WHERE AutoID = ?"), {id});
    dm.rows(QStringLiteral("SELECT * FROM tRKDetail WHERE BillNo = ?"), {billNo});
    return id;
}

// Everything the bare statements wrote, taken back.
void undoBare(Bench& b, bool consumption, qint64 id, const QString& billNo) {
    // The stock-move rows written under BillID = id are the record of what to reverse. They are
    // read before they are deleted.
    Tfm_DM& dm = *b.dm;
    Transaction undo(dm);
    if (consumption) {
        // Each drawn requisition line's hys drops by the sum of this bill's moved quantities for
        // that line.
        dm.exec(QStringLiteral("UPDATE tRKDetail SET hys = COALESCE(hys, 0) - (SELECT SUM(sl) FROM tStockMove S "
                               "WHERE S.BillID = ? AND S.LYDetailID = tRKDetail.autoid) "
                               "WHERE autoid IN (SELECT LYDetailID FROM tStockMove WHERE BillID = ?)"),
                {id, id});
    } else {
        // %1 names the table and %2 adds an extra condition. Adding back the moved sums reverses
        // the approval. A balance of 1000000 cut by 3 to 999997 returns to 1000000, and a month
        // row that got -3 goes back up by 3.
        const QString back = QStringLiteral(
            "UPDATE %1 SET sl = sl + (SELECT SUM(sl) FROM tStockMove S WHERE S.BillID = ? AND S.SPID = %1.SPID AND S.Status = %1.Status), "
            "je = je + (SELECT SUM(je) FROM tStockMove S WHERE S.BillID = ? AND S.SPID = %1.SPID AND S.Status = %1.Status) "
            "WHERE StoreID = ? AND SPID IN (SELECT SPID FROM tStockMove WHERE BillID = ?)%2");
        dm.exec(back.arg(QStringLiteral("tStoreBalance"), QString()), {id, id, b.store, id});
        const int month = QDate::currentDate().year() * 100 + QDate::currentDate().month();
        // The month table is limited to the current month, recomputed here in the same way as in
        // bareOnce.
        dm.exec(back.arg(QStringLiteral("tStockMonth"), QStringLiteral(" AND Month = %1").arg(month)), {id, id, b.store, id});
    }
    // The move rows are deleted only after both restores have read them; deleting them first would
    // leave the sums empty.
    dm.exec(QStringLiteral("DELETE FROM tStockMove WHERE BillID = ?"), {id});
    dm.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {billNo});
    dm.exec(QStringLiteral("DELETE FROM tRKMaster WHERE AutoID = ?"), {id});
    undo.commit();
}

// Copies the bill part of each model line, in line order.
std::vector<BillLine> linesOf(const DocumentModel& m) {
    std::vector<BillLine> ls;
    for (int i = 0; i < m.lineCount(); ++i) ls.push_back(m.line(i).bill);
    return ls;
}

void bareSql(benchmark::State& state, bool consumption) {
    Bench* b = bench(int(state.range(0)));
    if (!b) return state.SkipWithError("LNJXC_BENCH_PG is not set");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Lines come from a model entered the usual way, so the bare run writes the same goods and
        // quantities. The model is destroyed unsaved straight away.
        const std::vector<BillLine> ls = linesOf(*(consumption ? enteredConsumption(*b) : enteredRequisition(*b)));
        // The first bill number is ZZ00000001. Each bill is deleted by undoBare before the next,
        // so numbers are never in use twice.
        const QString billNo = QStringLiteral("ZZ%1").arg(++n, 8, 10, QLatin1Char('0'));
        state.ResumeTiming();
        const qint64 id = bareOnce(*b, consumption, ls, billNo);
        state.PauseTiming();
        undoBare(*b, consumption, id, billNo);
        state.ResumeTiming();
    }
}

void BM_RequisitionSaveApprove200_BareSql(benchmark::State& state) { bareSql(state, false); }
void BM_ConsumptionSaveApprove200_BareSql(benchmark::State& state) { bareSql(state, true); }
BENCHMARK(BM_RequisitionSaveApprove200_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsumptionSaveApprove200_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The program and the bare statements in turn, 40 rounds each: the medians,
// their ratio, and the slowest program run (a commit that met a checkpoint
// shows there).
void ratio(benchmark::State& state, bool consumption) {
    // Runs one iteration of 40 alternating rounds, timing each side with QElapsedTimer.
    // Alternating gives both sides similar database state.
    Bench* b = bench(int(state.range(0)));
    if (!b) return state.SkipWithError("LNJXC_BENCH_PG is not set");
    std::vector<double> program, bare;
    int n = 0;
    for (auto _ : state) {
        for (int round = 0; round < 40; ++round) {
            auto m = consumption ? enteredConsumption(*b) : enteredRequisition(*b);
            const std::vector<BillLine> ls = linesOf(*m);
            QElapsedTimer t;
            t.start();
            // A refused save leaves the whole benchmark without calling reportRatio.
            if (!m->save() || !m->approved()) return state.SkipWithError("not saved and approved");
            // Nanoseconds divided by 1e6 give milliseconds.
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            takeBack(*b, m->billId().value());
            const QString billNo = QStringLiteral("ZR%1").arg(++n, 8, 10, QLatin1Char('0'));
            t.restart();
            const qint64 id = bareOnce(*b, consumption, ls, billNo);
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            // The bare document is undone outside both timed spans, like the take-back above.
            undoBare(*b, consumption, id, billNo);
        }
    }
    bench::reportRatio(state, program, bare);
}
void BM_Ratio_RequisitionSaveApprove200(benchmark::State& state) { ratio(state, false); }
void BM_Ratio_ConsumptionSaveApprove200(benchmark::State& state) { ratio(state, true); }
BENCHMARK(BM_Ratio_RequisitionSaveApprove200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratio_ConsumptionSaveApprove200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
