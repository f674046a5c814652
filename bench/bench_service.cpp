// Saving and loading a service ticket with five staff rows through the ticket
// service, beside the bare statements the same work needs.
//
// LNJXC_BENCH_DB names the database (see BenchSupport.h); without it a small
// business is generated in a temporary folder.
#include "BenchSupport.h"
#include "data/Session.h"
#include "service/TicketService.h"

#include <benchmark/benchmark.h>

using namespace lnjxc;
using namespace lnjxc::service;

namespace {

// One ticket with five technicians, made once per database.
qint64 benchTicket() {
    // The static id is shared by all four benchmarks in this file, so the ticket is saved once per
    // run and reused. Zero means it has not been saved yet, and a failed save leaves it at zero.
    static qint64 id = 0;
    if (id) return id;
    Tfm_DM& dm = bench::generatedDatabase();
    Ticket t;
    // The number is asked for the fixed day 2031-01-01, the same day used for jjdate below, rather
    // than for today.
    t.BillNo = TicketService::nextNumberForDay(dm, QDate(2031, 1, 1));
    t.CusName = QStringLiteral("基准测试客户");
    t.Phone = QStringLiteral("13900001111");
    t.wxtype = QStringLiteral("上门维修");
    t.spdl = QStringLiteral("空调");
    t.sppp = QStringLiteral("格力");
    t.jjdate = QDateTime(QDate(2031, 1, 1), QTime(9, 0));
    t.pgdate = t.jjdate;
    t.money.wxf = Decimal(200);
    // The figures agree with one another: 10 percent of wxf 200 gives wxtcje 20, and tchj 20
    // equals the five staff rows at tcje 4 each (5 × 4 = 20).
    t.money.wxtcbl = Decimal(10);
    t.money.wxtcje = Decimal(20);
    t.money.tchj = Decimal(20);
    for (int i = 0; i < 5; ++i) {
        StaffRow s;
        // Each technician is written as a new tEmployee row with codes BENCH0 to BENCH4, and the
        // returned key becomes the staff row's EmpID.
        s.EmpID = dm.insert(QStringLiteral("INSERT INTO tEmployee (code, name, py, stop) VALUES (?, ?, '', 0)"),
                            {QStringLiteral("BENCH%1").arg(i), QStringLiteral("技师%1").arg(i)});
        s.EmpName = QStringLiteral("技师%1").arg(i);
        s.tcxs = Decimal(1);
        s.tcje = Decimal(4);
        t.staff.push_back(s);
    }
    Session admin;
    admin.OperatorIsAdmin = true;
    // This first save passes true as its second argument, while the timed loop below passes false.
    // The session is marked admin in both places.
    const TicketOutcome o = TicketService(dm, admin).save(t, true);
    if (!o.ok) throw std::runtime_error(o.message.toStdString());
    id = o.id;
    return id;
}

void BM_TicketSaveWithFiveStaff(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const qint64 id = benchTicket();
    Session admin;
    admin.OperatorIsAdmin = true;
    TicketService svc(dm, admin);
    // The ticket is loaded once, outside the timed loop. The dereference assumes load found the
    // row that benchTicket just saved.
    Ticket t = *svc.load(id, nullptr);
    int n = 0;
    for (auto _ : state) {
        // Every pass changes the memo and one staff coefficient, so each save carries changed
        // values. For example, n=1 sets row 1 to tcxs 2, n=2 sets row 2 to 3, and n=3 sets row 3
        // to 1.
        t.memo = QStringLiteral("第%1次").arg(++n);
        t.staff[size_t(n % 5)].tcxs = Decimal(1 + n % 3);
        const TicketOutcome o = svc.save(t, false);
        // A failed save marks the benchmark as skipped with the service's message, but the loop
        // keeps running.
        if (!o.ok) state.SkipWithError(qPrintable(o.message));
    }
}
BENCHMARK(BM_TicketSaveWithFiveStaff)->Unit(benchmark::kMicrosecond);

// The same save as bare statements: the closed state under lock, the row, the
// staff rows read and each written, in one transaction.
void BM_TicketSaveWithFiveStaff_BareSql(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const qint64 id = benchTicket();
    // BillNo is read once, before the loop, because the staff rows in tService_TC are found by
    // BillNo and not by the ticket's AutoID.
    const QString billNo = dm.scalar(QStringLiteral("SELECT BillNo FROM tService WHERE AutoID = ?"), {id}).toString();
    int n = 0;
    for (auto _ : state) {
        ++n;
        Transaction tx(dm);
        // The dialect's forUpdate suffix locks the row where the database supports it. The value
        // read is thrown away, because only the lock and the read matter to the timing.
        dm.scalar(QStringLiteral("SELECT FZFlag FROM tService WHERE AutoID = ?") + dm.dialect().forUpdate(), {id});
        dm.exec(QStringLiteral("UPDATE tService SET CusName = ?, Address = ?, Phone = ?, Mobile = ?, BuyUnit = ?, BXCard = ?, InvoiceNo = ?, "
                               "njm = ?, spdl = ?, sppp = ?, spxh = ?, wxtype = ?, BXGZ = ?, xxly = ?, fwxz = ?, fwfs = ?, yhlx = ?, gzyy = ?, "
                               "wxcs = ?, cqyy = ?, wxxm = ?, jjy = ?, jjdept = ?, shy = ?, fwy = ?, sycl = ?, fhy = ?, fhdh = ?, jszt = ?, "
                               "memo = ?, BuyPrice = ?, fhyf = ?, qtzc = ?, jsje = ?, wxf = ?, wxtcbl = ?, wxtcje = ?, clf = ?, cltcbl = ?, "
                               "cltcje = ?, qtf = ?, qttcje = ?, smf = ?, sfhj = ?, tchj = ?, BuyQuatity = ?, BuyDate = ?, fhdate = ?, "
                               "jjdate = ?, yybegin = ?, yyend = ?, pgdate = ?, wgflag = ?, wgdate = ? WHERE AutoID = ?"),
                {QStringLiteral("基准测试客户"), QString(), QStringLiteral("13900001111"), QString(), QString(), QString(), QString(),
                 QString(), QStringLiteral("空调"), QStringLiteral("格力"), QString(), QStringLiteral("上门维修"), QString(), QString(),
                 QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                 QStringLiteral("技师0,技师1,技师2,技师3,技师4"), QString(), QString(), QString(), QString(), QStringLiteral("第%1次").arg(n),
                 QVariant(), QVariant(), QVariant(), QVariant(), Decimal(200).toVariant(), Decimal(10).toVariant(), Decimal(20).toVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), Decimal(20).toVariant(), QVariant(),
                 QVariant(), QVariant(), QDateTime(QDate(2031, 1, 1), QTime(9, 0)), QVariant(), QVariant(),
                 QDateTime(QDate(2031, 1, 1), QTime(9, 0)), 0, QVariant(), id});
        // The staff rows are read and then updated one at a time, matching the per-row writes.
        // tcxs follows the same 1 + n % 3 cycle as the service benchmark.
        const RowSet staff = dm.rows(QStringLiteral("SELECT AutoID, EmpID FROM tService_TC WHERE BillNo = ?"), {billNo});
        for (const Row& r : staff)
            dm.exec(QStringLiteral("UPDATE tService_TC SET BillNo = ?, EmpID = ?, tcxs = ?, tcje = ? WHERE AutoID = ?"),
                    {billNo, r.id(QStringLiteral("EmpID")), Decimal(1 + n % 3).toVariant(), Decimal(4).toVariant(), r.id(QStringLiteral("AutoID"))});
        tx.commit();
    }
}
BENCHMARK(BM_TicketSaveWithFiveStaff_BareSql)->Unit(benchmark::kMicrosecond);

void BM_TicketLoadWithFiveStaff(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const qint64 id = benchTicket();
    Session admin;
    // This session is left as constructed, whereas both save benchmarks set OperatorIsAdmin.
    TicketService svc(dm, admin);
    for (auto _ : state) {
        const std::optional<Ticket> t = svc.load(id, nullptr);
        // Anything other than exactly five staff rows counts as a failed read and skips the
        // benchmark.
        if (!t || t->staff.size() != 5) state.SkipWithError("ticket not read");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TicketLoadWithFiveStaff)->Unit(benchmark::kMicrosecond);

// The same reads bare: the row and the staff with their employees.
void BM_TicketLoadWithFiveStaff_BareSql(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const qint64 id = benchTicket();
    for (auto _ : state) {
        const RowSet head = dm.rows(QStringLiteral("SELECT A.* FROM tService A WHERE A.AutoID = ?"), {id});
        // head.first() assumes the ticket row was found. The staff rows are joined to their
        // employees and ordered by AutoID, the same shape the load returns.
        const RowSet staff = dm.rows(QStringLiteral("SELECT A.AutoID, A.EmpID, A.tcxs, A.tcje, E.CODE AS EmpCode, E.NAME AS EmpName "
                                                    "FROM tService_TC A LEFT JOIN tEmployee E ON E.AutoID = A.EmpID "
                                                    "WHERE A.BillNo = ? ORDER BY A.AutoID"),
                                     {head.first().text(QStringLiteral("BillNo"))});
        benchmark::DoNotOptimize(staff);
    }
}
BENCHMARK(BM_TicketLoadWithFiveStaff_BareSql)->Unit(benchmark::kMicrosecond);

}  // namespace
