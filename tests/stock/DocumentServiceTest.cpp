// Bill numbering and the document service: saving, row version, approval
// state guards and deletion.
#include "StockFixture.h"
#include "documents/DocumentStore.h"
#include "stock/BillNumbering.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

using K = TBillType;

// addNumber writes bare header rows, so the numbering tests control exactly which numbers and
// kinds exist. A kind of 0 is bound as a null of type Int rather than as the number 0.
class DocumentServiceTest : public StockTest {
protected:
    // A header row with a given number and kind (NULL kind when kind is 0).
    void addNumber(const QString& billNo, int kind) {
        dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType) VALUES (?, ?)"),
                  {billNo, kind ? QVariant(kind) : QVariant(QMetaType(QMetaType::Int))});
    }
};

// The CG numbers 5000 (no kind) and 6000 (kind 9) share the prefix and the day but are not
// counted. Only 1000, of kind 1, is counted, so the next CG number is 1001 and not 6001.
TEST_P(DocumentServiceTest, NumberingPerKindAndDay) {
    // The digit rule is held by the numbering suite; here: each kind counts its own numbers.
    const QDate day(2024, 3, 5);
    addNumber(QStringLiteral("CG20240305-1000"), 1);
    addNumber(QStringLiteral("CG20240305-5000"), 0);
    addNumber(QStringLiteral("CG20240305-6000"), 9);
    EXPECT_EQ(NextBillNoForDay(dm(), K::btCG, day), QStringLiteral("CG20240305-1001"));
    // No RK number exists for that day, so the counter starts at 0001, with four digits.
    EXPECT_EQ(NextBillNoForDay(dm(), K::btRK, day), QStringLiteral("RK20240305-0001"));
    // Two days later there are no CG numbers yet, so the counter starts again at 0001.
    EXPECT_EQ(NextBillNoForDay(dm(), K::btCG, day.addDays(2)), QStringLiteral("CG20240307-0001"));

    // The number of a new document carries the server's date.
    const NewBill nb = DocumentService(dm()).newBill(K::btPD, QStringLiteral("张三"), QDate(2001, 1, 1));
    ASSERT_TRUE(nb.numbered);
    const QDate server = ServerNow(dm()).date();
    EXPECT_EQ(nb.header.BillNo, QStringLiteral("PD") + server.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-0001"));
    EXPECT_EQ(nb.header.dtDate.date(), QDate(2001, 1, 1));
}

TEST_P(DocumentServiceTest, NumberingFailureLeavesOnlyTheNumberEmpty) {
    dm().exec(QStringLiteral("ALTER TABLE tRKMaster RENAME TO tRKMasterAway"));
    // With tRKMaster renamed away, the numbering query fails, but newBill still returns a header.
    const NewBill nb = DocumentService(dm()).newBill(K::btLS, QStringLiteral("张三"), QDate(2024, 1, 2));
    EXPECT_FALSE(nb.numbered);
    EXPECT_TRUE(nb.header.BillNo.isEmpty());
    EXPECT_TRUE(nb.message.startsWith(QStringLiteral("对不起,读取数据表失败\r\r"))) << nb.message.toStdString();
    // The message is longer than its prefix, so the database's error text is appended after it.
    EXPECT_GT(nb.message.size(), QStringLiteral("对不起,读取数据表失败\r\r").size());
    // Kind, operator and date are still filled in, and only BillNo is left empty.
    EXPECT_EQ(nb.header.BillType, K::btLS);
    EXPECT_EQ(nb.header.OptName, QStringLiteral("张三"));
    EXPECT_EQ(nb.header.dtDate.date(), QDate(2024, 1, 2));
}

TEST_P(DocumentServiceTest, SaveWritesLinesTotalsAndRefusesATakenNumber) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("货品"));
    DocumentService svc(dm());
    NewBill nb = svc.newBill(K::btCG, QStringLiteral("张三"));
    nb.header.StoreID = s;
    nb.header.UnitID = 0;  // a cleared box
    nb.header.yhe = D("1");
    nb.header.fkje = D("5");
    nb.header.fkfs = QStringLiteral(" 现金 ");
    // The totals come from the lines. zje 5 is 2×3.5 plus −1×2, zsl 1 is 2−1, and wfje −1 is zje 5
    // minus yhe 1 minus fkje 5.
    BillOutcome o = svc.save(nb.header, toLines({line(g, "2", "3.5"), line(g, "-1", "2")}), BillMode::Add);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(o.message, QStringLiteral("保存成功!"));
    // save writes the new row's id back into the header it was given.
    EXPECT_EQ(nb.header.AutoID, o.id);
    const Row h = dm().rows(QStringLiteral("SELECT * FROM tRKMaster WHERE AutoID = ?"), {o.id}).first();
    EXPECT_EQ(h.decimal(QStringLiteral("zje")), D("5"));
    EXPECT_EQ(h.decimal(QStringLiteral("zsl")), D("1"));
    EXPECT_EQ(h.decimal(QStringLiteral("wfje")), D("-1"));
    EXPECT_TRUE(h.isNull(QStringLiteral("UnitID"))) << "0 is stored as no partner";
    // The document is only saved, not approved, so no approval date is set.
    EXPECT_TRUE(h.isNull(QStringLiteral("SHDate")));
    // The payment method is stored with its surrounding spaces trimmed.
    EXPECT_EQ(h.text(QStringLiteral("fkfs")), QStringLiteral("现金"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {nb.header.BillNo}).toInt(), 2);

    // A second document proposed the same number before the first was saved.
    NewBill other = svc.newBill(K::btCG, QStringLiteral("李四"));
    other.header.BillNo = nb.header.BillNo;
    other.header.StoreID = s;
    o = svc.save(other.header, toLines({line(g, "1", "1")}), BillMode::Add);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("对不起,该单号已存在!"));
    // The refused save added no lines under the taken number: there are still 2.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {nb.header.BillNo}).toInt(), 2);
    // A cleared store box (0) counts as no store.
    other.header.StoreID = 0;
    EXPECT_EQ(svc.save(other.header, toLines({line(g, "1", "1")}), BillMode::Add).message, QStringLiteral("对不起,仓库不能为空!"));
    other.header.BillType = K::btDB;
    // A transfer (btDB) checks the outgoing store in StoreID first. With that set, it then checks
    // the incoming store in StoreID2, which is still 0 here.
    EXPECT_EQ(svc.save(other.header, toLines({line(g, "1", "1")}), BillMode::Add).message, QStringLiteral("对不起,出库仓库不能为空!"));
    other.header.StoreID = s;
    EXPECT_EQ(svc.save(other.header, toLines({line(g, "1", "1")}), BillMode::Add).message, QStringLiteral("对不起,入库仓库不能为空!"));
    other.header.BillType = K::btCG;
    // ... also when the other spelled it in lower case.
    other.header.BillNo = nb.header.BillNo.toLower();
    // Numbers are compared ignoring letter case, so a lower-case spelling of a taken number is
    // also refused.
    EXPECT_EQ(svc.save(other.header, toLines({line(g, "1", "1")}), BillMode::Add).message, QStringLiteral("对不起,该单号已存在!"));
}

TEST_P(DocumentServiceTest, SaveRefusesStoresGoodsAndConditionsThatDoNotExist) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("货品"));
    // A partner's id is no store, whatever its number.
    const qint64 notAStore = dm().insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES ('X', '其他', '', 0, 2)"));
    struct Case {
        const char* name;
        K kind;
        qint64 store, store2;
        std::vector<L> lines;
        QString message;
    };
    // Four copies of one valid line, each then changed in a single field.
    L unknownGoods = line(g, "1", "1"), noGoods = line(g, "1", "1"), lost = line(g, "1", "1"), blank = line(g, "1", "1");
    unknownGoods.spid = g + 1000;
    noGoods.spid = 0;
    lost.status = QStringLiteral("丢失");
    blank.status = QStringLiteral("  ");
    const Case cases[] = {
        {"unknown store", K::btCG, s + 1000, 0, {line(g, "1", "1")}, QStringLiteral("对不起,仓库(%1)不存在!").arg(s + 1000)},
        {"another dictionary's row", K::btRK, notAStore, 0, {line(g, "1", "1")}, QStringLiteral("对不起,仓库(%1)不存在!").arg(notAStore)},
        {"transfer out of an unknown store", K::btDB, s + 1000, s, {line(g, "1", "1")},
         QStringLiteral("对不起,出库仓库(%1)不存在!").arg(s + 1000)},
        {"transfer into an unknown store", K::btDB, s, s + 1000, {line(g, "1", "1")},
         QStringLiteral("对不起,入库仓库(%1)不存在!").arg(s + 1000)},
        {"unknown goods on the second line", K::btCG, s, 0, {line(g, "1", "1"), unknownGoods},
         QStringLiteral("对不起,第2行的物品(%1)不存在!").arg(g + 1000)},
        {"a line without goods", K::btCG, s, 0, {noGoods}, QStringLiteral("对不起,物品编码不能为空!")},
        {"an unknown condition", K::btCG, s, 0, {line(g, "1", "1"), lost}, QStringLiteral("对不起,第2行的物品状态(丢失)不存在!")},
    };
    DocumentService svc(dm());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewBill nb = svc.newBill(c.kind, QStringLiteral("张三"));
        nb.header.StoreID = c.store;
        nb.header.StoreID2 = c.store2;
        const BillOutcome o = svc.save(nb.header, toLines(c.lines), BillMode::Add);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, c.message);
    }
    // Every case was refused and neither table has a row, so the checks run before anything is
    // written.
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tRKMaster")));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tRKDetail")));

    // An empty condition is stored as sound; a document without lines is saved but cannot be approved.
    const qint64 id = saveDoc(K::btCG, s, {blank});
    // A status of only spaces is stored as the sound status.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT status FROM tRKDetail")).toString(), statusSound());
    EXPECT_TRUE(approve(id).ok);
    const qint64 empty = saveDoc(K::btCG, s, {});
    // A document with no lines can be saved, but approving it is refused.
    EXPECT_EQ(approve(empty).message, QStringLiteral("对不起,当前单据没有物品明细,不能审核!"));
}

// Documents with many goods read their goods and balances in lists of every
// length: short, long, and longer than one chunk.
TEST_P(DocumentServiceTest, LongListsOfGoodsAreCheckedAndBookedWhole) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    std::vector<qint64> goods;
    // Goods codes are zero-padded to four digits, G0000 to G0529.
    for (int i = 0; i < 530; ++i) goods.push_back(addGoods(QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("货品%1").arg(i)));
    // The list lengths, from 5 up to all 530 goods, cover short and long lists and lists longer
    // than one chunk.
    for (const int n : {5, 33, 200, 530}) {
        SCOPED_TRACE(n);
        std::vector<L> lines;
        for (int i = 0; i < n; ++i) lines.push_back(line(goods[size_t(i)], "2", "3"));
        // An unknown goods id on the last line is found among the others.
        std::vector<L> unknown = lines;
        unknown.back().spid = goods.back() + 1000;
        const BillOutcome refused = trySave(K::btCG, s, unknown);
        EXPECT_FALSE(refused.ok);
        // The unknown id is on the last line, so it is reported with line number n.
        EXPECT_EQ(refused.message, QStringLiteral("对不起,第%1行的物品(%2)不存在!").arg(n).arg(goods.back() + 1000));
        const qint64 id = post(K::btCG, s, lines);
        // The lists grow: the document's last goods item is in no earlier one.
        EXPECT_EQ(balance(s, goods[size_t(n - 1)]).sl, D("2"));
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tStockMove WHERE BillID = ?"), {id}).toInt(), n);
    }
    // Every goods item was received once per document that held it.
    EXPECT_EQ(balance(s, goods[0]).sl, D("8"));
    EXPECT_EQ(balance(s, goods[100]).sl, D("4"));
    EXPECT_EQ(balance(s, goods[529]).sl, D("2"));
}

TEST_P(DocumentServiceTest, ADatabaseKeptBusyGivesTheBusyMessageAfterTheRetries) {
    if (GetParam() != Engine::SQLite) GTEST_SKIP() << "PostgreSQL waits for row locks; its transient failures are deadlocks";
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("货品"));
    const qint64 id = saveDoc(K::btCG, s, {line(g, "1", "1")});
    auto other = home->openSecondConnection(QStringLiteral("holder"));
    // The other connection takes SQLite's write lock and keeps it until the ROLLBACK below.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    // With busy_timeout 0, each attempt fails at once instead of waiting, so the retries end
    // quickly.
    dm().exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const BillOutcome o = approve(id);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("对不起,当前单据正被其他操作员处理,请稍后再试!"));
    EXPECT_EQ(DocumentService(dm()).remove(id).message, QStringLiteral("对不起,当前单据正被其他操作员处理,请稍后再试!"));
    other->exec(QStringLiteral("ROLLBACK"));
    // Once the lock is released, the same approval goes through.
    EXPECT_TRUE(approve(id).ok);
    other->close();
}

TEST_P(DocumentServiceTest, KindTotals) {
    struct Case {
        const char* name;
        K kind;
        std::vector<BillLine> lines;
        const char* yhe;
        const char* fkje;
        const char *zje, *zsl, *wfje, *fkjeAfter, *yheAfter;
    };
    // spid is fixed at 1 because computeTotals is called directly and touches no table. yksl and
    // kcdj default to "0".
    auto bl = [](const char* sl, const char* dj, const char* je, const char* yksl = "0", const char* kcdj = "0") {
        BillLine l;
        l.spid = 1;
        l.sl = D(sl);
        l.dj = D(dj);
        l.je = D(je);
        l.yksl = D(yksl);
        l.kcdj = D(kcdj);
        return l;
    };
    const Case cases[] = {
        {"stocktaking gain and loss", K::btPD, {bl("12", "10", "20", "2"), bl("0", "4", "-20", "-5")}, "0", "0", "0", "-3", "0", "0", "0"},
        {"re-pricing sums the value difference", K::btTJ, {bl("4", "5", "20", "0", "3")}, "0", "0", "8", "4", "8", "0", "0"},
        {"consumption is cash, nothing paid", K::btHY, {bl("10", "10", "100")}, "10", "7", "100", "10", "90", "0", "10"},
        {"return booked as paid", K::btTH, {bl("8", "10", "80")}, "0", "100", "80", "8", "0", "100", "-20"},
        {"new return pays its total", K::btTH, {bl("10", "10", "100")}, "0", "0", "100", "10", "0", "100", "0"},
        {"old-parts intake pays nothing", K::btRJ, {bl("2", "10", "20")}, "3", "9", "20", "2", "17", "0", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillHeader h;
        h.BillType = c.kind;
        h.yhe = D(c.yhe);
        h.fkje = D(c.fkje);
        DocumentService::computeTotals(h, c.lines);
        EXPECT_EQ(h.zje, D(c.zje));
        EXPECT_EQ(h.zsl, D(c.zsl));
        EXPECT_EQ(h.wfje, D(c.wfje));
        EXPECT_EQ(h.fkje, D(c.fkjeAfter));
        EXPECT_EQ(h.yhe, D(c.yheAfter));
    }
}

TEST_P(DocumentServiceTest, EditVersionAndApprovalStateGuards) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("货品"));
    const qint64 id = saveDoc(K::btRK, s, {line(g, "2", "1")});
    DocumentService svc(dm());
    auto second = home->openSecondConnection(QStringLiteral("ws2"));
    DocumentService other(*second);

    // Any update of the header moves its row version on.
    const QString v0 = svc.beginEdit(id).version;
    dm().exec(QStringLiteral("UPDATE tRKMaster SET memo = 'touched' WHERE AutoID = ?"), {id});
    // Changing any header column, here only memo, gives a different version.
    EXPECT_NE(svc.beginEdit(id).version, v0);

    // Two operators edit the same version: the first save wins.
    const BillOutcome mine = svc.beginEdit(id), theirs = other.beginEdit(id);
    ASSERT_TRUE(mine.ok);
    ASSERT_EQ(mine.version, theirs.version);
    BillHeader h;
    h.AutoID = id;
    h.BillNo = QStringLiteral("ignored: fixed after the first save");
    h.BillType = K::btRK;
    h.dtDate = QDate(2024, 3, 1).startOfDay();
    h.StoreID = s;
    h.memo = QStringLiteral("mine");
    // The BillNo given here is not stored: the saved row still carries its RK number, as checked
    // below.
    ASSERT_TRUE(svc.save(h, toLines({line(g, "3", "1")}), BillMode::Edit, mine.version).ok);
    BillHeader h2 = h;
    h2.memo = QStringLiteral("theirs");
    BillOutcome o = other.save(h2, toLines({line(g, "9", "1")}), BillMode::Edit, theirs.version);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("对不起,本单据已被其他操作员修改过,不能保存!\r\r若要编辑,请单击\"取消\"按钮后重新\"编辑\""));
    const Row r = dm().rows(QStringLiteral("SELECT BillNo, memo, zsl FROM tRKMaster WHERE AutoID = ?"), {id}).first();
    EXPECT_EQ(r.text(QStringLiteral("memo")), QStringLiteral("mine"));
    // The losing save of 9 changed nothing, so memo and zsl are still the winner's.
    EXPECT_EQ(r.decimal(QStringLiteral("zsl")), D("3"));
    EXPECT_TRUE(r.text(QStringLiteral("BillNo")).startsWith(QStringLiteral("RK")));

    // After cancel and edit the second operator edits the new version.
    const BillOutcome again = other.beginEdit(id);
    // beginEdit returns the version after the first save, and a save with it succeeds.
    EXPECT_NE(again.version, theirs.version);
    ASSERT_TRUE(other.save(h2, toLines({line(g, "9", "1")}), BillMode::Edit, again.version).ok);

    // An approval in between changes the version as well, and an approved
    // document can be neither saved nor deleted, whatever the version.
    const BillOutcome v = svc.beginEdit(id);
    // Approving changes the version too, so v.version is stale. The approved state is reported
    // first, whatever the version.
    ASSERT_TRUE(approve(id).ok);
    o = svc.save(h, toLines({line(g, "1", "1")}), BillMode::Edit, v.version);
    EXPECT_EQ(o.message, QStringLiteral("对不起,该单据已审核,不能编辑!"));
    EXPECT_EQ(svc.beginEdit(id).message, QStringLiteral("对不起,该单据已审核,不能编辑!"));
    EXPECT_EQ(svc.remove(id).message, QStringLiteral("对不起,该单据已审核,不能删除!"));
    EXPECT_EQ(svc.approve(id, QStringLiteral("x")).message, QStringLiteral("对不起,该单据已审核,不能再审!"));
    const Row stamp = dm().rows(QStringLiteral("SELECT SHName, SHDate FROM tRKMaster WHERE AutoID = ?"), {id}).first();
    // The approver's name comes from the fixture's approve helper.
    EXPECT_EQ(stamp.text(QStringLiteral("SHName")), QStringLiteral("审核员"));
    EXPECT_TRUE(stamp.dateTime(QStringLiteral("SHDate")).isValid());

    ASSERT_EQ(unapprove(id).message, QStringLiteral("弃审成功!"));
    EXPECT_TRUE(dm().rows(QStringLiteral("SELECT SHName FROM tRKMaster WHERE AutoID = ?"), {id}).first().isNull(QStringLiteral("SHName")));
    EXPECT_EQ(unapprove(id).message, QStringLiteral("对不起,该单据未审核,不能弃审!"));
    // The balance is back to 0 after unapproving, so undoing the approval also removed the stock
    // it had booked.
    EXPECT_EQ(balance(s, g).sl, Decimal(0));

    // Delete removes the lines; afterwards every operation finds no document.
    const QString billNo = r.text(QStringLiteral("BillNo"));
    EXPECT_EQ(svc.remove(id).message, QStringLiteral("删除成功!"));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tRKDetail WHERE BillNo = ?"), {billNo}));
    // Every operation after the delete reports the document as missing, including a save with a
    // version that was current before the delete.
    for (const QString& m : {svc.remove(id).message, svc.approve(id, QStringLiteral("x")).message, svc.unapprove(id).message,
                             svc.beginEdit(id).message, other.save(h2, toLines({line(g, "1", "1")}), BillMode::Edit, again.version).message})
        EXPECT_EQ(m, QStringLiteral("对不起,当前单据不存在!"));
    second->close();
}

TEST_P(DocumentServiceTest, BrowsingAndCurrentStock) {
    const qint64 s = addStore(QStringLiteral("一号仓"));
    const qint64 g = addGoods(QStringLiteral("G1"), QStringLiteral("货品"));
    DocumentService svc(dm());
    // Browsing is the documents' store over the kind's rows of tRKMaster.
    documents::DocumentStore cg(dm(), {QStringLiteral("tRKMaster"), QStringLiteral("tRKDetail"), toInt(K::btCG), billNumbering(K::btCG), {}});
    QString msg;
    // With no CG documents yet, browsing to the first one fails.
    EXPECT_FALSE(cg.browse(BillStep::First, 0, &msg));
    const qint64 a = post(K::btCG, s, {line(g, "2", "1")});
    saveDoc(K::btRK, s, {line(g, "1", "1")});
    const qint64 b = saveDoc(K::btCG, s, {line(g, "1", "1")});
    const qint64 c = saveDoc(K::btCG, s, {line(g, "1", "1")});
    dm().exec(QStringLiteral("UPDATE tRKMaster SET BillType = NULL WHERE AutoID = ?"), {b});
    // b's kind was set to NULL, and the RK document is of another kind, so stepping back from c
    // skips both and lands on a.
    EXPECT_EQ(cg.browse(BillStep::Previous, c), a) << "a header without kind belongs to no kind";
    EXPECT_EQ(cg.browse(BillStep::First, 0), a);
    EXPECT_EQ(cg.browse(BillStep::Last, 0), c);
    EXPECT_EQ(cg.browse(BillStep::Next, a), c);
    EXPECT_EQ(cg.browse(BillStep::Previous, c), a);
    EXPECT_FALSE(cg.browse(BillStep::Next, c, &msg));
    EXPECT_EQ(msg, QStringLiteral("当前已是最后一条记录!"));
    EXPECT_FALSE(cg.browse(BillStep::Previous, a, &msg));
    EXPECT_EQ(msg, QStringLiteral("当前已是第一条记录!"));

    // Only a was posted, with 2 sound units. b and c were saved but not posted, so they add
    // nothing, and no damaged stock exists.
    EXPECT_EQ(svc.currentStock(s, g, statusSound()), D("2"));
    EXPECT_EQ(svc.currentStock(s, g, statusDamaged()), Decimal(0));
}

// The parameterized cases above run for each Engine value registered by this suite macro.
LNJXC_DB_SUITE(DocumentServiceTest);

}  // namespace
