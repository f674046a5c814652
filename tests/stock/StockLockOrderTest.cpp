// One global lock order: two workstations that approve or take back documents
// touching the same keys at the same moment never deadlock. The procedures
// run here without the service's retries, so a deadlock would show.
#include "StockFixture.h"
#include "Workstations.h"
#include "stock/detail/StockCore.h"

#include <algorithm>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;

// What one workstation's transaction came to.
struct Attempt {
    bool ok = false;
    std::optional<StockRefusal> refusal;
    QString error;  // a failed statement (a deadlock among them)
};

// Runs one stock procedure in its own transaction on that workstation's connection and commits
// only when the procedure succeeds. A DbError, a deadlock among them, leaves ok false and records
// the native code and provider message in error.
template <typename Call>
Attempt inTransaction(Tfm_DM& ws, Call call) {
    Attempt a;
    try {
        Transaction tx(ws);
        const stockcore::ProcedureResult r = call(ws);
        a.ok = r.ok();
        a.refusal = r.refusal;
        if (a.ok) tx.commit();
    } catch (const DbError& e) {
        a.error = e.nativeCode() + QLatin1Char(' ') + e.providerMessage();
    }
    return a;
}

// Each concurrent step is repeated this often so that a deadlocking interleaving gets repeated
// chances to occur.
constexpr int kRounds = 20;

class StockLockOrderTest : public StockTest {
protected:
    // The goods are inserted and committed in one transaction on dm() before any workstation
    // starts using them.
    std::vector<qint64> makeGoods(int n, const QString& prefix) {
        std::vector<qint64> g;
        Transaction tx(dm());
        for (int i = 0; i < n; ++i) g.push_back(addGoods(prefix + QString::number(i), QStringLiteral("锁序%1").arg(i)));
        tx.commit();
        return g;
    }
    // goods is taken by value so that reversing it leaves the caller's list alone. Reversed order
    // makes two documents reach the same keys in opposite line order. Every line is priced at 2.
    static std::vector<L> lines(std::vector<qint64> goods, const char* sl, bool reversed = false) {
        if (reversed) std::reverse(goods.begin(), goods.end());
        std::vector<L> out;
        for (qint64 g : goods) {
            L l;
            l.spid = g;
            l.sl = D(sl);
            l.dj = D("2");
            out.push_back(l);
        }
        return out;
    }
    // Two documents approved (or taken back) by two workstations at once.
    std::array<Attempt, 2> atOnceOn(qint64 first, qint64 second, bool approving) {
        // Workstation 0 gets first and workstation 1 gets second; both call the stock procedures
        // directly.
        return atOnce<Attempt>(dm().target(), [&](Tfm_DM& ws, int i) {
            const qint64 id = i == 0 ? first : second;
            return inTransaction(ws, [&](Tfm_DM& c) {
                return approving ? stockcore::p_UpdateStore(c, id, QStringLiteral("审核员")) : stockcore::p_UndoUpdateStore(c, id);
            });
        });
    }
};

// Each store starts with 100 of each of 40 goods (value 200). A round moves 3 from a to b and 2
// back in reverse order, approves both, then takes both back, so a stays at 100 and b at 200.
TEST_P(StockLockOrderTest, OppositeTransfersApprovedAndTakenBackAtOnce) {
    const qint64 a = addStore(QStringLiteral("甲仓")), b = addStore(QStringLiteral("乙仓"));
    const std::vector<qint64> goods = makeGoods(40, QStringLiteral("T"));
    post(K::btCG, a, lines(goods, "100"));
    post(K::btCG, b, lines(goods, "100"));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const qint64 there = saveDoc(K::btDB, a, lines(goods, "3"), b);
        const qint64 back = saveDoc(K::btDB, b, lines(goods, "2", true), a);
        for (const Attempt& t : atOnceOn(there, back, true)) ASSERT_TRUE(t.ok) << t.error.toStdString();
        for (const Attempt& t : atOnceOn(there, back, false)) ASSERT_TRUE(t.ok) << t.error.toStdString();
    }
    for (qint64 g : goods) {
        ASSERT_EQ(balance(a, g).sl, D("100"));
        ASSERT_EQ(balance(b, g).je, D("200"));
    }
}

// Fresh goods each round have no balance rows, so both receipts race to create the same keys. The
// results are 2+3 = 5 in quantity and 2×2+3×2 = 10 in value.
TEST_P(StockLockOrderTest, ReceiptsCreatingTheSameNewKeysInOppositeLineOrder) {
    const qint64 s = addStore(QStringLiteral("甲仓"));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::vector<qint64> goods = makeGoods(40, QStringLiteral("N%1-").arg(round));
        const qint64 first = saveDoc(K::btCG, s, lines(goods, "2"));
        const qint64 second = saveDoc(K::btRK, s, lines(goods, "3", true));
        for (const Attempt& t : atOnceOn(first, second, true)) ASSERT_TRUE(t.ok) << t.error.toStdString();
        for (qint64 g : goods) {
            ASSERT_EQ(balance(s, g).sl, D("5"));
            ASSERT_EQ(balance(s, g).je, D("10"));
        }
    }
}

TEST_P(StockLockOrderTest, RequisitionReturnAgainstTheRequisitionsUnapproval) {
    const qint64 s = addStore(QStringLiteral("甲仓"));
    const std::vector<qint64> goods = makeGoods(20, QStringLiteral("R"));
    post(K::btCG, s, lines(goods, "1000"));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const qint64 ly = post(K::btLY, s, lines(goods, "5"));
        std::vector<L> back = lines(goods, "1", true);
        const std::vector<qint64> reqLines = lineIds(ly);
        // back is reversed, so back[i] is goods[n-1-i] and links to the requisition line at that
        // same index; with 20 goods, back[0] takes reqLines[19].
        for (size_t i = 0; i < back.size(); ++i) back[i].ly = reqLines[reqLines.size() - 1 - i];
        const qint64 th = saveDoc(K::btTH, s, back);

        const auto r = atOnce<Attempt>(dm().target(), [&](Tfm_DM& ws, int i) {
            return inTransaction(ws, [&](Tfm_DM& c) {
                // Approving the return competes with taking back the requisition it draws on.
                return i == 0 ? stockcore::p_UpdateStore(c, th, QStringLiteral("审核员")) : stockcore::p_UndoUpdateStore(c, ly);
            });
        });
        ASSERT_TRUE(r[0].error.isEmpty() && r[1].error.isEmpty()) << r[0].error.toStdString() << " / " << r[1].error.toStdString();
        // Whichever came first wins; the other is refused for what the first did.
        ASSERT_NE(r[0].ok, r[1].ok);
        if (r[0].ok) {
            EXPECT_EQ(r[1].refusal->kind, StockRefusalKind::RequisitionInUse);
            // The return is taken back first, since the requisition is refused while a return
            // still uses it.
            ASSERT_TRUE(unapprove(th).ok);
            ASSERT_TRUE(unapprove(ly).ok);
        } else {
            // Here the return was never approved and the requisition is already taken back, so
            // nothing is left to undo and the round nets to zero.
            EXPECT_EQ(r[0].refusal->kind, StockRefusalKind::RequisitionUnapproved);
        }
    }
    for (qint64 g : goods) ASSERT_EQ(balance(s, g).sl, D("1000"));
}

LNJXC_DB_SUITE(StockLockOrderTest);

}  // namespace
