// Document numbering: one rule for every family (prefix, server date, "-",
// four digits at least, growing past 9999, the stem matched without case),
// read from the family's own rows and from any table that still names them.
#include "TestDb.h"
#include "data/Numbering.h"
#include "finance/FinanceKinds.h"
#include "finance/FinanceStore.h"
#include "stock/BillNumbering.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

enum class Family { Stock, Finance };

// A stored number: its tail after the stem, the day it is of (0: the day
// numbered), whether it is of the kind numbered, and its stem in lower case.
struct Stored {
    const char* tail;
    int dayOffset = 0;
    bool ownKind = true;
    bool lowerStem = false;
};

struct NumberCase {
    const char* name;
    std::vector<Stored> stored;
    const char* next;  // the tail proposed
};

class NumberingTest : public DbTest {
protected:
    const QDate day{2024, 3, 5};

    QString prefix(Family f) const { return f == Family::Stock ? billPrefix(TBillType::btCG) : finance::incomeKind().prefix; }
    NumberingRule rule(Family f) {
        if (f == Family::Stock) return billNumbering(TBillType::btCG);
        const finance::OtherMoneyKind& k = finance::incomeKind();
        return finance::FinanceStore(dm(), finance::otherMoneyTable(), finance::otherMoneyLinesTable(), k.prefix, int(k.billType)).numbering();
    }
    void store(Family f, const Stored& s) {
        const QString stem = prefix(f) + day.addDays(s.dayOffset).toString(QStringLiteral("yyyyMMdd"));
        const QString no = (s.lowerStem ? stem.toLower() : stem) + QString::fromLatin1(s.tail);
        if (f == Family::Stock)
            dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType) VALUES (?, ?)"), {no, s.ownKind ? 1 : 9});
        else
            dm().exec(QStringLiteral("INSERT INTO tQTSZMaster (BillNo, BillType, zje) VALUES (?, ?, 0)"), {no, s.ownKind ? 1 : 2});
    }
};

TEST_P(NumberingTest, EveryFamilyNumbersByOneRule) {
    const std::vector<NumberCase> cases = {
        {"first of the day", {}, "-0001"},
        {"one past the highest", {{"-0999"}}, "-1000"},
        {"in any order", {{"-1000"}, {"-0999"}}, "-1001"},
        {"past 9999 the sequence grows", {{"-9999"}}, "-10000"},
        {"and goes on growing", {{"-9999"}, {"-10000"}}, "-10001"},
        {"the stem in either case", {{"-0041", 0, true, true}}, "-0042"},
        {"off the pattern, other kinds and other days do not count",
         {{"-77777X"}, {"-12"}, {"-0005x"}, {"0007"}, {"-5000", 0, false}, {"-7000", 1}, {"-0003"}},
         "-0004"},
    };
    for (Family f : {Family::Stock, Family::Finance}) {
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(std::string(f == Family::Stock ? "stock: " : "finance: ") + c.name);
            dm().exec(QStringLiteral("DELETE FROM tRKMaster"));
            dm().exec(QStringLiteral("DELETE FROM tQTSZMaster"));
            for (const Stored& s : c.stored) store(f, s);
            const QString stem = prefix(f) + day.toString(QStringLiteral("yyyyMMdd"));
            EXPECT_EQ(nextDocumentNumberForDay(dm(), rule(f), day), stem + QString::fromLatin1(c.next));
        }
    }
}

// A family whose numbers other tables still name after its own row is gone
// (the service tickets, named by the requisitions' JJDH) never proposes them
// again; a predicate passes over numbers in use anywhere else.
TEST_P(NumberingTest, NumbersStillNamedElsewhereAreNotProposedAgain) {
    const QString stem = QStringLiteral("JJ20240305");
    NumberingRule jj{QStringLiteral("JJ"),
                     {{QStringLiteral("tService")}, {QStringLiteral("tRKMaster"), QStringLiteral("JJDH")}},
                     {}};
    EXPECT_EQ(nextDocumentNumberForDay(dm(), jj, day), stem + QStringLiteral("-0001"));
    dm().exec(QStringLiteral("INSERT INTO tService (BillNo) VALUES (?)"), {QString(stem + QStringLiteral("-0002"))});
    dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, JJDH) VALUES ('LY20240305-0001', 6, ?)"),
              {QString(stem.toLower() + QStringLiteral("-0005"))});
    EXPECT_EQ(nextDocumentNumberForDay(dm(), jj, day), stem + QStringLiteral("-0006"));

    QStringList asked;
    jj.taken = [&](const QString& no) {
        asked << no;
        return no.endsWith(QStringLiteral("-0006")) || no.endsWith(QStringLiteral("-0007"));
    };
    EXPECT_EQ(nextDocumentNumberForDay(dm(), jj, day), stem + QStringLiteral("-0008"));
    EXPECT_EQ(asked.size(), 3);

    // A failed read gives no number and the read-failure text.
    jj.sources.push_back({QStringLiteral("tNoSuchTable")});
    const DocumentNumber n = nextDocumentNumber(dm(), jj);
    EXPECT_FALSE(n.ok);
    EXPECT_TRUE(n.billNo.isEmpty());
    EXPECT_TRUE(n.message.startsWith(QStringLiteral("对不起,读取数据表失败"))) << n.message.toStdString();
}

LNJXC_DB_SUITE(NumberingTest);

}  // namespace
