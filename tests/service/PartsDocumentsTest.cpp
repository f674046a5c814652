// The requisition, consumption, return and old-parts intake through the
// document model: what approving and un-approving each does to stock, value,
// cost and the requisition lines' consumed and returned quantities; the save
// checks; the money columns; the refusals between requisitions and the
// documents that draw on them.
#include "PartsFixture.h"

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

// How refusals name goods g1: code and name.
const QString kG1 = QStringLiteral("G001,十字螺丝刀");

class PartsDocuments : public PartsTest {
protected:
    struct Figures {
        const char *sound, *soundValue, *damaged, *damagedValue, *hys, *gfs;
    };
    void expectFigures(const Figures& f, qint64 reqLine) {
        const Bal s = balance(store, g1), d = balance(store, g1, statusDamaged());
        EXPECT_EQ(s.sl, D(f.sound));
        EXPECT_EQ(s.je, D(f.soundValue));
        EXPECT_EQ(d.sl, D(f.damaged));
        EXPECT_EQ(d.je, D(f.damagedValue));
        EXPECT_EQ(drawnOf(reqLine), std::pair(D(f.hys), D(f.gfs)));
    }
    bool unapproveThrough(K k, qint64 id, ScriptPrompter& p) {
        auto m = modelOf(k, p);
        m->loadBill(TRecordId(id));
        p.answers = {true};
        return m->unapprove();
    }
    bool approveThrough(K k, qint64 id, ScriptPrompter& p) {
        auto m = modelOf(k, p);
        m->loadBill(TRecordId(id));
        p.answers = {true};
        return m->approve();
    }
    // A refusal about requisition `ly`'s line of g1: `rest` follows the requisition's number.
    QString aboutLine(qint64 ly, const char16_t* rest) {
        return QStringLiteral("对不起,物品(%1)在领用单(%2)上").arg(kG1, billNoOf(ly)) + QString::fromUtf16(rest);
    }
    // Approving `doc` is refused with `text` before the question, and by the
    // stock procedure on its own, under the requisition's lock.
    void expectApprovalRefused(K kind, qint64 doc, const QString& text) {
        ScriptPrompter p;
        EXPECT_FALSE(approveThrough(kind, doc, p));
        EXPECT_EQ(p.last(), text);
        EXPECT_TRUE(p.questions.isEmpty()) << "refused before the question";
        const BillOutcome o = approve(doc);
        EXPECT_FALSE(o.ok);
        ASSERT_TRUE(o.refusal);
        EXPECT_EQ(o.refusal->kind, StockRefusalKind::RequisitionOverdrawn);
        EXPECT_EQ(o.message, text);
        EXPECT_FALSE(approved(doc));
    }
    // Taking `doc` back is refused with `text`, through the form and by the stock procedure.
    void expectUnapprovalRefused(K kind, qint64 doc, const QString& text) {
        ScriptPrompter p;
        EXPECT_FALSE(unapproveThrough(kind, doc, p));
        EXPECT_EQ(p.last(), text);
        const BillOutcome o = unapprove(doc);
        EXPECT_FALSE(o.ok);
        ASSERT_TRUE(o.refusal);
        EXPECT_EQ(o.refusal->kind, StockRefusalKind::RequisitionOverdrawnByUndo);
        EXPECT_EQ(o.message, text);
        EXPECT_TRUE(approved(doc));
    }
};

TEST_P(PartsDocuments, ApprovalAndUnapprovalOfEachKind) {
    // 10 of g1 at 4 in store. Each case is approved, taken back, approved again.
    qint64 ly = 0, reqLine = 0;
    struct Case {
        const char* name;
        K kind;
        std::function<qint64()> make;
        Figures approved, undone;
    };
    const Case cases[] = {
        {"requisition issues 5 at cost", K::btLY,
         [&] {
             ly = enterParts(K::btLY, {{g1, "5"}, {g2, "2"}});
             reqLine = lineIds(ly).at(0);
             return ly;
         },
         {"5", "20", "0", "0", "0", "0"}, {"10", "40", "0", "0", "0", "0"}},
        {"consumption moves no stock, counts hys", K::btHY, [&] { return enterDrawn(K::btHY, {{reqLine, "2"}}); },
         {"5", "20", "0", "0", "2", "0"}, {"5", "20", "0", "0", "0", "0"}},
        {"return takes back at the requisition's cost, counts gfs", K::btTH, [&] { return enterDrawn(K::btTH, {{reqLine, "1"}}); },
         {"6", "24", "0", "0", "2", "1"}, {"5", "20", "0", "0", "2", "0"}},
        {"old parts come in damaged at the purchase price", K::btRJ,
         [&] { return enterParts(K::btRJ, {{g1, "3"}}); },
         {"6", "24", "3", "37.5", "2", "1"}, {"6", "24", "0", "0", "2", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = c.make();
        ASSERT_TRUE(approved(id));
        expectFigures(c.approved, reqLine);
        ScriptPrompter p;
        ASSERT_TRUE(unapproveThrough(c.kind, id, p)) << p.last().toStdString();
        expectFigures(c.undone, reqLine);
        ASSERT_TRUE(approveThrough(c.kind, id, p)) << p.last().toStdString();
        expectFigures(c.approved, reqLine);
    }
    // The requisition's lines carry the cost they were issued at; the consumption and return carry the requisition's.
    EXPECT_EQ(lineCosts(ly), (std::vector<Decimal>{D("4"), D("6")}));
    EXPECT_EQ(balance(store, g2).sl, D("8"));
}

TEST_P(PartsDocuments, SavingChecksInOrder) {
    struct Case {
        const char* name;
        K kind;
        bool number, storeSet, person, lines;
        const char16_t* refusal;
    } cases[] = {
        {"requisition without number", K::btLY, false, true, true, true, u"对不起,领用单号不能为空!"},
        {"requisition without store", K::btLY, true, false, true, true, u"对不起,仓库不能为空!"},
        {"requisition without requisitioner", K::btLY, true, true, false, true, u"对不起,领用人不能为空!"},
        {"requisition without lines", K::btLY, true, true, true, false, u"对不起,请录入领用物品明细!"},
        {"consumption without number", K::btHY, false, true, true, false, u"对不起,耗用单号不能为空!"},
        {"consumption without lines", K::btHY, true, true, true, false, u"对不起,请录入耗用物品明细!"},
        {"return without lines", K::btTH, true, true, true, false, u"对不起,请录入退回物品明细!"},
        {"intake without number", K::btRJ, false, true, true, true, u"对不起,入库单号不能为空!"},
        {"intake without returner", K::btRJ, true, true, false, true, u"对不起,退件人不能为空!"},
        {"intake without lines", K::btRJ, true, true, true, false, u"对不起,请录入入库物品明细!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPrompter p;
        auto m = modelOf(c.kind, p);
        ASSERT_TRUE(m->add());
        EXPECT_TRUE(m->header().bill.BillNo.startsWith(billPrefix(c.kind)));
        if (!c.number) m->setBillNo(QString());
        if (c.storeSet) m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
        if (c.person) m->setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
        if (c.lines) {
            ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
            ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
        }
        const qint64 before = countHeaders();
        EXPECT_FALSE(m->save());
        EXPECT_EQ(p.last(), QString::fromUtf16(c.refusal));
        EXPECT_TRUE(m->entering());
        EXPECT_EQ(countHeaders(), before);
    }
    // A line of quantity 0 is refused; a negative one passes.
    ScriptPrompter p;
    auto m = modelOf(K::btLY, p);
    ASSERT_TRUE(m->add());
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    m->setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("请录入数量!"));
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("-1"))));
    EXPECT_TRUE(m->save()) << p.last().toStdString();
    // Consumption and return lines come only from requisition lines: none is added by hand.
    auto hy = modelOf(K::btHY, p);
    ASSERT_TRUE(hy->add());
    EXPECT_FALSE(hy->appendLine());
    EXPECT_FALSE(hy->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    EXPECT_EQ(hy->lineCount(), 0);
}

TEST_P(PartsDocuments, PricesAndMoneyColumns) {
    // The requisition: priced at the retail price, nothing paid.
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}, {g2, "2"}});
    Row h = headerRow(ly);
    EXPECT_EQ(h.decimal(QStringLiteral("zje")), D("190"));  // 5 × 20 + 2 × 45
    EXPECT_EQ(h.decimal(QStringLiteral("wfje")), D("190"));
    EXPECT_EQ(h.decimal(QStringLiteral("zsl")), D("7"));
    EXPECT_EQ(h.id(QStringLiteral("LYRID")), fitter);
    const std::vector<qint64> req = lineIds(ly);

    // The consumption: cash, nothing paid, the discount off what is open.
    const qint64 hy = enterDrawn(K::btHY, {{req[0], "5"}}, false, D("10"));
    h = headerRow(hy);
    EXPECT_EQ(h.decimal(QStringLiteral("zje")), D("100"));
    EXPECT_EQ(h.text(QStringLiteral("fkfs")), QStringLiteral("现金"));
    EXPECT_EQ(h.decimal(QStringLiteral("fkje")), Decimal(0));
    EXPECT_EQ(h.decimal(QStringLiteral("wfje")), D("90"));
    EXPECT_EQ(h.id(QStringLiteral("StoreID")), store);
    EXPECT_EQ(h.id(QStringLiteral("LYRID")), fitter);

    // The return: booked as paid when first saved; the paid amount is kept afterwards.
    const qint64 th = enterDrawn(K::btTH, {{req[1], "2"}}, false);
    h = headerRow(th);
    EXPECT_EQ(h.decimal(QStringLiteral("zje")), D("90"));
    EXPECT_EQ(h.decimal(QStringLiteral("fkje")), D("90"));
    EXPECT_EQ(h.decimal(QStringLiteral("yhe")), Decimal(0));
    EXPECT_EQ(h.decimal(QStringLiteral("wfje")), Decimal(0));
    ScriptPrompter p;
    auto m = modelOf(K::btTH, p);
    ASSERT_TRUE(m->loadBill(TRecordId(th)));
    ASSERT_TRUE(m->edit());
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    h = headerRow(th);
    EXPECT_EQ(h.decimal(QStringLiteral("zje")), D("45"));
    EXPECT_EQ(h.decimal(QStringLiteral("fkje")), D("90"));
    EXPECT_EQ(h.decimal(QStringLiteral("yhe")), D("-45"));
    EXPECT_EQ(h.decimal(QStringLiteral("wfje")), Decimal(0));

    // The picked line: the open quantity at the requisition line's price, cost, condition and remark.
    dm().exec(QStringLiteral("UPDATE tRKDetail SET hys = ?, gfs = ?, memo = ? WHERE autoid = ?"),
              {D("2").toVariant(), D("1").toVariant(), QStringLiteral("左侧"), req[0]});
    const service::DrawnLines d = service::readDrawnLines(dm(), {req[0]});
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].bill.sl, D("2"));
    EXPECT_EQ(d.lines[0].bill.dj, D("20"));
    EXPECT_EQ(d.lines[0].bill.je, D("40"));
    EXPECT_EQ(d.lines[0].bill.cbj, D("4"));
    EXPECT_EQ(d.lines[0].bill.memo, QStringLiteral("左侧"));
    EXPECT_EQ(d.lines[0].bill.status, statusSound());
    EXPECT_EQ(d.lines[0].bill.LYDetailID, req[0]);
    EXPECT_EQ(d.requisitionNo, billNoOf(ly));
}

TEST_P(PartsDocuments, ConsumptionOfAnUnapprovedRequisitionIsRefused) {
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
    const qint64 hy = enterDrawn(K::btHY, {{lineIds(ly).at(0), "2"}}, false);
    ScriptPrompter p;
    ASSERT_TRUE(unapproveThrough(K::btLY, ly, p));
    p.clear();
    auto m = modelOf(K::btHY, p);
    m->loadBill(TRecordId(hy));
    p.answers = {true};
    EXPECT_FALSE(m->approve());
    EXPECT_EQ(p.last(), QStringLiteral("对不起,当前单据关联有未审核的领用单,不能审核!\r\r关联的单号有：\r") + billNoOf(ly));
    EXPECT_TRUE(p.questions.isEmpty()) << "refused before the question";
    EXPECT_FALSE(approved(hy));
    ASSERT_TRUE(approveThrough(K::btLY, ly, p));
    EXPECT_TRUE(approveThrough(K::btHY, hy, p)) << p.last().toStdString();
    EXPECT_EQ(drawnOf(lineIds(ly).at(0)).first, D("2"));
}

TEST_P(PartsDocuments, RequisitionUnapprovalRefusedWhileApprovedDocumentsDrawOnIt) {
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}, {g2, "4"}});
    const std::vector<qint64> req = lineIds(ly);
    const qint64 hy1 = enterDrawn(K::btHY, {{req[0], "1"}});
    const qint64 hy2 = enterDrawn(K::btHY, {{req[0], "1"}, {req[1], "1"}});
    const qint64 th = enterDrawn(K::btTH, {{req[1], "2"}});
    const qint64 pending = enterDrawn(K::btHY, {{req[0], "1"}}, false);
    ScriptPrompter p;
    EXPECT_FALSE(unapproveThrough(K::btLY, ly, p));
    const QStringList linked{billNoOf(hy1), billNoOf(hy2), billNoOf(th)};
    EXPECT_EQ(p.last(), QStringLiteral("对不起,当前单据关联有已审核的耗用单或退回单,不能弃审!\r\r关联的单号有：\r") + linked.join(QLatin1Char('\r')));
    EXPECT_TRUE(p.questions.isEmpty());
    EXPECT_TRUE(approved(ly));
    // The stock procedure refuses on its own too (the lists approve without the form).
    const BillOutcome o = unapprove(ly);
    EXPECT_FALSE(o.ok);
    ASSERT_TRUE(o.refusal);
    EXPECT_EQ(o.refusal->kind, StockRefusalKind::RequisitionInUse);

    // Once only unapproved documents draw on it, it can be taken back.
    for (auto [kind, id] : {std::pair{K::btHY, hy1}, std::pair{K::btHY, hy2}, std::pair{K::btTH, th}}) ASSERT_TRUE(unapproveThrough(kind, id, p));
    EXPECT_TRUE(unapproveThrough(K::btLY, ly, p)) << p.last().toStdString();
    EXPECT_FALSE(approved(pending));
    EXPECT_EQ(drawnOf(req[0]), std::pair(Decimal(0), Decimal(0)));
    EXPECT_EQ(balance(store, g1).sl, D("10"));
}

TEST_P(PartsDocuments, LinesOfARequisitionResavedOrDeletedAreRefusedClearly) {
    const QString gone = QStringLiteral("对不起,当前单据关联的领用明细已不存在(领用单已被修改或删除),不能审核!\r\r请编辑当前单据,重新选择领用明细。");
    // Re-saved: the requisition was taken back, edited (its lines replaced) and approved again.
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
    const qint64 hy = enterDrawn(K::btHY, {{lineIds(ly).at(0), "2"}}, false);
    ScriptPrompter p;
    ASSERT_TRUE(unapproveThrough(K::btLY, ly, p));
    {
        auto m = modelOf(K::btLY, p);
        m->loadBill(TRecordId(ly));
        ASSERT_TRUE(m->edit());
        ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("4"))));
        ASSERT_TRUE(m->save()) << p.last().toStdString();
    }
    ASSERT_TRUE(approveThrough(K::btLY, ly, p));
    p.clear();
    EXPECT_FALSE(approveThrough(K::btHY, hy, p));
    EXPECT_EQ(p.last(), gone);
    EXPECT_FALSE(approved(hy));

    // Deleted: the requisition is gone altogether.
    const qint64 ly2 = enterParts(K::btLY, {{g2, "3"}});
    const qint64 th = enterDrawn(K::btTH, {{lineIds(ly2).at(0), "1"}}, false);
    ASSERT_TRUE(unapproveThrough(K::btLY, ly2, p));
    {
        auto m = modelOf(K::btLY, p);
        m->loadBill(TRecordId(ly2));
        p.answers = {true};
        ASSERT_TRUE(m->remove()) << p.last().toStdString();
    }
    p.clear();
    EXPECT_FALSE(approveThrough(K::btTH, th, p));
    EXPECT_EQ(p.last(), gone);
    EXPECT_EQ(balance(store, g2).sl, D("10"));
}

// What consumptions and returns may draw on a requisition line: each saved
// as typed (all picked before any is approved), then approved in order. A
// drawing past the line's bounds is refused before the question and by the
// stock procedure itself, naming the goods, the requisition and the bound:
// what is open, or the figure that would pass 0.
TEST_P(PartsDocuments, NothingIsDrawnBeyondWhatIsOpen) {
    struct Step {
        K kind;
        const char* sl;
        const char16_t* refusal;  // after the requisition's number; nullptr: approved
    };
    const char16_t* noneOpen = u"只剩0未耗用或退回,不能审核!";
    struct Case {
        const char* name;
        const char* requisitioned;
        std::vector<Step> steps;
        const char *hys, *gfs, *stock;  // after the approved steps; g1 starts at 10
    };
    const Case cases[] = {
        {"two returns of the same open 3", "3", {{K::btTH, "3", nullptr}, {K::btTH, "3", noneOpen}}, "0", "3", "10"},
        {"a consumption and a return of the same 2", "2", {{K::btHY, "2", nullptr}, {K::btTH, "2", noneOpen}}, "2", "0", "8"},
        {"a raised quantity", "2", {{K::btHY, "2.5", u"只剩2未耗用或退回,不能审核!"}, {K::btHY, "1.5", nullptr}, {K::btTH, "0.5", nullptr}},
         "1.5", "0.5", "8.5"},
        {"consumed and returned up to the line exactly", "5", {{K::btHY, "3", nullptr}, {K::btTH, "2", nullptr}, {K::btHY, "0.0001", noneOpen}},
         "3", "2", "7"},
        {"a negative return past nothing returned", "2", {{K::btTH, "-2", u"已退回0,本单将使退回数小于0,不能审核!"}}, "0", "0", "8"},
        {"a negative consumption past what was consumed", "3",
         {{K::btHY, "2", nullptr}, {K::btHY, "-1", nullptr}, {K::btHY, "-2", u"已耗用1,本单将使耗用数小于0,不能审核!"}}, "1", "0", "7"},
        {"a negative requisition line", "-2",
         {{K::btTH, "-3", u"只剩-2未耗用或退回,不能审核!"},
          {K::btTH, "1", u"已退回0,本单将使退回数大于0,不能审核!"},
          {K::btTH, "-2", nullptr},
          {K::btHY, "-1", noneOpen},
          {K::btHY, "1", u"已耗用0,本单将使耗用数大于0,不能审核!"}},
         "0", "-2", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(balance(store, g1).sl, D("10")) << "each case starts from the stock the last one left whole";
        const qint64 ly = enterParts(K::btLY, {{g1, c.requisitioned}});
        const qint64 reqLine = lineIds(ly).at(0);
        std::vector<qint64> docs;
        for (const Step& s : c.steps) docs.push_back(enterDrawn(s.kind, {{reqLine, s.sl}}, false));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            if (!s.refusal) {
                ScriptPrompter p;
                EXPECT_TRUE(approveThrough(s.kind, docs[i], p)) << p.last().toStdString();
                continue;
            }
            expectApprovalRefused(s.kind, docs[i], aboutLine(ly, s.refusal));
        }
        EXPECT_EQ(drawnOf(reqLine), std::pair(D(c.hys), D(c.gfs)));
        EXPECT_EQ(balance(store, g1).sl, D(c.stock));
        // Everything approved is taken back again, last first; the line is whole.
        for (size_t i = docs.size(); i-- > 0;)
            if (approved(docs[i])) {
                ASSERT_TRUE(unapprove(docs[i]).ok);
            }
        EXPECT_EQ(drawnOf(reqLine), std::pair(Decimal(0), Decimal(0)));
        ASSERT_TRUE(unapprove(ly).ok);
    }
}

// Taking a drawing back may not take the line's figures out of bounds either,
// and says which bound: a consumption of 3, then one of -1, and the 3 taken
// back would leave -1 consumed. Each case approves its documents in order and
// takes one of them back.
TEST_P(PartsDocuments, UnapprovalKeepsTheLineWithinItsQuantity) {
    struct Case {
        const char* name;
        const char* requisitioned;
        std::vector<std::pair<K, const char*>> approvedInOrder;
        size_t takenBack;
        const char16_t* refusal;
    };
    const Case cases[] = {
        {"consumed below 0", "5", {{K::btHY, "3"}, {K::btHY, "-1"}}, 0, u"已耗用2,弃审本单将使耗用数小于0,不能弃审!"},
        {"consumed and returned past the line", "5", {{K::btHY, "5"}, {K::btHY, "-1"}, {K::btTH, "1"}}, 1,
         u"已耗用4、已退回1,弃审本单将使耗用与退回合计大于领用数5,不能弃审!"},
        {"a negative line returned above 0", "-2", {{K::btTH, "-2"}, {K::btTH, "1"}}, 0, u"已退回-1,弃审本单将使退回数大于0,不能弃审!"},
        {"a negative line drawn past its quantity", "-2", {{K::btHY, "-2"}, {K::btHY, "1"}, {K::btTH, "-1"}}, 1,
         u"已耗用-1、已退回-1,弃审本单将使耗用与退回合计小于领用数-2,不能弃审!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 ly = enterParts(K::btLY, {{g1, c.requisitioned}});
        const qint64 reqLine = lineIds(ly).at(0);
        std::vector<std::pair<K, qint64>> docs;
        for (const auto& [kind, sl] : c.approvedInOrder) docs.emplace_back(kind, enterDrawn(kind, {{reqLine, sl}}));
        const auto drawn = drawnOf(reqLine);
        const auto [kind, doc] = docs.at(c.takenBack);
        expectUnapprovalRefused(kind, doc, aboutLine(ly, c.refusal));
        EXPECT_EQ(drawnOf(reqLine), drawn);
        // Taken back last first, each passes and the line is whole again.
        ScriptPrompter p;
        for (size_t i = docs.size(); i-- > 0;) ASSERT_TRUE(unapproveThrough(docs[i].first, docs[i].second, p)) << p.last().toStdString();
        EXPECT_EQ(drawnOf(reqLine), std::pair(Decimal(0), Decimal(0)));
        ASSERT_TRUE(unapprove(ly).ok);
        EXPECT_EQ(balance(store, g1).sl, D("10"));
    }
}

// Lines written before drawings were bounded can lie past their bounds (here
// written straight into a line of 5). Such a line is mended in any order: a
// change that takes no figure further out passes, one that takes a figure
// further out, or out from inside, is refused and names it.
TEST_P(PartsDocuments, LinesPastTheirBoundsAreMendedInAnyOrder) {
    struct Case {
        const char* name;
        const char *hys, *gfs;  // written onto the line
        bool takeBack;          // the document is approved before the figures are written and taken back after
        K kind;
        const char* sl;
        const char16_t* refusal;  // after the requisition's number; nullptr: passes
        const char *hysAfter, *gfsAfter;
    };
    const Case cases[] = {
        {"a return taken back from a line consumed past it", "7.5", "0.25", true, K::btTH, "0.25", nullptr, "7.5", "0"},
        {"a further consumption on it", "7.5", "0", false, K::btHY, "1",
         u"已耗用7.5、已退回0,耗用与退回合计已大于领用数5,本单将使其更大,不能审核!", "7.5", "0"},
        {"a consumption back towards the line", "7.5", "0", false, K::btHY, "-1", nullptr, "6.5", "0"},
        {"a return taken out of 0 while the sum comes back", "7.5", "0", false, K::btTH, "-1", u"已退回0,本单将使退回数小于0,不能审核!",
         "7.5", "0"},
        {"a consumption taken back from below 0", "-2", "0", true, K::btHY, "1", u"已耗用-2,耗用数已小于0,弃审本单将使其更小,不能弃审!", "-2",
         "0"},
        {"returned past the line, consumed further below 0", "-1", "6", false, K::btHY, "-0.5",
         u"已耗用-1,耗用数已小于0,本单将使其更小,不能审核!", "-1", "6"},
        {"returned past the line, a consumption taking the sum further", "0", "6", false, K::btHY, "1",
         u"已耗用0、已退回6,耗用与退回合计已大于领用数5,本单将使其更大,不能审核!", "0", "6"},
        {"returned past the line, a consumption bringing the sum back", "1", "6", false, K::btHY, "-1", nullptr, "0", "6"},
        {"the sum taken below 0 from inside", "-1", "1", false, K::btTH, "-0.5", u"已耗用-1、已退回1,本单将使耗用与退回合计小于0,不能审核!",
         "-1", "1"},
        {"consumed past the line while the sum is not", "5", "-2", false, K::btHY, "1", u"已耗用5,本单将使耗用数大于领用数5,不能审核!", "5",
         "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        post(K::btCG, store, {line(g1, "5", "4")});  // the stock this case's requisition takes
        const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
        const qint64 reqLine = lineIds(ly).at(0);
        const qint64 doc = enterDrawn(c.kind, {{reqLine, c.sl}}, c.takeBack);
        ASSERT_EQ(approved(doc), c.takeBack);
        dm().exec(QStringLiteral("UPDATE tRKDetail SET hys = ?, gfs = ? WHERE autoid = ?"), {D(c.hys).toVariant(), D(c.gfs).toVariant(), reqLine});
        if (c.refusal && c.takeBack) {
            expectUnapprovalRefused(c.kind, doc, aboutLine(ly, c.refusal));
        } else if (c.refusal) {
            expectApprovalRefused(c.kind, doc, aboutLine(ly, c.refusal));
        } else {
            ScriptPrompter p;
            EXPECT_TRUE(c.takeBack ? unapproveThrough(c.kind, doc, p) : approveThrough(c.kind, doc, p)) << p.last().toStdString();
            EXPECT_EQ(approved(doc), !c.takeBack);
        }
        EXPECT_EQ(drawnOf(reqLine), std::pair(D(c.hysAfter), D(c.gfsAfter)));
    }
}

// What a drawing document gets for bad input: a quantity of 0 or beyond what
// the columns hold is refused with the program's text and nothing is written;
// hostile text is kept as text through save and approval.
TEST_P(PartsDocuments, BadInputOnADrawingDocument) {
    const qint64 ly = enterParts(K::btLY, {{g1, "4"}});
    const qint64 reqLine = lineIds(ly).at(0);
    for (K kind : {K::btHY, K::btTH}) {
        SCOPED_TRACE(int(kind));
        ScriptPrompter p;
        auto m = modelOf(kind, p);
        ASSERT_TRUE(m->add());
        const service::DrawnLines picked = service::readDrawnLines(dm(), {reqLine});
        ASSERT_TRUE(m->takeLines(picked.lines));
        m->setStore(TRecordId(picked.StoreID), picked.StoreName);
        m->setPerson(TRecordId(picked.LYRID), picked.LYR);
        const qint64 before = countHeaders();
        EXPECT_FALSE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("99999999999999"))));
        EXPECT_EQ(p.last(), text(Text::ValueOutOfRange));
        ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(Decimal())));
        EXPECT_FALSE(m->save());
        EXPECT_EQ(p.last(), QStringLiteral("请录入数量!"));
        EXPECT_EQ(countHeaders(), before);

        const QString hostile = QStringLiteral("x'); DELETE FROM tRKDetail; --");
        ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
        ASSERT_TRUE(m->setLineValue(0, LineField::memo, hostile));
        m->setMemo(hostile);
        m->setTicketNo(QStringLiteral("JJ'20240105"));
        ASSERT_TRUE(m->save()) << p.last().toStdString();
        p.answers = {true};
        ASSERT_TRUE(m->approve()) << p.last().toStdString();
        const qint64 id = m->header().bill.AutoID;
        EXPECT_EQ(headerRow(id).text(QStringLiteral("memo")), hostile);
        EXPECT_EQ(headerRow(id).text(QStringLiteral("JJDH")), QStringLiteral("JJ'20240105"));
        EXPECT_EQ(dm().scalar(QStringLiteral("SELECT memo FROM tRKDetail WHERE BillNo = ?"), {billNoOf(id)}).toString(), hostile);
    }
    EXPECT_EQ(drawnOf(reqLine), std::pair(D("1"), D("1")));
}

TEST_P(PartsDocuments, AutomaticApprovalAndTheIntakesDefaults) {
    // Row 7 on: the requisition is approved by its save, without a question.
    login(partsRights(), {7, 8});
    ScriptPrompter p;
    auto m = modelOf(K::btLY, p);
    ASSERT_TRUE(m->add());
    m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    m->setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
    m->setTicketNo(QStringLiteral("JJ20260101-0001"));
    ASSERT_TRUE(m->chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(m->setLineValue(0, LineField::sl, QVariant::fromValue(D("2"))));
    ASSERT_TRUE(m->save());
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("审核成功!")});
    EXPECT_TRUE(p.questions.isEmpty());
    EXPECT_TRUE(m->approved());
    EXPECT_EQ(m->header().LYR, QStringLiteral("张师傅"));
    EXPECT_EQ(m->header().bill.JJDH, QStringLiteral("JJ20260101-0001"));
    EXPECT_EQ(m->headerValue(QStringLiteral("LYR")).toString(), QStringLiteral("张师傅"));

    // The intake: never approved by its save; a new line is damaged and priced at the latest purchase price.
    p.clear();
    auto rj = modelOf(K::btRJ, p);
    ASSERT_TRUE(rj->add());
    rj->setStore(TRecordId(store), QStringLiteral("一号仓库"));
    rj->setPerson(TRecordId(fitter2), QStringLiteral("李师傅"));
    ASSERT_TRUE(rj->chooseGoods(-1, TRecordId(g2), GoodsFrom::Picker));
    EXPECT_EQ(rj->line(0).bill.status, statusDamaged());
    EXPECT_EQ(rj->line(0).bill.dj, D("30"));
    ASSERT_TRUE(rj->setLineValue(0, LineField::sl, QVariant::fromValue(D("2"))));
    rj->setDiscount(D("5"));
    ASSERT_TRUE(rj->save());
    EXPECT_EQ(p.notices, QStringList{QStringLiteral("保存成功!")});
    EXPECT_FALSE(rj->approved());
    const Row h = headerRow(rj->header().bill.AutoID);
    EXPECT_EQ(h.decimal(QStringLiteral("zje")), D("60"));
    EXPECT_EQ(h.decimal(QStringLiteral("fkje")), Decimal(0));
    EXPECT_EQ(h.decimal(QStringLiteral("wfje")), D("55"));
    p.answers = {false};
    EXPECT_FALSE(rj->approve());
    EXPECT_EQ(p.questions, QStringList{QStringLiteral("请确认是否审核当前单据")});
}

LNJXC_DB_SUITE(PartsDocuments);

}  // namespace
