// The data generator: a small business, deterministic and consistent.
#include "Generator.h"
#include "TestDb.h"
#include "finance/FinanceKinds.h"
#include "stock/StockSchema.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class GenData : public DbTest {
protected:
    static gendata::Options small() {
        gendata::Options o;
        o.lines = 1500;
        o.seed = 7;
        o.stores = 3;
        o.goods = 200;
        o.partners = 30;
        o.employees = 12;
        o.days = 40;
        o.end = QDate(2026, 6, 30);
        o.quiet = true;
        return o;
    }
    // A fingerprint of what was generated.
    QString fingerprint(Tfm_DM& db) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tRKMaster")).toString() + QLatin1Char('/') +
               db.scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail")).toString() + QLatin1Char('/') +
               db.dialect().decimal(db.scalar(QStringLiteral("SELECT SUM(sl) FROM tStoreBalance"))).toString(4) +
               QLatin1Char('/') + db.scalar(QStringLiteral("SELECT MAX(BillNo) FROM tRKMaster")).toString() + QLatin1Char('/') +
               db.scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster")).toString() + QLatin1Char('/') +
               db.dialect().decimal(db.scalar(QStringLiteral("SELECT SUM(fkje) FROM tSFKDetail"))).toString(4) + QLatin1Char('/') +
               db.dialect().decimal(db.scalar(QStringLiteral("SELECT SUM(zje) FROM tQTSZMaster"))).toString(4);
    }
};

TEST_P(GenData, SmallRunIsConsistentAndRepeatable) {
    const gendata::Summary s = gendata::generate(dm(), small());
    EXPECT_EQ(s.refused, 0);
    EXPECT_GE(s.lines, 1500);
    // Receipts and payments settle part of the trade documents, with advances
    // and refunds; other income and expense come with them.
    EXPECT_EQ(s.moneyRefused, 0);
    EXPECT_GT(s.settlements, 0);
    EXPECT_GT(s.otherMoney, 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster")).toLongLong(), s.settlements);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tQTSZMaster")).toLongLong(), s.otherMoney);
    for (finance::PaymentType t : {finance::PaymentType::Settle, finance::PaymentType::Advance, finance::PaymentType::Refund})
        EXPECT_GT(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster WHERE fklx IN (?, ?)"),
                              {finance::receiptKind().typeText(t), finance::paymentKind().typeText(t)})
                      .toInt(),
                  0)
            << int(t);
    // Each settled share is what was open on the document at most, and a
    // refund is stored negative.
    EXPECT_GT(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail")).toInt(), 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKDetail WHERE fkje = 0 OR ABS(fkje) > ABS(wfje)")).toInt(), 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tSFKMaster WHERE fklx IN (?, ?) AND fkje >= 0"),
                          {finance::receiptKind().typeText(finance::PaymentType::Refund), finance::paymentKind().typeText(finance::PaymentType::Refund)})
                  .toInt(),
              0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tProduct WHERE PY IS NULL OR PY=''")).toInt(), 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tStoreBalance WHERE sl < 0")).toInt(), 0);
    // Every balance is the sum of the movements its approvals recorded.
    EXPECT_EQ(dm().scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM tStoreBalance B WHERE ABS(B.sl - COALESCE((SELECT SUM(M.sl) FROM "
                              "tStockMove M WHERE M.StoreID=B.StoreID AND M.SPID=B.SPID AND M.Status=B.Status),0)) <> 0"))
                  .toInt(),
              0);
    // Sums in SQL are exact: over every line they equal the Decimal sum of the
    // lines read one by one, and each balance's value is its movements' value.
    Decimal sl, je;
    for (const Row& r : dm().rows(QStringLiteral("SELECT sl, je FROM tRKDetail"))) {
        sl += r.decimal(QStringLiteral("sl"));
        je += r.decimal(QStringLiteral("je"));
    }
    const Row sums = dm().rows(QStringLiteral("SELECT SUM(sl) AS sl, SUM(je) AS je FROM tRKDetail")).first();
    EXPECT_EQ(sums.decimal(QStringLiteral("sl")), sl);
    EXPECT_EQ(sums.decimal(QStringLiteral("je")), je);
    EXPECT_GT(je, Decimal(100000));
    EXPECT_EQ(dm().scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM tStoreBalance B WHERE B.je <> COALESCE((SELECT SUM(M.je) FROM "
                              "tStockMove M WHERE M.StoreID=B.StoreID AND M.SPID=B.SPID AND M.Status=B.Status),0)"))
                  .toInt(),
              0);
    const QString first = fingerprint(dm());

    // The same seed on a second, fresh database gives the same business, also
    // when the generator owns the database and builds the indexes after the load.
    TestHome other(GetParam());
    gendata::Options bulk = small();
    bulk.bulk = true;
    gendata::generate(other.dm(), bulk);
    EXPECT_EQ(fingerprint(other.dm()), first);
    QStringList indexes;
    for (const Row& r : other.dm().rows(other.dm().dialect().isSQLite()
                                            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                                            : QStringLiteral("SELECT indexname AS name FROM pg_indexes WHERE schemaname = current_schema()")))
        indexes << r.text(QStringLiteral("name")).toLower();
    for (const SecondaryIndex& i : documentSecondaryIndexes()) EXPECT_TRUE(indexes.contains(i.name.toLower())) << i.name.toStdString();
}

LNJXC_DB_SUITE(GenData);

}  // namespace
