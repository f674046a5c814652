#pragma once
// Two workstations at once: threads with their own connections to the test's
// database that start their work at the same moment.
#include "data/Database.h"

#include <array>
#include <latch>
#include <thread>

namespace lnjxc::test {

// Runs `work(connection, i)` for i = 0 and 1 at once; returns what each gave
// (a default Result for a workstation that could not connect).
template <typename Result, typename Work>
std::array<Result, 2> atOnce(const ConnectionTarget& target, Work work) {
    std::latch start(2);
    std::array<Result, 2> out{};
    auto run = [&](int i) {
        Tfm_DM dm(QStringLiteral("workstation_%1").arg(i));
        if (!dm.open(target)) {
            start.count_down();
            return;
        }
        start.arrive_and_wait();
        out[size_t(i)] = work(dm, i);
        dm.close();
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    return out;
}

}  // namespace lnjxc::test
