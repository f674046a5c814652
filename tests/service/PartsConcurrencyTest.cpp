// Two workstations at once: one approves consumption and return documents
// while the other takes back the requisition they draw on. Whatever the
// order, the requisition line's consumed and returned quantities are the sums
// of the approved documents, an approved document never draws on an
// unapproved requisition, and each refusal is the program's own text.
#include "PartsFixture.h"
#include "../stock/Workstations.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class PartsConcurrency : public PartsTest {
protected:
    // Σ sl of the approved documents of `kind` drawing on `lineId`.
    Decimal approvedSum(K kind, qint64 lineId) {
        return dm().dialect().decimal(dm().scalar(QStringLiteral("SELECT SUM(D.sl) FROM tRKDetail D JOIN tRKMaster M ON M.BillNo = D.BillNo "
                                                                 "WHERE M.BillType = ? AND M.SHDate IS NOT NULL AND D.LYDetailID = ?"),
                                                  {toInt(kind), lineId}));
    }
};

TEST_P(PartsConcurrency, ApprovalsAgainstTheRequisitionsUnapproval) {
    const qint64 ly = enterParts(K::btLY, {{g1, "8"}, {g2, "8"}});
    const std::vector<qint64> req = lineIds(ly);
    const QString inUse = QStringLiteral("对不起,当前单据关联有已审核的耗用单或退回单,不能弃审!");
    const QString unapprovedReq = QStringLiteral("对不起,当前单据关联有未审核的领用单,不能审核!");
    const QString busy = stockText::busy();
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Three consumptions and a return, saved and waiting; the requisition approved.
        std::vector<qint64> docs{enterDrawn(K::btHY, {{req[0], "1"}, {req[1], "1"}}, false), enterDrawn(K::btHY, {{req[1], "2"}}, false),
                                 enterDrawn(K::btTH, {{req[0], "1"}}, false), enterDrawn(K::btHY, {{req[0], "0.5"}}, false)};
        if (!approved(ly)) {
            ASSERT_TRUE(approve(ly).ok);
        }

        const auto results = atOnce<std::vector<BillOutcome>>(dm().target(), [&](Tfm_DM& ws, int i) {
            std::vector<BillOutcome> out;
            DocumentService svc(ws);
            if (i == 0) {
                for (qint64 id : docs) out.push_back(svc.approve(id, QStringLiteral("审核员")));
            } else {
                // A second try after a success is refused as not approved.
                for (int t = 0; t < 2; ++t) out.push_back(svc.unapprove(ly));
            }
            return out;
        });
        ASSERT_EQ(results[0].size(), docs.size()) << "workstation 0 could not connect";
        ASSERT_EQ(results[1].size(), 2u) << "workstation 1 could not connect";
        for (const BillOutcome& o : results[0]) {
            if (o.ok) continue;
            EXPECT_TRUE(o.message.startsWith(unapprovedReq) || o.message == busy) << o.message.toStdString();
        }
        for (const BillOutcome& o : results[1]) {
            if (o.ok) continue;
            EXPECT_TRUE(o.message.startsWith(inUse) || o.message == stockText::reason({StockRefusalKind::NotApproved}) ||
                        o.message == busy)
                << o.message.toStdString();
        }
        // The lines' figures are exactly what the approved documents drew.
        for (qint64 l : req) {
            EXPECT_EQ(drawnOf(l).first, approvedSum(K::btHY, l));
            EXPECT_EQ(drawnOf(l).second, approvedSum(K::btTH, l));
        }
        // No approved document draws on a requisition that is not approved.
        bool anyApproved = false;
        for (qint64 id : docs) anyApproved |= approved(id);
        if (anyApproved) {
            EXPECT_TRUE(approved(ly));
        }
        // Back to the start: the documents taken back, then removed.
        for (qint64 id : docs) {
            if (approved(id)) {
                ASSERT_TRUE(unapprove(id).ok);
            }
            ASSERT_TRUE(DocumentService(dm()).remove(id).ok);
        }
        for (qint64 l : req) EXPECT_EQ(drawnOf(l), std::pair(Decimal(0), Decimal(0)));
    }
    EXPECT_EQ(balance(store, g1).sl + (approved(ly) ? D("8") : Decimal(0)), D("10"));
}

// Two workstations approve, at the same moment, two documents picked from the
// same open quantity: exactly one is approved, the other is refused with what
// is left open, and the line never draws more than it issued.
TEST_P(PartsConcurrency, TheSameOpenQuantityIsDrawnOnce) {
    const qint64 ly = enterParts(K::btLY, {{g1, "3"}});
    const qint64 reqLine = lineIds(ly).at(0);
    const QString refusedPrefix = QStringLiteral("对不起,物品(G001,十字螺丝刀)在领用单(%1)上只剩0未耗用或退回").arg(billNoOf(ly));
    const std::pair<K, K> pairs[] = {{K::btTH, K::btTH}, {K::btHY, K::btTH}, {K::btHY, K::btHY}, {K::btTH, K::btHY}};
    for (int round = 0; round < 8; ++round) {
        const auto [first, second] = pairs[round % 4];
        SCOPED_TRACE(round);
        const std::array<qint64, 2> docs{enterDrawn(first, {{reqLine, "3"}}, false), enterDrawn(second, {{reqLine, "3"}}, false)};
        const auto results = atOnce<BillOutcome>(dm().target(), [&](Tfm_DM& ws, int i) {
            return DocumentService(ws).approve(docs[size_t(i)], QStringLiteral("审核员"));
        });
        ASSERT_EQ(int(results[0].ok) + int(results[1].ok), 1) << results[0].message.toStdString() << " | " << results[1].message.toStdString();
        for (const BillOutcome& o : results) {
            if (!o.ok) {
                EXPECT_TRUE(o.message.startsWith(refusedPrefix) || o.message == stockText::busy()) << o.message.toStdString();
            }
        }
        EXPECT_EQ(int(approved(docs[0])) + int(approved(docs[1])), 1);
        const auto [hys, gfs] = drawnOf(reqLine);
        EXPECT_EQ(hys + gfs, D("3"));
        EXPECT_EQ(hys, approvedSum(K::btHY, reqLine));
        EXPECT_EQ(gfs, approvedSum(K::btTH, reqLine));
        EXPECT_EQ(balance(store, g1).sl, D("7") + gfs);
        for (qint64 id : docs) {
            if (approved(id)) {
                ASSERT_TRUE(unapprove(id).ok);
            }
            ASSERT_TRUE(DocumentService(dm()).remove(id).ok);
        }
    }
}

LNJXC_DB_SUITE(PartsConcurrency);

}  // namespace
