// The receivable ledger of every customer over the last year of a generated
// business, beside the bare SQL that sums the same documents.
//
// LNJXC_BENCH_DB names the database (see BenchSupport.h); without it a small
// business is generated in a temporary folder.
#include "BenchSupport.h"
#include "LedgerBare.h"
#include "finance/Ledger.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace lnjxc;

namespace {

// The last year of the documents: the period every case reads.
finance::LedgerFilter lastYear() {
    Tfm_DM& dm = bench::generatedDatabase();
    const QDate last = dm.rows(QStringLiteral("SELECT MAX(dtDate) AS d FROM tRKMaster")).first().dateTime(QStringLiteral("d")).date();
    return {last.addYears(-1).addDays(1), last, QString()};
}

using bench::receivableDetailSql;
using bench::receivableTotalsSql;

void BM_ReceivableLedgerTotals(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const finance::LedgerFilter f = lastYear();
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<finance::LedgerTotal> t = finance::ledgerTotals(dm, finance::LedgerSide::Receivable, f);
        rows = t.size();
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["partners"] = double(rows);
}
BENCHMARK(BM_ReceivableLedgerTotals)->Unit(benchmark::kMillisecond);

// The same sums in one statement: opening before the period, due and received
// in it, per partner, for the approved issues and returns and the receipts.
void BM_ReceivableLedgerTotals_BareSql(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const finance::LedgerFilter f = lastYear();
    const QDateTime begin = f.begin.startOfDay(), end = f.end.addDays(1).startOfDay();
    const QString sql = receivableTotalsSql();
    size_t rows = 0;
    for (auto _ : state) {
        const RowSet rs = dm.rows(sql, {begin, begin, begin, end, end});
        rows = size_t(rs.size());
        benchmark::DoNotOptimize(rs);
    }
    state.counters["partners"] = double(rows);
}
BENCHMARK(BM_ReceivableLedgerTotals_BareSql)->Unit(benchmark::kMillisecond);

// The detail of every customer over the same year: an opening row per partner
// and every document of the period with its running amount.
void BM_ReceivableLedgerDetail(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const finance::LedgerFilter f = lastYear();
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<finance::LedgerEntry> d = finance::ledgerDetail(dm, finance::LedgerSide::Receivable, f);
        rows = d.size();
        benchmark::DoNotOptimize(d.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReceivableLedgerDetail)->Unit(benchmark::kMillisecond);

// The period's documents of the detail in one statement, ordered by partner
// and date (without the openings and the running amount).
void BM_ReceivableLedgerDetail_BareSql(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const finance::LedgerFilter f = lastYear();
    const QDateTime begin = f.begin.startOfDay(), end = f.end.addDays(1).startOfDay();
    const QString sql = receivableDetailSql();
    size_t rows = 0;
    for (auto _ : state) {
        const RowSet rs = dm.rows(sql, {begin, end, begin, end});
        rows = size_t(rs.size());
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReceivableLedgerDetail_BareSql)->Unit(benchmark::kMillisecond);

using bench::median;

// The rows the detail form shows, beside its two bare statements (the sums
// and the period's documents) read through the same reader: runs alternate,
// medians count.
void BM_Ratio_ReceivableDetailRows(benchmark::State& state) {
    Tfm_DM& dm = bench::generatedDatabase();
    const finance::LedgerFilter f = lastYear();
    std::vector<double> bare, form;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < 9; ++i) {
            QElapsedTimer t;
            t.start();
            benchmark::DoNotOptimize(bench::readReceivableDetail(dm, f.begin, f.end));
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            {
                const RowSet r = finance::ledgerDetailRows(dm, finance::LedgerSide::Receivable, f);
                rows = r.size();
            }
            form.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["rows"] = rows;
    state.counters["bare_ms"] = median(bare);
    state.counters["rows_ms"] = median(form);
    state.counters["ratio"] = median(form) / median(bare);
}
BENCHMARK(BM_Ratio_ReceivableDetailRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
