/*
 * Formats values for grid display. number() finds the first run of pattern characters in the
 * format, keeps the text before and after it as literal, and then renders the value by the
 * decimals, grouping and leading zero that the run asks for. numberExact() parses the result back
 * and falls back to the full value when decimals would be hidden. dateTime() turns a QDateTime, a
 * QDate or a date string into text by a QDateTime pattern.
 */
#include "frameworks/DisplayFormat.h"

#include <QDateTime>

namespace lnjxc {

namespace {
QString groupThousands(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Puts a comma before each group of three digits counted from the right. For "1234567", n
        // is 7, so commas go before index 1 and index 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}
}  // namespace

QString DisplayFormat::number(const Decimal& value, const QString& format) {
    if (format.isEmpty()) return value.toShortString();
    // Split into literal prefix, the pattern of 0 # , . and the literal suffix.
    qsizetype start = -1, end = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const bool pat = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
        if (pat) {
            if (start < 0) start = i;
            end = i + 1;
        } else if (start >= 0) {
            // Only the first run of pattern characters counts. Any later 0, #, comma or point
            // belongs to the suffix.
            break;
        }
    }
    // A format with no pattern characters is returned as it stands, whatever the value.
    if (start < 0) return format;
    const QString prefix = format.left(start);
    const QString suffix = format.mid(end);
    const QString pattern = format.mid(start, end - start);
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    // required is the number of '0's in the decimal part, and places is the length of the decimal
    // part, at most kScale. For "0.##", required is 0 and places is 2.
    const int required = int(fracPart.count(QLatin1Char('0')));
    const int places = std::min(int(fracPart.size()), Decimal::kScale);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const bool intZero = intPart.contains(QLatin1Char('0'));

    QString text = value.toString(places);  // "-1234.50"; no "-0.00"
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    QString whole = text, frac;
    if (const qsizetype p = text.indexOf(QLatin1Char('.')); p >= 0) {
        whole = text.left(p);
        frac = text.mid(p + 1);
    }
    while (frac.size() > required && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // Without a '0' in the whole part, a zero whole part is dropped, so 0.5 with "#.##" shows
    // ".5".
    if (whole == QLatin1String("0") && !intZero) whole.clear();
    if (grouping) whole = groupThousands(whole);
    QString body = whole;
    if (!frac.isEmpty()) body += QLatin1Char('.') + frac;
    // A value that leaves nothing to show, such as zero with "#.####", gives an empty string, or
    // only the prefix and suffix when the format has them.
    if (body.isEmpty()) return prefix.isEmpty() && suffix.isEmpty() ? QString() : prefix + suffix;
    if (negative) body.prepend(QLatin1Char('-'));
    return prefix + body + suffix;
}

QString DisplayFormat::numberExact(const Decimal& value, const QString& format) {
    const QString shown = number(value, format);
    bool ok = false;
    const Decimal back = Decimal::fromString(shown, &ok);
    // For example, 1.2345 with "0.00" shows "1.23". That parses back to a different value, so
    // toShortString() is used instead. Text that fromString does not accept is returned as
    // formatted.
    return ok && back != value ? value.toShortString() : shown;
}

QString DisplayFormat::dateTime(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    QDateTime dt;
    // A QDateTime is used as is, and a QDate becomes midnight of that day. Any other value is read
    // as text: first as "yyyy-MM-dd HH:mm:ss", then as ISO, then by its first ten characters as a
    // date.
    if (value.metaType().id() == QMetaType::QDateTime) dt = value.toDateTime();
    else if (value.metaType().id() == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
    else {
        const QString s = value.toString().trimmed();
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
        }
        // Text that no pattern reads is shown trimmed and otherwise unchanged.
        if (!dt.isValid()) return s;
    }
    // An empty format falls back to the date-only pattern.
    return dt.toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
}

}  // namespace lnjxc
