#pragma once
#include <QString>

namespace lnjxc {

struct Session;

// Row numbers of tSysSet and what the login makes of their values.
namespace SysParam {
constexpr int kAutoApproveFirst = 1;
constexpr int kAutoApproveLast = 14;
constexpr int kDefaultQueryMonths = 15;
constexpr int kGradeRateA = 16;
constexpr int kGradeRateB = 17;
constexpr int kGradeRateC = 18;

// Sets the login value of one tSysSet row; rows with other numbers are ignored.
// Automatic approval: the value read as a whole number is 1. Query months: a
// whole number, 1 when the text is none. Grade rates: a decimal number rounded
// to four places, 1 when the text is none or out of range.
void apply(Session& s, int autoId, const QString& setValue);
}  // namespace SysParam

}  // namespace lnjxc
