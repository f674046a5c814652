// Random approvals and un-approvals (fixed seed): balances always equal what
// the approved documents moved, never hold a negative quantity, value or
// cost, never value without quantity, and return to zero when everything is
// taken back.
#include "StockFixture.h"

#include <map>
#include <random>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;

class StockPropertyTest : public StockTest {
protected:
    // The test's own copy of a saved document, so expectations come from what was saved rather
    // than from the database. store2 is 0 except for transfers.
    struct Doc {
        qint64 id;
        K kind;
        qint64 store, store2;
        std::vector<L> lines;
    };
    using Key = std::tuple<qint64, qint64, QString>;

    // Quantity each approved document moves, worked out from its lines alone.
    std::map<Key, Decimal> expectedQuantities(const std::vector<Doc>& docs) {
        // Keyed by (store, goods, status), summed over approved documents only. A transfer of 2
        // from store A to store B gives A −2 and B +2. A stocktaking moves its yksl, not its sl.
        // Effects not listed here move no quantity.
        std::map<Key, Decimal> q;
        for (const Doc& d : docs) {
            if (!approved(d.id)) continue;
            for (const L& l : d.lines) {
                const Key here{d.store, l.spid, l.status};
                switch (stockEffect(d.kind)) {
                case StockEffect::Receipt:
                case StockEffect::CustomerReturn: q[here] += l.sl; break;
                case StockEffect::Issue: q[here] -= l.sl; break;
                case StockEffect::Transfer:
                    q[here] -= l.sl;
                    q[Key{d.store2, l.spid, l.status}] += l.sl;
                    break;
                case StockEffect::Stocktaking: q[here] += l.yksl; break;
                default: break;
                }
            }
        }
        return q;
    }

    void checkInvariants(const std::vector<Doc>& docs) {
        // Quantities: as the approved documents' lines say. Quantity, value and
        // cost never negative; no value without quantity.
        const std::map<Key, Decimal> expected = expectedQuantities(docs);
        std::map<Key, std::pair<Decimal, Decimal>> actual;
        // Checks each balance row on its own, then keeps its quantity and value for the
        // comparisons that follow.
        for (const Row& r : dm().rows(QStringLiteral("SELECT StoreID, SPID, Status, sl, dj, je FROM tStoreBalance"))) {
            const Key k{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))};
            const Decimal sl = r.decimal(QStringLiteral("sl")), dj = r.decimal(QStringLiteral("dj")), je = r.decimal(QStringLiteral("je"));
            actual[k] = {sl, je};
            ASSERT_GE(sl, Decimal(0));
            ASSERT_GE(je, Decimal(0)) << "store " << std::get<0>(k) << " goods " << std::get<1>(k);
            ASSERT_GE(dj, Decimal(0));
            if (sl.isZero()) {
                ASSERT_EQ(je, Decimal(0)) << "value without quantity";
            }
        }
        for (const auto& [k, sl] : expected) {
            // A key the balance table lacks counts as quantity 0.
            const Decimal have = actual.count(k) ? actual[k].first : Decimal(0);
            ASSERT_EQ(have, sl) << "store " << std::get<0>(k) << " goods " << std::get<1>(k);
        }
        // A row whose key no approved document touches must hold quantity 0.
        for (const auto& [k, v] : actual) {
            if (!expected.count(k)) {
                ASSERT_EQ(v.first, Decimal(0));
            }
        }
        // Values: the sum of the movement records of the approved documents, and
        // a movement record exists only for approved documents.
        std::map<Key, Decimal> moved;
        // The LEFT JOIN keeps movements whose header is missing; those have a null SHDate and fail
        // the next assert. Movement records without a store are left out.
        for (const Row& r : dm().rows(QStringLiteral("SELECT M.StoreID, M.SPID, M.Status, M.je, H.SHDate FROM tStockMove M "
                                                     "LEFT JOIN tRKMaster H ON H.AutoID = M.BillID WHERE M.StoreID IS NOT NULL"))) {
            ASSERT_FALSE(r.isNull(QStringLiteral("SHDate")));
            moved[Key{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}] +=
                r.decimal(QStringLiteral("je"));
        }
        // Each balance's value must equal the sum of its key's movement values, or 0 when it has
        // none.
        for (const auto& [k, v] : actual) ASSERT_EQ(v.second, moved.count(k) ? moved[k] : Decimal(0));
    }
};

TEST_P(StockPropertyTest, RandomApprovalSequencesKeepBalancesConsistent) {
    // A fixed seed makes every run draw the same documents and steps, so a failure reproduces.
    std::mt19937 rng(20240305);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const std::vector<qint64> stores = {addStore(QStringLiteral("甲仓")), addStore(QStringLiteral("乙仓"))};
    std::vector<qint64> goods;
    for (int i = 0; i < 3; ++i) goods.push_back(addGoods(QStringLiteral("P%1").arg(i), QStringLiteral("物品%1").arg(i), Decimal(i + 1)));
    const QString statuses[] = {statusSound(), statusDamaged()};
    // btCG is listed twice, so purchases are drawn at 2 of 13 odds against 1 for each other kind.
    const K kinds[] = {K::btCG, K::btCG, K::btRK, K::btRJ, K::btPF, K::btLS, K::btCK, K::btCT, K::btLT, K::btPT, K::btDB, K::btPD, K::btTJ};

    std::vector<Doc> docs;
    for (int i = 0; i < 36; ++i) {
        Doc d;
        d.kind = kinds[pick(int(std::size(kinds)))];
        d.store = stores[size_t(pick(2))];
        // A transfer may draw the same store for both sides.
        d.store2 = d.kind == K::btDB ? stores[size_t(pick(2))] : 0;
        const int n = 1 + pick(3);
        for (int j = 0; j < n; ++j) {
            L l;
            l.spid = goods[size_t(pick(3))];
            l.status = statuses[pick(2)];
            l.sl = Decimal(1 + pick(6));
            // About one line in eight is negated, but never on a re-pricing, which the procedure
            // refuses for a negative quantity.
            if (pick(8) == 0 && d.kind != K::btTJ) l.sl = -l.sl;  // corrections with negative quantities
            l.dj = Decimal::fromRaw(10000 + pick(40000));
            // Stocktaking differences range from −4 to 2.
            if (d.kind == K::btPD) l.yksl = Decimal(pick(7) - 4);
            d.lines.push_back(l);
        }
        // Documents are only saved here; approval happens in the random steps.
        d.id = saveDoc(d.kind, d.store, d.lines, d.store2);
        docs.push_back(d);
    }

    int approvals = 0, refusals = 0;
    std::map<int, int> refusedFor;
    // Each step flips one random document: it unapproves an approved one and approves any other.
    for (int step = 0; step < 160; ++step) {
        const Doc& d = docs[size_t(pick(int(docs.size())))];
        const bool wasApproved = approved(d.id);
        const BillOutcome o = wasApproved ? unapprove(d.id) : approve(d.id);
        if (o.ok) {
            ++approvals;
        } else {
            ++refusals;
            // The only refusals allowed are those whose text names the stock quantity, the stock
            // value or the re-pricing quantity.
            EXPECT_TRUE(o.message.contains(QStringLiteral("库存数量")) || o.message.contains(QStringLiteral("库存金额")) ||
                        o.message.contains(QStringLiteral("调价数量")))
                << o.message.toStdString();
            // Kind −1 counts refused outcomes that carry no typed refusal.
            ++refusedFor[o.refusal ? int(o.refusal->kind) : -1];
            // A refused flip must leave the approval state as it was.
            EXPECT_EQ(approved(d.id), wasApproved);
        }
        checkInvariants(docs);
        // A failed ASSERT inside checkInvariants only returns from that helper, so the test stops
        // here on a fatal failure.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(approvals, 40);
    EXPECT_GT(refusals, 5);
    // The sequence meets both guards: short stock and value left without its quantity.
    EXPECT_GT(refusedFor[int(StockRefusalKind::Shortage)], 0);
    EXPECT_GT(refusedFor[int(StockRefusalKind::NegativeValue)], 0);

    // Take everything back. A set of approved documents may be stuck (two
    // transfers that cancel out, with nothing left in either store): then a
    // plentiful receipt lends stock and is taken back last.
    qint64 lender = 0;
    // Each round tries to unapprove every approved document. An undo refused for short stock can
    // succeed in a later round, once the documents it depends on have been undone.
    for (int round = 0; round < 100; ++round) {
        bool progress = false, left = false;
        for (const Doc& d : docs) {
            if (!approved(d.id)) continue;
            left = true;
            if (unapprove(d.id).ok) progress = true;
            checkInvariants(docs);
            if (HasFatalFailure()) return;
        }
        if (!left) break;
        // A round with documents left but no undo succeeding means they are stuck. Lending is
        // allowed once; a second stall fails the test.
        if (!progress) {
            ASSERT_EQ(lender, 0) << "stuck even with lent stock";
            std::vector<L> lend;
            // 3 goods × 2 conditions gives six lines of 1000 at price 1.
            for (qint64 g : goods)
                for (const QString& st : statuses) {
                    L l;
                    l.spid = g;
                    l.status = st;
                    l.sl = Decimal(1000);
                    l.dj = Decimal(1);
                    lend.push_back(l);
                }
            // Both stores receive a lending purchase. Appended last to docs, they are undone only
            // after every earlier document in each round.
            lender = post(K::btCG, stores[0], lend);
            docs.push_back({lender, K::btCG, stores[0], 0, lend});
            const qint64 second = post(K::btCG, stores[1], lend);
            docs.push_back({second, K::btCG, stores[1], 0, lend});
        }
    }
    // When everything is undone, no document is approved, every balance is zero in quantity and
    // value, and no movement record remains.
    for (const Doc& d : docs) ASSERT_FALSE(approved(d.id));
    for (const Row& r : dm().rows(QStringLiteral("SELECT sl, je FROM tStoreBalance"))) {
        EXPECT_EQ(r.decimal(QStringLiteral("sl")), Decimal(0));
        EXPECT_EQ(r.decimal(QStringLiteral("je")), Decimal(0));
    }
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tStockMove")));
}

LNJXC_DB_SUITE(StockPropertyTest);

}  // namespace
