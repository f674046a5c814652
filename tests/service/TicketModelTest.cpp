// The ticket model: modes and toolbar operations with their texts, the staff
// rows and shares, completion, the lookups with their fills and the history.
#include "TicketFixture.h"
#include "data/Messages.h"
#include "service/TicketTexts.h"

namespace lnjxc::test {
namespace {

namespace tt = service::ticketText;
using service::Fee;

class TicketModelTest : public TicketTest {
protected:
    ScriptPrompter p;
    ScriptPickers pk;
    // A new ticket in add mode with the required fields filled.
    std::unique_ptr<service::TicketModel> adding() {
        auto m = model(p, pk);
        EXPECT_TRUE(m->add());
        m->setText(QStringLiteral("wxtype"), QStringLiteral("送修"));
        m->setText(QStringLiteral("spdl"), QStringLiteral("空调"));
        m->setText(QStringLiteral("sppp"), QStringLiteral("格力"));
        return m;
    }
    ReferValues pickOf(qint64 id, const QString& name, const char* rate = "0", const QString& charge = {}) {
        ReferValues v;
        v.AutoID = TRecordId(id);
        v.Name = name;
        v.Rate = D(rate);
        v.ChargeItem = charge;
        return v;
    }
};

TEST_P(TicketModelTest, AddSaveEditCancelAndTheirTexts) {
    auto m = adding();
    const service::Ticket& t = m->ticket();
    EXPECT_TRUE(t.BillNo.startsWith(QStringLiteral("JJ")));
    EXPECT_TRUE(t.BillNo.endsWith(QStringLiteral("-0001")));
    EXPECT_EQ(t.jjy, QStringLiteral("测试员"));
    EXPECT_EQ(t.OptName, QStringLiteral("测试员"));
    EXPECT_EQ(t.jjdept, QStringLiteral("售后部"));
    EXPECT_TRUE(t.jjdate.isValid());
    EXPECT_EQ(t.jjdate.time().second(), 0);
    EXPECT_FALSE(m->closeEnabled());

    ASSERT_TRUE(m->save());
    EXPECT_EQ(p.last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(m->mode(), TOpenMode::View);
    const TRecordId first = m->billId();
    EXPECT_TRUE(first);

    // Edit, then cancel: the stored ticket comes back.
    ASSERT_TRUE(m->edit());
    m->setText(QStringLiteral("memo"), QStringLiteral("未保存"));
    m->cancel();
    EXPECT_EQ(m->mode(), TOpenMode::View);
    EXPECT_TRUE(m->ticket().memo.isEmpty());

    // Cancelling an add shows the last ticket.
    ASSERT_TRUE(m->add());
    EXPECT_TRUE(m->ticket().BillNo.endsWith(QStringLiteral("-0002")));
    m->cancel();
    EXPECT_EQ(m->billId(), first);

    // A number typed over that exists is refused; the form stays in add mode.
    ASSERT_TRUE(m->add());
    m->setText(QStringLiteral("wxtype"), QStringLiteral("送修"));
    m->setText(QStringLiteral("spdl"), QStringLiteral("空调"));
    m->setText(QStringLiteral("sppp"), QStringLiteral("格力"));
    const QString taken = svc().load(first.value(), nullptr)->BillNo;
    m->setBillNo(taken);
    EXPECT_FALSE(m->save());
    EXPECT_EQ(p.last(), tt::numberExists());
    EXPECT_EQ(m->mode(), TOpenMode::Add);

    // Rights.
    m->cancel();
    login(ticketRights({TRightOp::roView}));
    EXPECT_FALSE(m->add());
    EXPECT_FALSE(m->edit());
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.notices.mid(p.notices.size() - 3), QStringList(3, noRightMessage()));
}

TEST_P(TicketModelTest, ClosedTicketsRefuseEditAndDeleteButBrowse) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    auto m = adding();
    m->appendStaff();
    m->setEmployee(0, pickOf(e1, QStringLiteral("张师傅"), "1"));
    ASSERT_TRUE(m->save()) << p.last().toStdString();
    EXPECT_EQ(m->closeCaption(), tt::openCaption());

    p.answers = {true};
    EXPECT_FALSE(m->closeOrReopen());
    EXPECT_EQ(p.last(), tt::notCompleted());

    ASSERT_TRUE(m->edit());
    m->setCompleted(true, QDateTime(QDate(2024, 1, 6), QTime(17, 5, 33)));
    EXPECT_EQ(m->ticket().wgdate, QDateTime(QDate(2024, 1, 6), QTime(17, 5)));
    ASSERT_TRUE(m->save());

    p.answers = {true};
    ASSERT_TRUE(m->closeOrReopen());
    EXPECT_EQ(p.questions.last(), tt::askClose());
    EXPECT_EQ(m->closeCaption(), tt::closedCaption());
    EXPECT_FALSE(m->edit());
    EXPECT_EQ(p.last(), tt::closedNoEdit());
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(p.last(), tt::closedNoDelete());
    EXPECT_TRUE(m->browse(BillStep::First));

    // Reopening is offered only with its right.
    login(ticketRights({TRightOp::roEdit, TRightOp::roClose}));
    EXPECT_FALSE(m->closeEnabled());
    login(ticketRights({TRightOp::roEdit, TRightOp::roReopen}));
    EXPECT_TRUE(m->closeEnabled());
    p.answers = {true};
    ASSERT_TRUE(m->closeOrReopen());
    EXPECT_EQ(p.questions.last(), tt::askReopen());
    EXPECT_EQ(m->closeCaption(), tt::openCaption());

    // Unchecking completion and saving empties the completion time.
    ASSERT_TRUE(m->edit());
    m->setCompleted(false);
    ASSERT_TRUE(m->save());
    EXPECT_FALSE(m->ticket().wgdate.isValid());
    EXPECT_EQ(m->ticket().status(), service::TTicketStatus::tsDispatched);
}

TEST_P(TicketModelTest, StaffRowsStampDispatchAndKeepSharesCurrent) {
    const qint64 a = employee(QStringLiteral("E1"), QStringLiteral("张师傅"), QStringLiteral("A"));
    const qint64 b = employee(QStringLiteral("E2"), QStringLiteral("李师傅"), QStringLiteral("B"));
    const qint64 c = employee(QStringLiteral("E3"), QStringLiteral("王师傅"), QStringLiteral("C"));
    auto m = adding();
    EXPECT_FALSE(m->ticket().pgdate.isValid());
    const QDateTime stamp(QDate(2024, 1, 5), QTime(11, 20, 40));
    m->appendStaff(stamp);
    EXPECT_EQ(m->ticket().pgdate, QDateTime(QDate(2024, 1, 5), QTime(11, 20)));
    m->appendStaff(stamp.addSecs(3600));
    EXPECT_EQ(m->ticket().pgdate, QDateTime(QDate(2024, 1, 5), QTime(11, 20)));

    // A fee while a row has no employee does not take.
    EXPECT_FALSE(m->setFee(Fee::wxtcje, D("100")));
    EXPECT_EQ(p.last(), tt::noStaffName());
    EXPECT_FALSE(m->ticket().money.wxtcje);

    // Employees come through the picker with their grade rate; a rate of 0 counts as 1.
    pk.choices = {pickOf(a, QStringLiteral("张师傅"), "1.5"), pickOf(b, QStringLiteral("李师傅"), "1.2")};
    ASSERT_TRUE(m->pickEmployee(0));
    ASSERT_TRUE(m->pickEmployee(1));
    EXPECT_EQ(pk.picked, QStringList(2, QStringLiteral("fm_Employee")));
    EXPECT_EQ(m->staff(1).tcxs, D("1.2"));
    EXPECT_EQ(m->staff(1).EmpCode, QStringLiteral("E2"));
    ASSERT_TRUE(m->setFee(Fee::wxtcje, D("100")));
    EXPECT_EQ(m->staff(0).tcje, D("55.56"));
    EXPECT_EQ(m->staff(1).tcje, D("44.44"));

    // A third technician shares at once; removing one re-shares among the rest.
    m->appendStaff();
    m->setEmployee(2, pickOf(c, QStringLiteral("王师傅"), "0"));
    EXPECT_EQ(m->staff(2).tcxs, D("1"));
    EXPECT_EQ(m->staff(2).tcje, D("27.03"));
    p.answers = {true};
    ASSERT_TRUE(m->deleteStaff(0));
    EXPECT_EQ(p.questions.last(), QStringLiteral("是否删除当前行"));
    EXPECT_EQ(m->staff(0).tcje, D("54.55"));
    EXPECT_EQ(m->staff(1).tcje, D("45.45"));
    m->setCoefficient(1, D("1.2"));
    EXPECT_EQ(m->staff(0).tcje, D("50"));

    ASSERT_TRUE(m->save()) << p.last().toStdString();
    EXPECT_EQ(m->ticket().fwy, QStringLiteral("李师傅,王师傅"));
    EXPECT_EQ(m->ticket().status(), service::TTicketStatus::tsDispatched);

    // Removing every row and saving makes the ticket undispatched again.
    ASSERT_TRUE(m->edit());
    p.answers = {true, true};
    ASSERT_TRUE(m->deleteStaff(0));
    ASSERT_TRUE(m->deleteStaff(0));
    ASSERT_TRUE(m->save());
    EXPECT_EQ(m->ticket().status(), service::TTicketStatus::tsAccepted);

    // An amount beyond the range is refused with the range text.
    ASSERT_TRUE(m->edit());
    ASSERT_TRUE(m->setFee(Fee::wxtcbl, D("9999")));
    EXPECT_FALSE(m->setFee(Fee::wxf, D("99999999999999")));
    EXPECT_EQ(p.last(), text(Text::ValueOutOfRange));
}

TEST_P(TicketModelTest, CategoryNarrowsTheFaultLookupsAndRepairItemsSetFees) {
    dictionary(12, QStringLiteral("101"), QStringLiteral("不制冷"), QStringLiteral("空调"));
    dictionary(12, QStringLiteral("102"), QStringLiteral("不加热"), QStringLiteral("热水器"));
    dictionary(12, QStringLiteral("103"), QStringLiteral("不通电"));
    dictionary(20, QStringLiteral("201"), QStringLiteral("换压缩机"), QStringLiteral("空调"), "350", QStringLiteral("材料费"));
    dictionary(20, QStringLiteral("202"), QStringLiteral("清洗"), {}, "60", QStringLiteral("维修费"));
    auto m = adding();
    m->setFee(Fee::clf, D("10"));

    // Typed text that is unique in the narrowed kind takes the entry's name.
    ASSERT_TRUE(m->typed(QStringLiteral("edt_BXGZ"), QStringLiteral("不制")));
    EXPECT_EQ(m->ticket().BXGZ, QStringLiteral("不制冷"));
    // Another category's entry is not offered: free text stays as typed.
    ASSERT_TRUE(m->typed(QStringLiteral("edt_BXGZ"), QStringLiteral("不加热")));
    EXPECT_EQ(m->ticket().BXGZ, QStringLiteral("不加热"));
    // Hostile typed text: no SQL error, kept as typed.
    const QString hostile = QStringLiteral("'%_\\😀");
    ASSERT_TRUE(m->typed(QStringLiteral("edt_gzyy"), hostile));
    EXPECT_EQ(m->ticket().gzyy, hostile);

    // The button passes the category condition; the picker's choice is taken.
    pk.choices = {pickOf(1, QStringLiteral("不通电"))};
    ASSERT_TRUE(m->button(QStringLiteral("edt_BXGZ")));
    EXPECT_EQ(pk.filters.back().dictKind, 12);
    EXPECT_FALSE(pk.filters.back().extra.isEmpty());
    EXPECT_EQ(m->ticket().BXGZ, QStringLiteral("不通电"));
    // Without a category there is no condition; kinds without one never get it.
    m->setText(QStringLiteral("spdl"), QString());
    pk.choices = {std::nullopt, std::nullopt};
    EXPECT_FALSE(m->button(QStringLiteral("edt_wxcs")));
    EXPECT_TRUE(pk.filters.back().extra.isEmpty());
    m->setText(QStringLiteral("spdl"), QStringLiteral("空调"));
    EXPECT_FALSE(m->button(QStringLiteral("edt_xxly")));
    EXPECT_TRUE(pk.filters.back().extra.isEmpty());
    EXPECT_EQ(m->ticket().BXGZ, QStringLiteral("不通电"));

    // Repair items: the same item twice appends twice and adds its price twice.
    pk.choices = {pickOf(4, QStringLiteral("换压缩机"), "350", QStringLiteral("材料费")),
                  pickOf(4, QStringLiteral("换压缩机"), "350", QStringLiteral("材料费"))};
    ASSERT_TRUE(m->button(QStringLiteral("edt_wxxm")));
    EXPECT_EQ(m->ticket().money.clf, D("350"));
    ASSERT_TRUE(m->button(QStringLiteral("edt_wxxm")));
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("换压缩机,换压缩机"));
    EXPECT_EQ(m->ticket().money.clf, D("700"));
    EXPECT_EQ(m->ticket().money.sfhj, D("700"));
    // Typed: replaces the text and sets the price; an unknown item keeps the text and sets the repair fee to 0.
    ASSERT_TRUE(m->typed(QStringLiteral("edt_wxxm"), QStringLiteral("清洗")));
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("清洗"));
    EXPECT_EQ(m->ticket().money.wxf, D("60"));
    ASSERT_TRUE(m->typed(QStringLiteral("edt_wxxm"), QStringLiteral("自定义项目")));
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("自定义项目"));
    EXPECT_EQ(m->ticket().money.wxf, D("0"));

    // Materials append the goods' names.
    pk.choices = {pickOf(1, QStringLiteral("铜管")), pickOf(2, QStringLiteral("冷媒"))};
    m->button(QStringLiteral("edt_sycl"));
    m->button(QStringLiteral("edt_sycl"));
    EXPECT_EQ(m->ticket().sycl, QStringLiteral("铜管,冷媒"));

    // View mode: nothing opens.
    m->cancel();
    const int asked = int(pk.picked.size());
    EXPECT_FALSE(m->button(QStringLiteral("edt_BXGZ")));
    EXPECT_FALSE(m->typed(QStringLiteral("edt_BXGZ"), QStringLiteral("不")));
    EXPECT_EQ(pk.picked.size(), asked);
}

// A repair item goes into its box whole and its price into its fee, or
// neither does: the box holds 300 characters, and the fees may refuse the price.
TEST_P(TicketModelTest, ARepairItemGoesInWholeWithItsPriceOrNotAtAll) {
    auto m = adding();
    const QString wxxm = QStringLiteral("wxxm");

    // The box holds `filled` characters; the item follows a comma.
    struct Case {
        int filled;
        const char16_t* item;
        bool fits;
    };
    const Case cases[] = {
        {296, u"清洗", true},    // 299
        {297, u"清洗", true},    // exactly 300
        {298, u"清洗", false},   // one over: the name would lose its last character
        {299, u"清洗", false},   // only the comma fits: the name would be cut to nothing
        {300, u"清洗", false},   // already full
        {298, u"😀", false},     // the name's one character is two code units: half would fit
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf16(c.item);
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.filled).arg(item).toStdString());
        m->setText(wxxm, QString(c.filled, QLatin1Char('x')));
        ASSERT_TRUE(m->setFee(Fee::wxf, D("100")));
        const QString before = m->ticket().wxxm;
        const service::TicketMoney money = m->ticket().money;
        p.clear();
        pk.choices = {pickOf(9, item, "60", QStringLiteral("维修费"))};
        EXPECT_EQ(m->button(QStringLiteral("edt_wxxm")), c.fits);
        if (c.fits) {
            EXPECT_EQ(m->ticket().wxxm, before + QLatin1Char(',') + item);
            EXPECT_EQ(m->ticket().money.wxf, D("160"));
            EXPECT_EQ(m->ticket().money.sfhj, D("160"));
            EXPECT_TRUE(p.notices.isEmpty()) << p.notices.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(p.notices, QStringList{tt::repairItemsFull(item)});
            EXPECT_EQ(m->ticket().wxxm, before);
            EXPECT_TRUE(m->ticket().money == money) << "wxf " << m->ticket().money.wxf.value_or(Decimal()).toString(2).toStdString();
        }
    }

    // A price the fees refuse keeps the item out of the box as well.
    m->setText(wxxm, QStringLiteral("清洗"));
    ASSERT_TRUE(m->setFee(Fee::wxf, D("99999999999999")));
    p.clear();
    pk.choices = {pickOf(9, QStringLiteral("换管"), "1", QStringLiteral("维修费"))};
    EXPECT_FALSE(m->button(QStringLiteral("edt_wxxm")));
    EXPECT_EQ(p.notices, QStringList{text(Text::ValueOutOfRange)});
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("清洗"));
    EXPECT_EQ(m->ticket().money.wxf, D("99999999999999"));

    ASSERT_TRUE(m->setFee(Fee::wxf, D("100")));
    ASSERT_TRUE(m->setFee(Fee::wxtcbl, D("10")));
    m->appendStaff();  // a row without an employee: a new commission cannot be shared
    p.clear();
    pk.choices = {pickOf(9, QStringLiteral("换管"), "60", QStringLiteral("维修费"))};
    EXPECT_FALSE(m->button(QStringLiteral("edt_wxxm")));
    EXPECT_EQ(p.notices, QStringList{tt::noStaffName()});
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("清洗"));
    EXPECT_EQ(m->ticket().money.wxf, D("100"));
    // Typed in its place, the same: the text and the price are refused together.
    EXPECT_FALSE(m->typed(QStringLiteral("edt_wxxm"), QStringLiteral("自定义项目")));
    EXPECT_EQ(p.last(), tt::noStaffName());
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("清洗"));
    EXPECT_EQ(m->ticket().money.wxf, D("100"));
    p.answers = {true};
    ASSERT_TRUE(m->deleteStaff(0));

    // Typed text longer than the box is refused whole, not cut; its price (0) is not set.
    p.clear();
    EXPECT_FALSE(m->typed(QStringLiteral("edt_wxxm"), QString(301, QLatin1Char('y'))));
    EXPECT_EQ(p.notices, QStringList{tt::repairItemTooLong(300)});
    EXPECT_EQ(m->ticket().wxxm, QStringLiteral("清洗"));
    EXPECT_EQ(m->ticket().money.wxf, D("100"));
}

TEST_P(TicketModelTest, CustomerAndTelephoneFillFromHistoryOrPartner) {
    const qint64 mall = partner(QStringLiteral("华南商场"), QStringLiteral("卖场"), QStringLiteral("陈经理"), QStringLiteral("13900001111"),
                                QString(), QStringLiteral("广州天河路1号"));
    partner(QStringLiteral("东区客户"), QStringLiteral("客户"), QStringLiteral("刘先生"), QString(), QStringLiteral("020-5555"),
            QStringLiteral("东区"));
    // No earlier ticket: the partner record fills name, contact, telephone (no stray blank) and address.
    auto m = adding();
    pk.choices = {pickOf(mall, QStringLiteral("华南商场"))};
    ASSERT_TRUE(m->button(QStringLiteral("edt_CusName")));
    EXPECT_EQ(pk.filters.back().types, service::customerTypes());
    EXPECT_EQ(m->ticket().Mobile, QStringLiteral("陈经理"));
    EXPECT_EQ(m->ticket().Phone, QStringLiteral("13900001111"));
    EXPECT_EQ(m->ticket().Address, QStringLiteral("广州天河路1号"));
    EXPECT_TRUE(pk.history.isEmpty());
    m->setBuyDate(QDate(2023, 3, 1));
    m->setText(QStringLiteral("spxh"), QStringLiteral("KFR-35"));
    m->setAmount(QStringLiteral("BuyPrice"), D("2999"));
    ASSERT_TRUE(m->save());

    // A telephone in no ticket fills from the first partner that contains it.
    ASSERT_TRUE(m->add());
    ASSERT_TRUE(m->typed(QStringLiteral("edt_Phone"), QStringLiteral(" 5555 ")));
    EXPECT_EQ(m->ticket().CusName, QStringLiteral("东区客户"));
    EXPECT_EQ(m->ticket().Phone, QStringLiteral("020-5555"));
    EXPECT_TRUE(pk.history.isEmpty());

    // Earlier tickets: the history picker; cancelling keeps the name and fills nothing.
    ASSERT_TRUE(m->add());
    pk.choices = {pickOf(mall, QStringLiteral("华南商场"))};
    pk.historyChoices = {std::nullopt};
    ASSERT_TRUE(m->button(QStringLiteral("edt_CusName")));
    EXPECT_EQ(pk.history.last(), QStringLiteral("CusName=华南商场"));
    EXPECT_EQ(m->ticket().CusName, QStringLiteral("华南商场"));
    EXPECT_TRUE(m->ticket().Address.isEmpty());
    // Choosing the earlier ticket copies customer and appliance.
    const qint64 earlier = svc().browse(BillStep::First, 0, nullptr).value();
    m->setAmount(QStringLiteral("BuyPrice"), D("1"));
    pk.historyChoices = {earlier};
    ASSERT_TRUE(m->typed(QStringLiteral("edt_Phone"), QStringLiteral("0000111")));
    EXPECT_EQ(pk.history.last(), QStringLiteral("Phone=0000111"));
    EXPECT_EQ(m->ticket().CusName, QStringLiteral("华南商场"));
    EXPECT_EQ(m->ticket().spxh, QStringLiteral("KFR-35"));
    EXPECT_EQ(m->ticket().BuyDate, QDate(2023, 3, 1));
    EXPECT_EQ(m->ticket().BuyPrice, D("2999"));

    // The history picker's rows: newest intake first, with the state.
    const RowSet rows = service::historyRows(dm(), QStringLiteral("CusName"), QStringLiteral("华南商场"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().text(QStringLiteral("Status")), tt::accepted());
}

LNJXC_DB_SUITE(TicketModelTest);

}  // namespace
}  // namespace lnjxc::test
