// The fee and commission chain of a ticket: each step, the order of the steps,
// the shares of the staff, and changes that do not take.
#include "service/Ticket.h"
#include "data/Messages.h"

#include <gtest/gtest.h>

namespace lnjxc::service {
namespace {

Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }
// A maps a null pointer to an empty Amount, so nullptr in a table means "emptied" for a step and
// "null" for an expectation.
Amount A(const char* t) { return t ? Amount(D(t)) : std::nullopt; }
// Both sides of each check pass through the same short string form, and an empty amount prints as
// "null" in failure messages.
std::string S(const Amount& a) { return a ? a->toShortString().toStdString() : std::string("null"); }

struct Step {
    Fee fee;
    const char* value;  // nullptr: emptied
};
struct Expect {
    Fee fee;
    const char* value;  // nullptr: null
};
struct ChainCase {
    const char* name;
    std::vector<const char*> coefficients;  // one staff row each, with an employee
    std::vector<Step> steps;
    std::vector<Expect> expect;
    std::vector<const char*> shares;  // expected shares, "null" for none
};

class FeeChainCases : public ::testing::TestWithParam<ChainCase> {};

TEST_P(FeeChainCases, StepsSetTheirFields) {
    const ChainCase& c = GetParam();
    TicketMoney m;
    std::vector<StaffRow> staff;
    qint64 emp = 0;
    // Each row gets a distinct nonzero employee number counting up from 1, and the table's
    // coefficient. Its share, the last member, starts empty.
    for (const char* k : c.coefficients) staff.push_back({0, ++emp, {}, {}, A(k), std::nullopt});
    // The test reads every result back from m and staff, so the chain is expected to write into
    // both.
    FeeChain chain(m, staff);
    // ASSERT stops a case at its first refused step, so no expectation runs on a chain that was
    // only partly applied.
    for (const Step& s : c.steps) ASSERT_EQ(chain.set(s.fee, A(s.value)), FeeChain::Result::Done) << c.name;
    for (const Expect& e : c.expect) EXPECT_EQ(S(m.at(e.fee)), S(A(e.value))) << c.name << " field " << feeColumn(e.fee);
    // Guards the table itself: one expected share per staff row.
    ASSERT_EQ(c.shares.size(), staff.size()) << c.name;
    for (size_t i = 0; i < staff.size(); ++i)
        EXPECT_EQ(S(staff[i].tcje), std::string(c.shares[i])) << c.name << " share " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FeeChainCases,
    ::testing::Values(
        ChainCase{"repair fee with rate 10, then 12.5", {"1"},
                  {{Fee::wxtcbl, "10"}, {Fee::wxf, "200"}, {Fee::wxtcbl, "12.5"}},
                  {{Fee::wxtcje, "25"}, {Fee::tchj, "25"}, {Fee::sfhj, "200"}}, {"25"}},
        ChainCase{"repair fee without a rate sets the rate to 0", {},
                  {{Fee::wxf, "80"}},
                  {{Fee::wxtcbl, "0"}, {Fee::wxtcje, "0"}, {Fee::tchj, "0"}, {Fee::sfhj, "80"}}, {}},
        ChainCase{"material fee and its rate; charges add up, null counts as 0", {},
                  {{Fee::cltcbl, "5"}, {Fee::clf, "33.33"}, {Fee::smf, "20"}, {Fee::qtf, "1.5"}},
                  {{Fee::cltcje, "1.67"}, {Fee::tchj, "1.67"}, {Fee::sfhj, "54.83"}, {Fee::wxf, nullptr}}, {}},
        ChainCase{"a typed charge total stays until a charge changes", {},
                  {{Fee::wxf, "100"}, {Fee::sfhj, "999"}},
                  {{Fee::sfhj, "999"}}, {}},
        ChainCase{"a charge after a typed total recomputes it", {},
                  {{Fee::wxf, "100"}, {Fee::sfhj, "999"}, {Fee::smf, "10"}},
                  {{Fee::sfhj, "110"}}, {}},
        ChainCase{"other commission is entered and joins the total", {"1", "3"},
                  {{Fee::qttcje, "40"}},
                  {{Fee::tchj, "40"}, {Fee::wxtcje, nullptr}}, {"10", "30"}},
        ChainCase{"three equal shares of 100 are 33.33 each", {"1", "1", "1"},
                  {{Fee::tchj, "100"}},
                  {{Fee::tchj, "100"}}, {"33.33", "33.33", "33.33"}},
        ChainCase{"coefficients all 0 leave the shares", {"0", "0"},
                  {{Fee::tchj, "100"}},
                  {{Fee::tchj, "100"}}, {"null", "null"}},
        ChainCase{"rate with four decimals rounds the commission once", {"1"},
                  {{Fee::wxtcbl, "12.3456"}, {Fee::wxf, "100.05"}},
                  {{Fee::wxtcje, "12.35"}, {Fee::wxtcbl, "12.3456"}}, {"12.35"}},
        ChainCase{"half a cent rounds away from zero", {"1", "2"},
                  {{Fee::wxtcbl, "50"}, {Fee::wxf, "0.01"}},
                  {{Fee::wxtcje, "0.01"}}, {"0", "0.01"}}),
    [](const ::testing::TestParamInfo<ChainCase>& i) { return "case" + std::to_string(i.index); });

TEST(FeeChain, RemovingATechnicianSharesTheTotalAmongTheRest) {
    TicketMoney m;
    std::vector<StaffRow> staff{{0, 1, {}, {}, D("1"), {}}, {0, 2, {}, {}, D("1"), {}}, {0, 3, {}, {}, D("2"), {}}};
    FeeChain chain(m, staff);
    // 100 split 1:1:2 gives the third row 50.
    ASSERT_EQ(chain.set(Fee::tchj, D("100")), FeeChain::Result::Done);
    EXPECT_EQ(S(staff[2].tcje), "50");
    staff.erase(staff.begin() + 2);
    // After the row is erased, the same total is shared again over the two rows left, 1:1, so each
    // gets 50.
    ASSERT_EQ(chain.shareCommission(false), FeeChain::Result::Done);
    EXPECT_EQ(S(staff[0].tcje), "50");
    EXPECT_EQ(S(staff[1].tcje), "50");
}

TEST(FeeChain, RefusedChangesDoNotTake) {
    // A staff row without an employee stops the chain at the shares.
    TicketMoney m;
    m.wxtcbl = D("10");
    // The second row has employee 0. Setting a fee is refused when the chain reaches the shares,
    // and none of the chain's fields or shares change.
    std::vector<StaffRow> staff{{0, 1, {}, {}, D("1"), D("7")}, {0, 0, {}, {}, std::nullopt, std::nullopt}};
    FeeChain chain(m, staff);
    EXPECT_EQ(chain.set(Fee::wxf, D("200")), FeeChain::Result::StaffWithoutEmployee);
    EXPECT_FALSE(m.wxf.has_value());
    EXPECT_FALSE(m.wxtcje.has_value());
    EXPECT_EQ(S(staff[0].tcje), "7");

    // A commission beyond the money range refuses the fee.
    TicketMoney big;
    big.wxtcbl = D("9999");
    std::vector<StaffRow> none;
    FeeChain bigChain(big, none);
    // The commission of this fee at rate 9999 lies beyond the money range, so the fee and the
    // charge total stay empty.
    EXPECT_EQ(bigChain.set(Fee::wxf, D("99999999999999")), FeeChain::Result::OutOfRange);
    EXPECT_FALSE(big.wxf.has_value());
    EXPECT_FALSE(big.sfhj.has_value());
}

TEST(FeeChain, ChargeKindsNameTheirFees) {
    EXPECT_EQ(feeOfChargeItem(QStringLiteral("材料费")), Fee::clf);
    // Surrounding spaces are ignored when a charge item is matched.
    EXPECT_EQ(feeOfChargeItem(QStringLiteral(" 其它收费 ")), Fee::qtf);
    EXPECT_EQ(feeOfChargeItem(QStringLiteral("维修费")), Fee::wxf);
    // An empty item falls back to wxf, like "维修费".
    EXPECT_EQ(feeOfChargeItem(QString()), Fee::wxf);
    // A half cent below zero rounds to -0.01 at two places, away from zero, matching the positive
    // case in the table.
    EXPECT_EQ(FeeChain::mulDiv(D("-1"), D("0.005"), D("1"), 2), D("-0.01"));
}

}  // namespace
}  // namespace lnjxc::service
