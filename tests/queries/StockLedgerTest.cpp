// The stock ledgers: the movement detail and summary of a period and the
// stock distribution, on both engines.
#include "LedgerFixture.h"
#include "shell/ProgramSchema.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <random>

using namespace lnjxc;
using namespace lnjxc::test;
using ledger::Col;
using ledger::DetailRowKind;
using ledger::Figures;
using K = TBillType;

namespace {

const QDate kBegin(2026, 2, 1), kEnd(2026, 2, 28);

// Opening 10 in 一号库; in February −4 (retail), +6 (purchase), +1 (transfer in
// from 二号库), −3 (other issue): closing 10. An unapproved issue in the
// period and a receipt after it must not show.
class LedgerFixtureTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        a = addStore(QStringLiteral("一号库"));
        b = addStore(QStringLiteral("二号库"));
        g = addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
        postOn({2026, 1, 5}, K::btCG, a, {line(g, "10", "5")});
        postOn({2026, 1, 6}, K::btCG, b, {line(g, "3", "5")});
        retail = postOn({2026, 2, 3}, K::btLS, a, {line(g, "4", "9")});
        purchase = postOn({2026, 2, 10}, K::btCG, a, {line(g, "6", "5")});
        transfer = postOn({2026, 2, 15}, K::btDB, b, {line(g, "1")}, a);
        issue = postOn({2026, 2, 20}, K::btCK, a, {line(g, "3")});
        unapproved = saveOn({2026, 2, 21}, K::btLS, a, {line(g, "2", "9")});
        later = postOn({2026, 3, 5}, K::btCG, a, {line(g, "7", "5")});
    }
    // Goods G2 in `store`, all gone out on a requisition in January, one of
    // them consumed in February: a key with a consumption and nothing else.
    // Answers the consumption.
    qint64 consumedAlone(qint64 store) {
        const qint64 g2 = addGoods(QStringLiteral("G2"), QStringLiteral("垫片"));
        postOn({2026, 1, 8}, K::btCG, store, {line(g2, "2", "4")});
        const qint64 ly = postOn({2026, 1, 9}, K::btLY, store, {line(g2, "2", "4")});
        L used = line(g2, "1", "4");
        used.ly = lineIds(ly).at(0);
        used.cbj = D("3");
        return postOn({2026, 2, 12}, K::btHY, store, {used});
    }
    qint64 a = 0, b = 0, g = 0;
    qint64 retail = 0, purchase = 0, transfer = 0, issue = 0, unapproved = 0, later = 0;
};

struct Expect {
    DetailRowKind kind;
    qint64 bill;
    int billType;
    const char* sl;
    const char* je;
};

void expectRows(const std::vector<ledger::DetailRow>& rows, const std::vector<Expect>& want) {
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].rowKind, want[i].kind);
        EXPECT_EQ(rows[i].billId, want[i].bill);
        EXPECT_EQ(rows[i].billType, want[i].billType);
        EXPECT_EQ(rows[i].sl, dec(want[i].sl));
        EXPECT_EQ(rows[i].je, dec(want[i].je));
    }
}

TEST_P(LedgerFixtureTest, DetailListsTheMovementsOfThePeriodBetweenOpeningAndClosing) {
    const auto rows = ledger::movementDetail(dm(), period(kBegin, kEnd));
    // 一号库 first (by store code), then 二号库 with its transfer out.
    ASSERT_EQ(rows.size(), 9u);
    std::vector<ledger::DetailRow> first(rows.begin(), rows.begin() + 6), second(rows.begin() + 6, rows.end());
    expectRows(first, {{DetailRowKind::Opening, 0, 0, "10", "50"},
                       {DetailRowKind::Movement, retail, 3, "-4", "-20"},
                       {DetailRowKind::Movement, purchase, 1, "6", "30"},
                       {DetailRowKind::Movement, transfer, 4, "1", "5"},
                       {DetailRowKind::Movement, issue, 10, "-3", "-15"},
                       {DetailRowKind::Closing, 0, 0, "10", "50"}});
    expectRows(second, {{DetailRowKind::Opening, 0, 0, "3", "15"},
                        {DetailRowKind::Movement, transfer, 4, "-1", "-5"},
                        {DetailRowKind::Closing, 0, 0, "2", "10"}});
    for (const auto& r : first) EXPECT_EQ(r.names.key.store, a);
    EXPECT_EQ(first[0].names.storeName, QStringLiteral("一号库"));
    EXPECT_EQ(first[0].names.code, QStringLiteral("G1"));
    EXPECT_EQ(first[5].ordFlag(), 2);
    EXPECT_EQ(first[1].dtDate, QStringLiteral("2026-02-03"));
    EXPECT_EQ(first[1].billName, QStringLiteral("零售出库单"));
    EXPECT_EQ(first[3].billName, QStringLiteral("库存调拨单(调入)"));
    EXPECT_EQ(second[1].billName, QStringLiteral("库存调拨单(调出)"));

    // The last day of the period counts to its end; the day after does not.
    const auto toIssueDay = ledger::movementDetail(dm(), period(kBegin, {2026, 2, 20}));
    EXPECT_EQ(toIssueDay[5].sl, D("10"));
    const auto beforeIssueDay = ledger::movementDetail(dm(), period(kBegin, {2026, 2, 19}));
    EXPECT_EQ(beforeIssueDay[4].sl, D("13"));
    EXPECT_EQ(beforeIssueDay[4].rowKind, DetailRowKind::Closing);
}

TEST_P(LedgerFixtureTest, FiltersReachTheLedgerBound) {
    // The store name: only 一号库's rows; a quote is a character like any other.
    const auto one = ledger::movementDetail(dm(), period(kBegin, kEnd, SqlFilter::contains(QStringLiteral("C.Name"), QStringLiteral("一号"))));
    ASSERT_EQ(one.size(), 6u);
    for (const auto& r : one) EXPECT_EQ(r.names.key.store, a);
    EXPECT_TRUE(ledger::movementDetail(dm(), period(kBegin, kEnd, SqlFilter::contains(QStringLiteral("C.Name"), QStringLiteral("一号' OR '1'='1"))))
                    .empty());
    EXPECT_TRUE(ledger::movementSummary(dm(), period(kBegin, kEnd, SqlFilter::contains(QStringLiteral("D.Code"), QStringLiteral("%'--"))))
                    .empty());
    // A goods code; a class that holds none of them.
    EXPECT_EQ(ledger::movementSummary(dm(), period(kBegin, kEnd, SqlFilter::contains(QStringLiteral("D.Code"), QStringLiteral("g1")))).size(), 2u);
    EXPECT_TRUE(ledger::movementSummary(dm(), period(kBegin, kEnd, SqlFilter::inSubtree(QStringLiteral("D.TypeID"), QStringLiteral("tProductClass"),
                                                                                         QStringLiteral("99"))))
                    .empty());
}

TEST_P(LedgerFixtureTest, SummaryCountsEachKindInItsDirection) {
    const auto rows = ledger::movementSummary(dm(), period(kBegin, kEnd));
    ASSERT_EQ(rows.size(), 2u);
    const ledger::SummaryRow& one = rows[0];
    EXPECT_EQ(one.key.store, a);
    auto expect = [](const ledger::SummaryRow& r, Col c, const char* sl, const char* je) {
        SCOPED_TRACE(ledger::prefix(c).toStdString());
        EXPECT_EQ(r.at(c).sl, D(sl));
        EXPECT_EQ(r.at(c).je, D(je));
    };
    expect(one, Col::qc, "10", "50");
    expect(one, Col::ls, "4", "20");
    expect(one, Col::cg, "6", "30");
    expect(one, Col::dr, "1", "5");
    expect(one, Col::ck, "3", "15");
    expect(one, Col::dc, "0", "0");
    expect(one, Col::qm, "10", "50");
    EXPECT_EQ(one.qmjj(), std::optional<Decimal>(D("5")));
    const ledger::SummaryRow& two = rows[1];
    expect(two, Col::qc, "3", "15");
    expect(two, Col::dc, "1", "5");
    expect(two, Col::dr, "0", "0");
    expect(two, Col::qm, "2", "10");

    // After the later receipt the closing is the balance.
    const auto now = ledger::movementSummary(dm(), period(kBegin, {2026, 12, 31}));
    expect(now[0], Col::cg, "13", "65");
    EXPECT_EQ(now[0].at(Col::qm).sl, balance(a, g).sl);
    EXPECT_EQ(now[0].at(Col::qm).je, balance(a, g).je);
}

TEST_P(LedgerFixtureTest, DrillListsExactlyTheMovementsOfTheRow) {
    postOn({2026, 1, 7}, K::btCG, a, {line(g, "2", "1", statusDamaged())});
    postOn({2026, 2, 11}, K::btLS, a, {line(g, "1", "3", statusDamaged())});
    const SqlFilter byName = SqlFilter::contains(QStringLiteral("C.Name"), QStringLiteral("号库"));
    const auto rows = ledger::movementSummary(dm(), period(kBegin, kEnd, byName));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key.status, statusSound());  // 完好 before 破损
    EXPECT_EQ(rows[1].key.status, statusDamaged());
    for (const auto& s : rows) {
        ledger::LedgerFilter drill = period(kBegin, kEnd, byName);
        drill.key = s.key;
        const auto detail = ledger::movementDetail(dm(), drill);
        ASSERT_GE(detail.size(), 2u);
        Figures moved;
        for (const auto& r : detail) {
            EXPECT_EQ(r.names.key.store, s.key.store);
            EXPECT_EQ(r.names.key.status, s.key.status);
            if (r.rowKind != DetailRowKind::Movement) continue;
            moved.sl += r.sl;
            moved.je += r.je;
        }
        EXPECT_EQ(detail.front().sl, s.at(Col::qc).sl);
        EXPECT_EQ(detail.front().je, s.at(Col::qc).je);
        EXPECT_EQ(detail.back().sl, s.at(Col::qm).sl);
        EXPECT_EQ(detail.back().je, s.at(Col::qm).je);
        EXPECT_EQ(s.at(Col::qc).sl + moved.sl, s.at(Col::qm).sl);
    }
    // The damaged row's drill lists its one damaged issue.
    ledger::LedgerFilter damaged = period(kBegin, kEnd);
    damaged.key = rows[1].key;
    const auto d = ledger::movementDetail(dm(), damaged);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].sl, D("-1"));
    // A key without movement in the period still shows its opening and closing.
    ledger::LedgerFilter quiet = period({2026, 4, 1}, {2026, 4, 30});
    quiet.key = rows[0].key;
    const auto q = ledger::movementDetail(dm(), quiet);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].sl, D("17"));
    EXPECT_EQ(q[1].sl, D("17"));
}

// A key whose stock all went out on a requisition before the period: its
// consumption in the period is listed on its own (nothing held, nothing moved).
TEST_P(LedgerFixtureTest, ConsumptionAloneIsListedWithItsKey) {
    const qint64 hy = consumedAlone(a);

    const SqlFilter onlyG2 = SqlFilter::contains(QStringLiteral("D.Code"), QStringLiteral("G2"));
    const auto summary = ledger::movementSummary(dm(), period(kBegin, kEnd, onlyG2));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary.goods(summary[0]).code(), QStringLiteral("G2"));
    EXPECT_EQ(summary.store(summary[0]).name(), QStringLiteral("一号库"));
    EXPECT_EQ(summary[0].at(Col::hy).sl, D("1"));
    EXPECT_EQ(summary[0].at(Col::hy).je, D("3"));
    EXPECT_TRUE(summary[0].at(Col::qc).isZero());
    EXPECT_TRUE(summary[0].at(Col::qm).isZero());

    ledger::LedgerFilter drill = period(kBegin, kEnd);
    drill.key = summary[0].key;
    for (const auto& detail : {ledger::movementDetail(dm(), period(kBegin, kEnd, onlyG2)), ledger::movementDetail(dm(), drill)}) {
        ASSERT_EQ(detail.size(), 3u);
        expectRows(detail, {{DetailRowKind::Opening, 0, 0, "0", "0"},
                            {DetailRowKind::Movement, hy, 7, "0", "0"},
                            {DetailRowKind::Closing, 0, 0, "0", "0"}});
        EXPECT_EQ(detail[1].names.code, QStringLiteral("G2"));
    }
}

// The store box resolved to its stores and compared on the movements' own
// columns lists exactly what the store name over the joined store row lists:
// the same rows, figures and order, consumption included, for a name of one
// store, of both, of none, and with a key among them or not.
TEST_P(LedgerFixtureTest, StoresByIdListWhatTheStoreNameLists) {
    consumedAlone(b);

    auto detailText = [](const std::vector<ledger::DetailRow>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8")
                       .arg(r.names.key.store)
                       .arg(r.names.key.spid)
                       .arg(r.names.key.status, r.names.storeName)
                       .arg(int(r.rowKind))
                       .arg(r.billId)
                       .arg(r.sl.toString(4), r.je.toString(4));
        return out;
    };
    auto summaryText = [](const ledger::Summary& rows) {
        QStringList out;
        for (const auto& r : rows) {
            QString line = QStringLiteral("%1/%2/%3 %4").arg(r.key.store).arg(r.key.spid).arg(r.key.status, rows.store(r).name());
            for (const Figures& f : r.f) line += QLatin1Char(' ') + f.sl.toString(4) + QLatin1Char(':') + f.je.toString(4);
            out << line;
        }
        return out;
    };
    struct Case {
        const char* name;
        QString typed;
        size_t stores;
    } cases[] = {{"one store", QStringLiteral("一号"), 1}, {"both", QStringLiteral("号库"), 2}, {"consuming store", QStringLiteral("二号"), 1},
                 {"none", QStringLiteral("三号"), 0}, {"quote", QStringLiteral("号' OR '1'='1"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledger::LedgerFilter byName = period(kBegin, kEnd, SqlFilter::containsLiteral({QStringLiteral("C.Name")}, c.typed));
        ledger::LedgerFilter byId = period(kBegin, kEnd);
        byId.stores = ledger::storesNamed(dm(), c.typed);
        ASSERT_EQ(size_t(byId.stores->size()), c.stores);
        const QStringList detail = detailText(ledger::movementDetail(dm(), byName));
        EXPECT_EQ(detailText(ledger::movementDetail(dm(), byId)), detail);
        EXPECT_EQ(detail.isEmpty(), c.stores == 0);
        EXPECT_EQ(summaryText(ledger::movementSummary(dm(), byId)), summaryText(ledger::movementSummary(dm(), byName)));
        // The key of each store under the stores of the case: its own ledger, or nothing.
        for (const qint64 store : {a, b}) {
            byName.key = byId.key = ledger::LedgerKey{store, g, statusSound()};
            EXPECT_EQ(detailText(ledger::movementDetail(dm(), byId)), detailText(ledger::movementDetail(dm(), byName)));
        }
    }
}

LNJXC_DB_SUITE(LedgerFixtureTest);

// Random approvals and un-approvals of every kind over four months, in any
// order of their dates (so most land before documents of later months already
// approved): at every checkpoint every month end kept for the summary is the
// plain sum of the movements up to that month's end, the closing of a period
// that ends after the last document is the balance of every key, the opening
// is what the documents before the period summed to, the detail agrees with
// the summary and with the ledger of each key alone, and one period's closing
// is the next one's opening.
// Every month end kept for the summary is the plain sum of the key's
// movements dated up to that month's end, and every month a key moved in has one.
void checkMonthEnds(Tfm_DM& dm, int step) {
    std::map<std::tuple<qint64, qint64, QString>, std::map<int, Figures>> byMonth;
    for (const Row& r : dm.rows(QStringLiteral("SELECT M.StoreID, M.SPID, M.Status, A.dtDate, M.sl, M.je FROM tStockMove M "
                                               "JOIN tRKMaster A ON A.AutoID = M.BillID WHERE M.StoreID IS NOT NULL"))) {
        const QDate d = r.dateTime(QStringLiteral("dtDate")).date();
        Figures& f = byMonth[{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}][d.year() * 100 + d.month()];
        f.sl += r.decimal(QStringLiteral("sl"));
        f.je += r.decimal(QStringLiteral("je"));
    }
    int monthEnds = 0;
    for (const Row& r : dm.rows(QStringLiteral("SELECT StoreID, SPID, Status, Month, sl, je FROM tStockMonth"))) {
        const auto& months = byMonth[{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}];
        Figures want;
        for (const auto& [m, f] : months) {
            if (m > r.integer(QStringLiteral("Month"))) break;
            want.sl += f.sl;
            want.je += f.je;
        }
        ASSERT_EQ(r.decimal(QStringLiteral("sl")), want.sl) << "step " << step << " month " << r.integer(QStringLiteral("Month"));
        ASSERT_EQ(r.decimal(QStringLiteral("je")), want.je) << "step " << step << " month " << r.integer(QStringLiteral("Month"));
        ++monthEnds;
    }
    for (const auto& [k, months] : byMonth)
        for (const auto& [m, f] : months)
            ASSERT_TRUE(dm.exists(QStringLiteral("SELECT 1 FROM tStockMonth WHERE StoreID = ? AND SPID = ? AND Status = ? AND Month = ?"),
                                  {std::get<0>(k), std::get<1>(k), std::get<2>(k), m}))
                << "no month end for a month the key moved in, step " << step;
    EXPECT_GT(monthEnds, 0);
}

class LedgerReconciliationTest : public LedgerTest {};

TEST_P(LedgerReconciliationTest, ClosingAlwaysEqualsTheBalance) {
    std::mt19937 rng(7031);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const std::vector<qint64> stores = {addStore(QStringLiteral("甲库")), addStore(QStringLiteral("乙库"))};
    std::vector<qint64> goods;
    for (int i = 0; i < 3; ++i) goods.push_back(addGoods(QStringLiteral("R%1").arg(i), QStringLiteral("货%1").arg(i), Decimal(i + 2)));
    const QString statuses[] = {statusSound(), statusDamaged()};
    const QDate first(2026, 5, 1);
    auto day = [&] { return first.addDays(pick(120)); };

    // Stock to start with, and requisitions for consumption and return to draw on.
    for (qint64 s : stores)
        for (qint64 gd : goods)
            for (const QString& st : statuses) postOn(first.addDays(-10), K::btCG, s, {line(gd, "20", "3", st)});
    std::vector<std::pair<qint64, qint64>> reqLines;  // requisition line, store
    std::vector<qint64> docs;
    for (int i = 0; i < 4; ++i) {
        const qint64 s = stores[size_t(pick(2))];
        const qint64 ly = postOn(first.addDays(pick(20)), K::btLY, s, {line(goods[size_t(pick(3))], "6", "4")});
        docs.push_back(ly);
        reqLines.emplace_back(lineIds(ly).at(0), s);
    }
    const K kinds[] = {K::btCG, K::btRK, K::btRJ, K::btPF, K::btLS, K::btCK, K::btCT, K::btLT, K::btPT,
                       K::btDB, K::btPD, K::btTJ, K::btHY, K::btHY, K::btHY, K::btTH, K::btLY};
    for (int i = 0; i < 40; ++i) {
        const K kind = kinds[pick(int(std::size(kinds)))];
        qint64 store = stores[size_t(pick(2))];
        std::vector<L> lines;
        if (kind == K::btHY || kind == K::btTH) {
            const auto& [reqLine, reqStore] = reqLines[size_t(pick(int(reqLines.size())))];
            store = reqStore;
            const Row r = dm().rows(QStringLiteral("SELECT spid, status FROM tRKDetail WHERE autoid = ?"), {reqLine}).first();
            L l = line(r.id(QStringLiteral("spid")), "1", "4", r.text(QStringLiteral("status")));
            l.ly = reqLine;
            l.cbj = D("3");
            lines.push_back(l);
        } else {
            for (int j = 0, n = 1 + pick(2); j < n; ++j) {
                L l = line(goods[size_t(pick(3))], "1", "1", statuses[pick(2)]);
                l.sl = Decimal(1 + pick(5));
                l.dj = Decimal::fromRaw(10000 + pick(50000));
                if (kind == K::btPD) l.yksl = Decimal(pick(7) - 3);
                lines.push_back(l);
            }
        }
        docs.push_back(saveOn(day(), kind, store, lines, kind == K::btDB ? stores[size_t(1 - pick(2))] : 0));
    }

    auto balances = [&] {
        std::map<std::tuple<qint64, qint64, QString>, Figures> out;
        for (const Row& r : dm().rows(QStringLiteral("SELECT StoreID, SPID, Status, sl, je FROM tStoreBalance WHERE sl <> 0 OR je <> 0")))
            out[{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}] = {
                r.decimal(QStringLiteral("sl")), r.decimal(QStringLiteral("je"))};
        return out;
    };
    int approvals = 0, consumedChecks = 0;
    for (int step = 0; step < 120; ++step) {
        const qint64 id = docs[size_t(pick(int(docs.size())))];
        if ((approved(id) ? unapprove(id) : approve(id)).ok) ++approvals;
        if (step % 10 != 9) continue;

        ASSERT_NO_FATAL_FAILURE(checkMonthEnds(dm(), step));

        // Periods from any day, and from the first of a month (the month end alone).
        QDate begin = first.addDays(pick(130) - 5);
        if (step % 20 == 19) begin = QDate(begin.year(), begin.month(), 1);
        const auto summary = ledger::movementSummary(dm(), period(begin, first.addDays(130)));
        auto held = balances();
        for (const auto& s : summary) {
            const auto k = std::make_tuple(s.key.store, s.key.spid, s.key.status);
            const Figures want = held.count(k) ? held[k] : Figures{};
            ASSERT_EQ(s.at(Col::qm).sl, want.sl) << "step " << step;
            ASSERT_EQ(s.at(Col::qm).je, want.je) << "step " << step;
            held.erase(k);
        }
        ASSERT_TRUE(held.empty()) << "keys with stock missing from the summary";
        // Consumption shows the value consumed (its lines' cost), outside the closing.
        Decimal consumed, shown;
        for (const Row& r : dm().rows(QStringLiteral("SELECT B.sl, B.cbj FROM tRKMaster A JOIN tRKDetail B ON B.BillNo = A.BillNo "
                                                     "WHERE A.BillType = 7 AND A.SHDate IS NOT NULL AND A.dtDate >= ?"),
                                      {begin.startOfDay()}))
            consumed += r.decimal(QStringLiteral("sl")) * r.decimal(QStringLiteral("cbj"));
        for (const auto& s : summary) shown += s.at(Col::hy).je;
        ASSERT_EQ(shown, consumed);
        if (!consumed.isZero()) ++consumedChecks;

        // The detail of a period inside agrees with the summary row by row,
        // and its closing opens the following period.
        const QDate mid = begin.addDays(pick(30));
        const auto inside = ledger::movementSummary(dm(), period(begin, mid));
        const auto after = ledger::movementSummary(dm(), period(mid.addDays(1), first.addDays(130)));
        std::map<std::tuple<qint64, qint64, QString>, Figures> opens;
        for (const auto& s : after) opens[{s.key.store, s.key.spid, s.key.status}] = s.at(Col::qc);
        std::map<std::tuple<qint64, qint64, QString>, std::pair<Figures, Figures>> detail;  // opening, closing
        for (const auto& r : ledger::movementDetail(dm(), period(begin, mid))) {
            auto& e = detail[{r.names.key.store, r.names.key.spid, r.names.key.status}];
            if (r.rowKind == DetailRowKind::Opening) e.first = {r.sl, r.je};
            if (r.rowKind == DetailRowKind::Closing) e.second = {r.sl, r.je};
        }
        // Every opening is what the approved documents dated before the
        // period left, summed over the whole history.
        std::map<std::tuple<qint64, qint64, QString>, Figures> history;
        for (const Row& r : dm().rows(QStringLiteral("SELECT M.StoreID, M.SPID, M.Status, SUM(M.sl) AS sl, SUM(M.je) AS je FROM tStockMove M "
                                                     "JOIN tRKMaster A ON A.AutoID = M.BillID WHERE M.StoreID IS NOT NULL AND A.dtDate < ? "
                                                     "GROUP BY M.StoreID, M.SPID, M.Status"),
                                      {begin.startOfDay()}))
            history[{r.id(QStringLiteral("StoreID")), r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}] = {
                r.decimal(QStringLiteral("sl")), r.decimal(QStringLiteral("je"))};
        for (const auto& s : inside) {
            const auto k = std::make_tuple(s.key.store, s.key.spid, s.key.status);
            const Figures before = history.count(k) ? history[k] : Figures{};
            ASSERT_EQ(s.at(Col::qc).sl, before.sl) << "step " << step;
            ASSERT_EQ(s.at(Col::qc).je, before.je) << "step " << step;
        }
        // The ledger of one key, read from that key's movements, is the
        // key's part of the detail of every key.
        std::map<std::tuple<qint64, qint64, QString>, std::vector<std::tuple<int, qint64, QString, Decimal, Decimal>>> byKey;
        for (const auto& r : ledger::movementDetail(dm(), period(begin, mid)))
            byKey[{r.names.key.store, r.names.key.spid, r.names.key.status}].emplace_back(r.ordFlag(), r.billId, r.dtDate, r.sl, r.je);
        for (const auto& [k, want] : byKey) {
            ledger::LedgerFilter one = period(begin, mid);
            one.key = ledger::LedgerKey{std::get<0>(k), std::get<1>(k), std::get<2>(k)};
            std::vector<std::tuple<int, qint64, QString, Decimal, Decimal>> got;
            for (const auto& r : ledger::movementDetail(dm(), one)) got.emplace_back(r.ordFlag(), r.billId, r.dtDate, r.sl, r.je);
            ASSERT_EQ(got, want) << "step " << step;
        }
        for (const auto& s : inside) {
            const auto k = std::make_tuple(s.key.store, s.key.spid, s.key.status);
            const Figures next = opens.count(k) ? opens[k] : Figures{};
            ASSERT_EQ(s.at(Col::qm).sl, next.sl);
            ASSERT_EQ(s.at(Col::qm).je, next.je);
            if (!detail.count(k)) continue;
            ASSERT_EQ(detail[k].first.sl, s.at(Col::qc).sl);
            ASSERT_EQ(detail[k].first.je, s.at(Col::qc).je);
            ASSERT_EQ(detail[k].second.sl, s.at(Col::qm).sl);
            ASSERT_EQ(detail[k].second.je, s.at(Col::qm).je);
        }
    }
    EXPECT_GT(approvals, 40);
    EXPECT_GT(consumedChecks, 0) << "no approved consumption met a checkpoint";

    // A database made before the month ends were kept gets them from its
    // movement record, and its summaries stay what they were.
    const ledger::LedgerFilter later = period(first.addDays(40), first.addDays(130));
    const auto kept = ledger::movementSummary(dm(), later);
    dm().exec(QStringLiteral("DROP TABLE tStockMonth"));
    dm().exec(QStringLiteral("ALTER TABLE tStoreBalance DROP COLUMN FirstMonth"));
    dm().exec(QStringLiteral("ALTER TABLE tStoreBalance DROP COLUMN LastMonth"));
    const auto steps = ProgramSchema::steps();
    const auto step = std::find_if(steps.begin(), steps.end(), [](const Migration& m) { return m.id == QStringLiteral("04-004"); });
    ASSERT_NE(step, steps.end());
    step->apply(dm());
    ASSERT_NO_FATAL_FAILURE(checkMonthEnds(dm(), -1));
    const auto rebuilt = ledger::movementSummary(dm(), later);
    ASSERT_EQ(rebuilt.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(rebuilt[i].key.store, kept[i].key.store);
        EXPECT_EQ(rebuilt[i].key.spid, kept[i].key.spid);
        EXPECT_EQ(rebuilt[i].key.status, kept[i].key.status);
        for (int c = 0; c < ledger::kColumns; ++c) {
            EXPECT_EQ(rebuilt[i].f[size_t(c)].sl, kept[i].f[size_t(c)].sl) << ledger::prefix(Col(c)).toStdString();
            EXPECT_EQ(rebuilt[i].f[size_t(c)].je, kept[i].f[size_t(c)].je) << ledger::prefix(Col(c)).toStdString();
        }
    }
}

LNJXC_DB_SUITE(LedgerReconciliationTest);

// One goods in two stores and two conditions.
class DistributionTest : public LedgerTest {};

TEST_P(DistributionTest, SpreadsEachGoodsAndConditionOverTheStores) {
    const qint64 a = addStore(QStringLiteral("一号库")), b = addStore(QStringLiteral("二号库"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
    const qint64 h = addGoods(QStringLiteral("G2"), QStringLiteral("螺母"));
    post(K::btCG, a, {line(g, "5", "2"), line(g, "2", "1", statusDamaged())});
    post(K::btCG, b, {line(g, "3", "2.5"), line(h, "4", "1")});

    // Our two stores (every new database has a store of its own).
    const ledger::Distribution all = ledger::stockDistribution(dm(), QString(), QStringLiteral("号库"), {});
    QStringList names;
    for (const auto& c : all.columns) names << c.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("物品编码"), QStringLiteral("物品名称"), QStringLiteral("助记码"), QStringLiteral("规格型号"),
                                  QStringLiteral("所属分类"), QStringLiteral("品牌"), QStringLiteral("单位"), QStringLiteral("物品状态"),
                                  QStringLiteral("一号库数量"), QStringLiteral("一号库金额"), QStringLiteral("二号库数量"),
                                  QStringLiteral("二号库金额"), QStringLiteral("合计数量"), QStringLiteral("合计金额")}));
    EXPECT_EQ(all.columns[8].role, ledger::ColumnRole::Quantity);
    EXPECT_EQ(all.columns[9].role, ledger::ColumnRole::Amount);
    EXPECT_EQ(all.textColumns(), 8);
    ASSERT_EQ(all.rows.size(), 3u);
    const auto& sound = all.rows[0];
    EXPECT_EQ(sound.texts[0], QStringLiteral("G1"));
    EXPECT_EQ(sound.texts[7], statusSound());
    EXPECT_EQ(sound.stores[0].sl, D("5"));
    EXPECT_EQ(sound.stores[1].sl, D("3"));
    EXPECT_EQ(sound.stores[1].je, D("7.5"));
    EXPECT_EQ(sound.total.sl, D("8"));
    EXPECT_EQ(sound.total.je, D("17.5"));
    const auto& damaged = all.rows[1];
    EXPECT_EQ(damaged.texts[7], statusDamaged());
    EXPECT_EQ(damaged.stores[0].sl, D("2"));
    EXPECT_TRUE(damaged.stores[1].isZero());
    EXPECT_EQ(all.rows[2].texts[0], QStringLiteral("G2"));

    // The store text keeps the columns and the stock of the matching stores.
    const ledger::Distribution one = ledger::stockDistribution(dm(), QString(), QStringLiteral("一号"), {});
    EXPECT_EQ(one.storeIds, std::vector<qint64>{a});
    EXPECT_EQ(one.columns.size(), 12u);
    ASSERT_EQ(one.rows.size(), 2u);
    EXPECT_EQ(one.rows[0].total.sl, D("5"));
    // A condition and a goods filter.
    const ledger::Distribution broken = ledger::stockDistribution(dm(), statusDamaged(), QString(), {});
    ASSERT_EQ(broken.rows.size(), 1u);
    EXPECT_EQ(broken.rows[0].total.sl, D("2"));
    EXPECT_EQ(ledger::stockDistribution(dm(), QString(), QString(), SqlFilter::contains(QStringLiteral("D.Name"), QStringLiteral("螺母"))).rows.size(), 1u);
    EXPECT_EQ(ledger::stockDistribution(dm(), QString(), QString(), {}).storeIds.size(),
              size_t(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode = 1")).toLongLong()));
    EXPECT_TRUE(ledger::stockDistribution(dm(), QString(), QStringLiteral("'"), {}).rows.empty());
}

TEST_P(DistributionTest, StoreColumnsAreUniqueWhateverTheStoresAreCalled) {
    addStore(QStringLiteral("库"));
    addStore(QStringLiteral("库"));
    addStore(QStringLiteral("合计"));
    const ledger::Distribution d = ledger::stockDistribution(dm(), QString(), QString(), {});
    QSet<QString> seen;
    for (const auto& c : d.columns) {
        EXPECT_FALSE(seen.contains(c.name.toLower())) << c.name.toStdString();
        seen.insert(c.name.toLower());
    }
    // 库, 库, 合计 and the store every new database has.
    EXPECT_EQ(d.columns.size(), 8u + 2 * d.storeIds.size() + 2);
    EXPECT_GE(d.storeIds.size(), 3u);
}

LNJXC_DB_SUITE(DistributionTest);

TEST(LedgerDocuments, EachKindOpensItsFormUnderItsViewRight) {
    struct Case {
        int kind;
        const char* form;
        const char* right;
    };
    for (const Case& c : {Case{1, "Tfm_CGGLEdit", "040104"}, Case{6, "Tfm_LYGLEdit", "060104"}, Case{7, "Tfm_HYGLEdit", "060204"},
                          Case{8, "Tfm_GFGLEdit", "060304"}, Case{13, "Tfm_XSTHEdit", "050404"}, Case{16, "Tfm_JJRKEdit", "062504"}}) {
        const auto o = ledger::documentOpening(c.kind);
        ASSERT_TRUE(o.has_value()) << c.kind;
        EXPECT_EQ(o->form, QString::fromLatin1(c.form));
        EXPECT_EQ(o->viewRight, QString::fromLatin1(c.right));
    }
    for (int none : {0, 5, 17}) EXPECT_FALSE(ledger::documentOpening(none).has_value());
}

}  // namespace
