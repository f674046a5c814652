#pragma once
#include "app/Decimal.h"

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
    static QString dateTime(const QVariant& value, const QString& format);
};

}  // namespace lnjxc
