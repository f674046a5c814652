// Micro benchmarks of the core values used on every row and login.
#include "data/Cipher.h"
#include "data/Decimal.h"
#include "data/Process.h"

#include <benchmark/benchmark.h>

static void BM_EncodePassword(benchmark::State& state) {
    const QString plain = QStringLiteral("516273ABCDEF");
    for (auto _ : state) benchmark::DoNotOptimize(lnjxc::EncodePassword(plain));
}
BENCHMARK(BM_EncodePassword);

static void BM_DecimalParseAndSum(benchmark::State& state) {
    const QString text = QStringLiteral("12345.6789");
    for (auto _ : state) {
        lnjxc::Decimal sum;
        for (int i = 0; i < 1000; ++i) sum = sum + lnjxc::Decimal::fromString(text);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DecimalParseAndSum);

int main(int argc, char** argv) {
    lnjxc::pinLocalTimeZone();  // as the program does: the benches read dates as it does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
