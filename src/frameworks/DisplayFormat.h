#pragma once
#include "data/Decimal.h"

#include <QString>
#include <QVariant>

namespace lnjxc {

// Display formats of grid columns and footers.
// Numbers: "0.00" (two places), "0.##" (up to two places), "#.####" (up to
// four places, empty for zero), "0" (whole), ",0.00" (thousands separated);
// literal text before or after the pattern is kept ("合计：0").
// Dates: a QDateTime pattern ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss").
class DisplayFormat {
public:
    static QString number(const Decimal& value, const QString& format);
    // The same, but never hiding a decimal the value holds (editors and entry
    // grids, where "0.00" must not show 1.2345 as 1.23): such a value is shown
    // in full.
    static QString numberExact(const Decimal& value, const QString& format);
    static QString dateTime(const QVariant& value, const QString& format);
};

}  // namespace lnjxc
