#pragma once
// What the benchmarks that need windows and a database share.
#include "Generator.h"
#include "data/Database.h"
#include "data/Paths.h"
#include "documents/DocumentModel.h"
#include "shell/Connection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lnjxc::bench {

// The median of runs (interleaved with the runs of the cases they are set
// beside, so that other work on the machine weighs on each alike).
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The counters of a case that ran the program and the bare statements in
// turn: both medians, their ratio, and the program's slowest run.
inline void reportRatio(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& bare) {
    if (program.empty() || bare.empty()) return;
    state.counters["program_ms"] = median(program);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = median(program) / median(bare);
    state.counters["program_max_ms"] = *std::max_element(program.begin(), program.end());
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline long residentBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size())) * 1024;  // "VmRSS:   1234 kB"
    return 0;
}
// Starts the peak (VmHWM) again from the present resident set.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The operator of the document benchmarks: notices go unseen, every question is answered Yes.
class YesPrompter : public documents::DocumentPrompter {
public:
    void notice(const QString&) override {}
    bool ask(const QString&) override { return true; }
};

// The application object the widgets need, on the offscreen platform.
inline void ensureApplication() {
    static int argc = 1;
    static char arg0[] = "lnjxc_bench";
    static char* argv[] = {arg0, nullptr};
    if (qApp) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// A new embedded database `name` in `folder` (the program folder from now on),
// with the schema and seed rows, opened on `dm`. Throws when it cannot be made.
inline void openNewDatabase(Tfm_DM& dm, const QString& folder, const QString& name) {
    Paths::overrideProgramDir(folder);
    const QString file = QDir(folder).filePath(name);
    QString error;
    if (!ConnectionService::createEmbedded(file, &error)) throw std::runtime_error(error.toStdString());
    ConnectionTarget t;
    t.engine = Engine::SQLite;
    t.sqliteFile = file;
    if (!dm.open(t, &error)) throw std::runtime_error(error.toStdString());
}

// Opens on `dm` the database the environment variable `variable` names (an
// SQLite file, or "host=... dbname=..." as lnjxc-gen-data takes it); without
// it, a new embedded database `file` filled with a small generated business
// (20,000 lines) and analysed. Answers what was opened; throws when it cannot.
inline QString openGivenOrGenerated(Tfm_DM& dm, const char* variable, const QString& file) {
    ConnectionTarget target;
    const QString given = qEnvironmentVariable(variable);
    QString error;
    if (!given.isEmpty()) {
        if (!gendata::parseTarget(given, target))
            throw std::runtime_error(std::string(variable) + ": cannot read " + given.toStdString());
    } else {
        target.sqliteFile = file;
        if (!ConnectionService::createEmbedded(target.sqliteFile, &error)) throw std::runtime_error(error.toStdString());
    }
    if (!dm.open(target, &error)) throw std::runtime_error(error.toStdString());
    if (!given.isEmpty()) return given;
    gendata::Options o;
    o.lines = 20000;
    o.goods = 5000;
    o.partners = 500;
    o.quiet = true;
    gendata::generate(dm, o);
    dm.exec(QStringLiteral("ANALYZE"));
    return {};
}

// The database of the data benchmarks, opened once on the data module:
// LNJXC_BENCH_DB names one (e.g. one made by lnjxc-gen-data); without it a
// small business is generated in a temporary folder.
inline Tfm_DM& generatedDatabase() {
    static bool ready = false;
    Tfm_DM& dm = Tfm_DM::instance();
    if (ready) return dm;
    static int argc = 1;
    static char name[] = "lnjxc_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);

    static QTemporaryDir temp;
    const QString given = openGivenOrGenerated(dm, "LNJXC_BENCH_DB", QDir(temp.path()).filePath(QStringLiteral("bench.db")));
    std::fprintf(stderr, "bench database: %s (%lld document lines)\n",
                 qPrintable(given.isEmpty() ? QStringLiteral("generated, 20000 lines") : given),
                 dm.scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail")).toLongLong());
    ready = true;
    return dm;
}

}  // namespace lnjxc::bench
