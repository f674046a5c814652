// Stock documents on a generated database: numbering, saving, approving and
// un-approving a 200-line document, and reading the current stock of one
// goods item, each beside the bare SQL the operation needs.
//
// LNJXC_BENCH_DB names the database (an SQLite file, or "host=... port=...
// user=... password=... dbname=..."), e.g. one made by lnjxc-gen-data. Without
// it a small database is generated in a temporary folder. Every document the
// cases write is taken back and deleted again.
#include "BenchSupport.h"
#include "Generator.h"
#include "shell/Connection.h"
#include "data/Database.h"
#include "stock/BillNumbering.h"
#include "stock/DocumentService.h"
#include "stock/detail/StockBook.h"
#include "stock/detail/StockMonths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

using namespace lnjxc;

namespace {

struct BenchDb {
    std::vector<qint64> goods;                          // 200 goods for the documents
    std::vector<std::tuple<qint64, qint64, QString>> keys;  // stock keys to read
    // This is the highest tBase AutoID with ccode = 1. Every document and every bare statement
    // here writes to this store. It stays 0 until data() fills it.
    qint64 store = 0;
};

Tfm_DM& database() { return bench::generatedDatabase(); }

BenchDb& data() {
    static BenchDb d;
    // An empty goods list serves as the "not filled yet" mark. If a database has no tProduct rows,
    // the queries are therefore repeated on every call.
    if (!d.goods.empty()) return d;
    Tfm_DM& dm = database();
    d.store = dm.scalar(QStringLiteral("SELECT MAX(AutoID) FROM tBase WHERE ccode = 1")).toLongLong();
    // These are the 200 newest goods by AutoID, or fewer if the database holds fewer. Each one
    // becomes one document line.
    for (const Row& r : dm.rows(QStringLiteral("SELECT AutoID FROM tProduct ORDER BY AutoID DESC LIMIT 200")))
        d.goods.push_back(r.id(QStringLiteral("AutoID")));
    // These are the first 5000 balance keys in AutoID order. The current-stock benchmarks cycle
    // through them.
    for (const Row& r : dm.rows(QStringLiteral("SELECT StoreID, SPID, Status FROM tStoreBalance ORDER BY AutoID LIMIT 5000")))
        d.keys.emplace_back(r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status")));
    return d;
}

std::vector<BillLine> lines200() {
    std::vector<BillLine> out;
    int i = 0;
    for (qint64 g : data().goods) {
        BillLine l;
        l.spid = g;
        l.sl = Decimal(5 + i % 7);
        l.dj = Decimal::fromRaw(123456 + i++);
        l.je = l.sl * l.dj;
        out.push_back(l);
    }
    return out;
}

// A new receipt header. Each document gets a number of its own, as in use
// (numbers are never taken twice): the day's proposed number would come back
// after every removal and pile the removed lines of all iterations onto one
// key of the lines' BillNo index.
BillHeader newHeader(DocumentService& svc) {
    // The counter is static, so it is shared by every benchmark in the run, and the first header
    // gets 5001. Together with the fixed day 2099-01-01, this keeps any number from being used
    // twice within one run.
    static int sequence = 5000;
    // newBill supplies the header's other fields. Only the number, the store and the unit are
    // overwritten here.
    NewBill nb = svc.newBill(TBillType::btCG, QStringLiteral("bench"));
    nb.header.BillNo = FormatBillNo(TBillType::btCG, QDate(2099, 1, 1), ++sequence);
    nb.header.StoreID = data().store;
    nb.header.UnitID = 1;
    return nb.header;
}

qint64 saveReceipt(DocumentService& svc) {
    BillHeader h = newHeader(svc);
    // The receipt is saved as a new document. A failure throws, and on success only the new AutoID
    // is returned.
    const BillOutcome o = svc.save(h, lines200(), BillMode::Add);
    if (!o.ok) throw std::runtime_error(o.message.toStdString());
    return o.id;
}

// Throwing stops the benchmark, so a failed service call is never timed as if it had succeeded.
void check(const BillOutcome& o) {
    if (!o.ok) throw std::runtime_error(o.message.toStdString());
}

// ---------------------------------------------------------------- numbering

void BM_Numbering(benchmark::State& state) {
    Tfm_DM& dm = database();
    // Nothing is saved between calls, so each pass measures the same lookup against an unchanged
    // table.
    for (auto _ : state) benchmark::DoNotOptimize(NextBillNo(dm, TBillType::btLS));
}
BENCHMARK(BM_Numbering)->Unit(benchmark::kMicrosecond);

void BM_Numbering_BareSql(benchmark::State& state) {
    Tfm_DM& dm = database();
    // The day comes once from the server's clock, in yyyyMMdd form, for example 20310101.
    const QString day = ServerNow(dm).date().toString(QStringLiteral("yyyyMMdd"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm.scalar(QStringLiteral("SELECT ") + dm.dialect().now()));
        // The range starts at "LS<day>-" and stops before "LS<day>.". Because '.' is the character
        // right after '-', the range covers every number beginning with "LS<day>-".
        benchmark::DoNotOptimize(dm.rows(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE BillNo >= ? AND BillNo < ? AND BillType = ?"),
                                         {QString(QStringLiteral("LS") + day + QLatin1Char('-')), QString(QStringLiteral("LS") + day + QLatin1Char('.')), 3}));
    }
}
BENCHMARK(BM_Numbering_BareSql)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- saving 200 lines

void BM_Save200(benchmark::State& state) {
    DocumentService svc(database());
    const std::vector<BillLine> lines = lines200();
    for (auto _ : state) {
        // Only the save is timed. Making the header and removing the document happen while timing
        // is paused.
        state.PauseTiming();
        BillHeader h = newHeader(svc);
        state.ResumeTiming();
        check(svc.save(h, lines, BillMode::Add));
        state.PauseTiming();
        // Removal uses h.AutoID, which relies on save having written the new document's key back
        // into h.
        check(svc.remove(h.AutoID));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Save200)->Unit(benchmark::kMillisecond);

// The statements the save sends, without its checks: the header, the lines
// removed, the lines (the columns a receipt fills) written in bulk; committed.
const std::vector<stockcore::Column>& bareLineColumns() {
    // These are names and SQL types for the bulk insert. Their order must match the order of
    // values built for each line in bareSave.
    static const std::vector<stockcore::Column> columns = {{QStringLiteral("BillNo"), QStringLiteral("TEXT")},
                                                           {QStringLiteral("spid"), QStringLiteral("BIGINT")},
                                                           {QStringLiteral("sl"), QStringLiteral("NUMERIC")},
                                                           {QStringLiteral("dj"), QStringLiteral("NUMERIC")},
                                                           {QStringLiteral("je"), QStringLiteral("NUMERIC")},
                                                           {QStringLiteral("status"), QStringLiteral("TEXT")},
                                                           {QStringLiteral("memo"), QStringLiteral("TEXT")}};
    return columns;
}

void bareSave(Tfm_DM& dm, const QString& billNo, const std::vector<BillLine>& lines) {
    Transaction tx(dm);
    // The header is written with BillType 1 into the benchmark store. RETURNING fetches the new
    // key, just as an insert that needs the id would.
    dm.cached(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, StoreID) VALUES (?, 1, ?) RETURNING AutoID")).insert({billNo, data().store});
    // The line delete is sent even though a new number has no lines, because the service's save
    // sends it too.
    dm.cached(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?")).exec({billNo});
    std::vector<QVariantList> rows;
    for (const BillLine& l : lines) rows.push_back({billNo, l.spid, l.sl.toVariant(), l.dj.toVariant(), l.je.toVariant(), l.status, l.memo});
    // All 200 lines go out in one bulk insert through the same helper the stock code uses.
    stockcore::insertRows(dm, QStringLiteral("tRKDetail"), bareLineColumns(), rows);
    tx.commit();
}

void dropBareSave(Tfm_DM& dm, const QString& billNo) {
    // Lines are deleted before their header. The two deletes run outside a transaction and are not
    // timed.
    dm.exec(QStringLiteral("DELETE FROM tRKDetail WHERE BillNo = ?"), {billNo});
    dm.exec(QStringLiteral("DELETE FROM tRKMaster WHERE BillNo = ?"), {billNo});
}

void BM_Save200_BareSql(benchmark::State& state) {
    Tfm_DM& dm = database();
    const std::vector<BillLine> lines = lines200();
    int n = 0;
    for (auto _ : state) {
        // The numbers run ZZBENCH-1, ZZBENCH-2 and so on. They can restart when the benchmark
        // function is run again, because each number is dropped right after its save.
        const QString billNo = QStringLiteral("ZZBENCH-%1").arg(++n);
        bareSave(dm, billNo, lines);
        state.PauseTiming();
        dropBareSave(dm, billNo);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Save200_BareSql)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- approving and un-approving

void BM_Approve200(benchmark::State& state) {
    DocumentService svc(database());
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = saveReceipt(svc);
        state.ResumeTiming();
        check(svc.approve(id, QStringLiteral("bench")));
        state.PauseTiming();
        check(svc.unapprove(id));
        check(svc.remove(id));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Approve200)->Unit(benchmark::kMillisecond);

void BM_Unapprove200(benchmark::State& state) {
    DocumentService svc(database());
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = saveReceipt(svc);
        check(svc.approve(id, QStringLiteral("bench")));
        state.ResumeTiming();
        check(svc.unapprove(id));
        state.PauseTiming();
        check(svc.remove(id));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Unapprove200)->Unit(benchmark::kMillisecond);

// The statements an approval of 200 receipt lines sends, without its checks
// and costing: lock the header, read the lines, lock their balances, write
// 200 balances, 200 movement rows, 200 month ends and the stamp; committed.
// (Un-approval needs the same.) The balances keep their values; the month
// ends gain one each, which undoBareApprove takes back.
void bareApprove(Tfm_DM& dm, qint64 id, const QString& billNo) {
    // Balances are always read in SPID, Status order, so concurrent approvals meet the rows in the
    // same sequence. Only on Postgres are they also locked with FOR UPDATE.
    const QString lockTail = dm.dialect().isPostgres() ? QStringLiteral(" ORDER BY SPID, Status FOR UPDATE") : QStringLiteral(" ORDER BY SPID, Status");
    Transaction tx(dm);
    // This locks the header through the dialect's suffix. The row read is not used further.
    dm.cached(QStringLiteral("SELECT BillNo, SHDate FROM tRKMaster WHERE AutoID = ?") + dm.dialect().forUpdate()).rows({id});
    const RowSet ls = dm.cached(QStringLiteral("SELECT autoid, spid, sl, dj, status FROM tRKDetail WHERE BillNo = ? ORDER BY autoid")).rows({billNo});
    QVariantList goods;
    for (const Row& l : ls) goods << l.id(QStringLiteral("spid"));
    // Goods ids are sorted numerically rather than as variants before the IN list is built.
    std::sort(goods.begin(), goods.end(), [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
    const stockcore::InList in = stockcore::inList(dm, QStringLiteral("SPID"), goods);
    const RowSet balances = dm.cached(QStringLiteral("SELECT AutoID, SPID, Status, sl, dj, je, FirstMonth, LastMonth FROM tStoreBalance WHERE StoreID = ? AND ") +
                                      in.sql + lockTail)
                                .rows(QVariantList{data().store} + in.params);
    std::vector<QVariantList> updates, moves;
    std::vector<stockcore::KeyMove> monthEnds;
    int seq = 0;
    // Only balances that already exist produce writes, which is why approveOnceAtFirst must run
    // first. Each balance gets one update, one month-end key with +1 and +1, and one movement row
    // numbered from 1.
    for (const Row& b : balances) {
        updates.push_back({b.value(QStringLiteral("sl")), b.value(QStringLiteral("dj")), b.value(QStringLiteral("je")),
                           b.value(QStringLiteral("FirstMonth")), b.value(QStringLiteral("LastMonth")), b.id(QStringLiteral("AutoID"))});
        monthEnds.push_back({{data().store, b.id(QStringLiteral("SPID")), b.text(QStringLiteral("Status"))}, Decimal(1), Decimal(1)});
        moves.push_back({id, ++seq, data().store, b.id(QStringLiteral("SPID")), b.text(QStringLiteral("Status")), Decimal(1).toVariant(),
                         Decimal(1).toVariant()});
    }
    stockcore::updateRows(dm, QStringLiteral("tStoreBalance"), QStringLiteral("AutoID"), stockcore::balanceValueColumns(), updates);
    stockcore::insertRows(dm, QStringLiteral("tStockMove"), stockcore::moveColumns(), moves);
    // The month is taken from the current clock, not from the document. undoBareApprove takes the
    // same month to subtract again.
    stockcore::addToMonthEnds(dm, stockcore::monthOf(QDateTime::currentDateTime()), monthEnds);
    // The approval stamp uses the dialect's now(), so the time comes from the database server.
    dm.cached(QStringLiteral("UPDATE tRKMaster SET SHName = 'bench', SHDate = ") + dm.dialect().now() + QStringLiteral(" WHERE AutoID = ?")).exec({id});
    tx.commit();
}

// What bareApprove wrote, taken back: the movement rows, the month ends, the stamp.
void undoBareApprove(Tfm_DM& dm, qint64 id) {
    Transaction tx(dm);
    std::vector<stockcore::KeyMove> back;
    // Each movement row written for this bill is turned back into a month-end key carrying -1 and
    // -1, which cancels the +1 that bareApprove added.
    for (const Row& r : dm.rows(QStringLiteral("SELECT StoreID, SPID, Status FROM tStockMove WHERE BillID = ?"), {id}))
        back.push_back({{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}, Decimal(-1), Decimal(-1)});
    stockcore::addToMonthEnds(dm, stockcore::monthOf(QDateTime::currentDateTime()), back);
    // The movement rows are deleted only after their keys have been read above. Reversing that
    // order would leave the month ends uncorrected.
    dm.exec(QStringLiteral("DELETE FROM tStockMove WHERE BillID = ?"), {id});
    dm.exec(QStringLiteral("UPDATE tRKMaster SET SHName = NULL, SHDate = NULL WHERE AutoID = ?"), {id});
    tx.commit();
}

// The balance rows exist from here on, as after any approval.
void approveOnceAtFirst(DocumentService& svc) {
    // The static flag makes this run once per process, even though both the bare approve benchmark
    // and the ratio benchmark call it.
    static bool done = false;
    if (done) return;
    done = true;
    // One full cycle of save, approve, unapprove and remove leaves the balance rows for all 200
    // goods in place, while leaving no document behind.
    const qint64 id = saveReceipt(svc);
    check(svc.approve(id, QStringLiteral("bench")));
    check(svc.unapprove(id));
    check(svc.remove(id));
}

void BM_Approve200_BareSql(benchmark::State& state) {
    Tfm_DM& dm = database();
    DocumentService svc(dm);
    approveOnceAtFirst(svc);
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = saveReceipt(svc);
        // saveReceipt returns only the key, so the number that bareApprove needs for the lines is
        // read back here.
        const QString billNo = dm.scalar(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE AutoID = ?"), {id}).toString();
        state.ResumeTiming();
        bareApprove(dm, id, billNo);
        state.PauseTiming();
        // The approval is undone before the service removes the document. The service's own
        // removal path is used for cleanup.
        undoBareApprove(dm, id);
        check(svc.remove(id));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Approve200_BareSql)->Unit(benchmark::kMillisecond);

// Saving, and approving, through the service and bare in turn, 40 rounds
// each: the medians, their ratio, and the slowest run of the service.
void BM_Ratio_Save200(benchmark::State& state) {
    Tfm_DM& dm = database();
    DocumentService svc(dm);
    const std::vector<BillLine> lines = lines200();
    std::vector<double> program, bare;
    int n = 0;
    for (auto _ : state) {
        // With Iterations(1), the state loop runs once, and these 40 rounds alternate service and
        // bare runs so that outside load weighs on both alike.
        for (int round = 0; round < 40; ++round) {
            // The header is made before the timer starts, so numbering is not part of the
            // service's measured time.
            BillHeader h = newHeader(svc);
            QElapsedTimer t;
            t.start();
            check(svc.save(h, lines, BillMode::Add));
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            check(svc.remove(h.AutoID));
            // The ZZRATIO prefix keeps these numbers apart from the ZZBENCH numbers used by the
            // plain bare benchmark.
            const QString billNo = QStringLiteral("ZZRATIO-%1").arg(++n);
            t.restart();
            bareSave(dm, billNo, lines);
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            dropBareSave(dm, billNo);
        }
    }
    bench::reportRatio(state, program, bare);
}
BENCHMARK(BM_Ratio_Save200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Ratio_Approve200(benchmark::State& state) {
    Tfm_DM& dm = database();
    DocumentService svc(dm);
    approveOnceAtFirst(svc);
    std::vector<double> program, bare;
    for (auto _ : state) {
        for (int round = 0; round < 40; ++round) {
            // Each side gets a fresh receipt: the service's is approved, unapproved and removed
            // before the bare side saves its own.
            qint64 id = saveReceipt(svc);
            QElapsedTimer t;
            t.start();
            check(svc.approve(id, QStringLiteral("bench")));
            program.push_back(double(t.nsecsElapsed()) / 1e6);
            check(svc.unapprove(id));
            check(svc.remove(id));
            id = saveReceipt(svc);
            const QString billNo = dm.scalar(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE AutoID = ?"), {id}).toString();
            t.restart();
            bareApprove(dm, id, billNo);
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            undoBareApprove(dm, id);
            check(svc.remove(id));
        }
    }
    bench::reportRatio(state, program, bare);
}
BENCHMARK(BM_Ratio_Approve200)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- current stock

void BM_CurrentStock(benchmark::State& state) {
    DocumentService svc(database());
    const auto& keys = data().keys;
    size_t i = 0;
    for (auto _ : state) {
        // Keys are taken in turn and wrap around at the end, for example index 5000 goes back to
        // key 0, so reads spread over many balances.
        const auto& [store, spid, status] = keys[i++ % keys.size()];
        benchmark::DoNotOptimize(svc.currentStock(store, spid, status));
    }
}
BENCHMARK(BM_CurrentStock)->Unit(benchmark::kMicrosecond);

void BM_CurrentStock_BareSql(benchmark::State& state) {
    Tfm_DM& dm = database();
    const auto& keys = data().keys;
    // The query is prepared once on the raw connection and only rebound and rerun inside the loop.
    // Forward-only avoids caching the result rows.
    QSqlQuery q(dm.ado_Con());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT sl FROM tStoreBalance WHERE StoreID = ? AND SPID = ? AND Status = ?"));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [store, spid, status] = keys[i++ % keys.size()];
        q.bindValue(0, store);
        q.bindValue(1, spid);
        q.bindValue(2, status);
        q.exec();
        // When no balance row matches, next() fails and a null QVariant is passed on instead.
        benchmark::DoNotOptimize(q.next() ? q.value(0) : QVariant());
    }
}
BENCHMARK(BM_CurrentStock_BareSql)->Unit(benchmark::kMicrosecond);

}  // namespace
