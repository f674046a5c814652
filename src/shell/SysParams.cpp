/*
 * Turns one tSysSet row's text into its login value in the session; unparsable values fall back to
 * off or to 1.
 */
#include "shell/SysParams.h"

#include "data/Session.h"

namespace lnjxc::SysParam {

void apply(Session& s, int autoId, const QString& setValue) {
    const QString v = setValue.trimmed();
    bool ok = false;
    if (autoId >= kAutoApproveFirst && autoId <= kAutoApproveLast) {
        const int n = v.toInt(&ok, 10);
        // Trimmed, " 1 " turns approval on; "2" or "yes" leave it off. The flag is indexed by the
        // row number itself.
        s.AutoApproveFlags[size_t(autoId)] = ok && n == 1;
    } else if (autoId == kDefaultQueryMonths) {
        const int n = v.toInt(&ok, 10);
        s.DefaultQueryMonths = ok ? n : 1;
    } else if (autoId >= kGradeRateA && autoId <= kGradeRateC) {
        Decimal d;  // a plain number: no group separators
        // Any comma falls back to 1, so "1,5" gives 1, not 1.5.
        if (v.contains(QLatin1Char(',')) || Decimal::parse(v, &d) != Decimal::Parse::Ok) d = Decimal(1);
        (autoId == kGradeRateA ? s.GradeRateA : autoId == kGradeRateB ? s.GradeRateB : s.GradeRateC) = d;
    }
}

}  // namespace lnjxc::SysParam
