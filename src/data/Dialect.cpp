#include "data/Dialect.h"

#include <algorithm>

#include "data/Messages.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cmath>
#include <sqlite3.h>

namespace lnjxc {

namespace {

// The largest stored value of a NUMERIC(p,s) column that Decimal also holds, in ten-thousandths.
int64_t decimalLimit(int precision, int scale) {
    const int integerDigits = precision - scale;
    if (integerDigits + Decimal::kScale >= 18) return Decimal::kMaxRaw;
    int64_t whole = 1;
    for (int i = 0; i < integerDigits + Decimal::kScale; ++i) whole *= 10;
    int64_t unit = 1;
    for (int i = scale; i < Decimal::kScale; ++i) unit *= 10;
    return whole - unit;
}

// The checks of a decimal column: on SQLite its storage class, range and scale;
// on PostgreSQL the range where NUMERIC(p,s) holds more than Decimal.
QString decimalColumn(bool sqlite, const QString& column, int precision, int scale) {
    const int64_t limit = decimalLimit(precision, scale);
    const QString range = QStringLiteral(" CONSTRAINT %1_%2 CHECK (%2 BETWEEN %3 AND %4)")
                              .arg(Dialect::kDecimalRangeCheck, column)
                              .arg(-limit)
                              .arg(limit);
    if (!sqlite) {
        QString out = QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(scale);
        if (limit == Decimal::kMaxRaw && precision - scale > 14)
            out += QStringLiteral(" CONSTRAINT %1_%2 CHECK (%2 BETWEEN -%3 AND %3)")
                       .arg(Dialect::kDecimalRangeCheck, column, Decimal::max().toString(Decimal::kScale));
        return out;
    }
    QString out = Dialect::sqliteDecimalType(precision, scale) +
                  QStringLiteral(" CONSTRAINT decimal_exact_%1 CHECK (typeof(%1) IN ('integer','null'))").arg(column) + range;
    if (scale < Decimal::kScale) {
        int64_t unit = 1;
        for (int i = scale; i < Decimal::kScale; ++i) unit *= 10;
        out += QStringLiteral(" CONSTRAINT decimal_scale_%1 CHECK (%1 % %2 = 0)").arg(column).arg(unit);
    }
    return out;
}

// SQLite: a value that left the 64-bit integers (and became REAL) fails the
// statement with "integer overflow" instead of going on inexact.
QString integerOrOverflow(const QString& expr) {
    return QStringLiteral("(CASE WHEN typeof(%1) IN ('integer','null') THEN %1 ELSE abs(-9223372036854775807 - 1) END)").arg(expr);
}

// `source` with each match of `re` replaced by what `with` makes of it.
template <class With>
QString replaceEach(const QString& source, const QRegularExpression& re, With with) {
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(source).mid(last, m.capturedStart() - last);
        out += with(m);
        last = m.capturedEnd();
    }
    out += QStringView(source).mid(last);
    return out;
}

// ---------------------------------------------------------------- text without regard to case

using Utf8 = const unsigned char*;

// The next code point of UTF-8 text; a byte that starts no valid sequence
// stands for itself (as U+DC80..U+DCFF, which valid text never holds).
inline char32_t nextCodePoint(Utf8& p, Utf8 end) {
    const unsigned lead = *p++;
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0xDC00 + lead;
    }
    if (end - p < extra) return 0xDC00 + lead;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0xDC00 + lead;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

// The simple lower-case mapping of one code point.
inline char32_t fold(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toLower(c);
}

int foldedCompareUtf8(Utf8 a, Utf8 ea, Utf8 b, Utf8 eb) {
    while (a < ea && b < eb) {
        const char32_t x = fold(nextCodePoint(a, ea)), y = fold(nextCodePoint(b, eb));
        if (x != y) return x < y ? -1 : 1;
    }
    return int(a < ea) - int(b < eb);
}

// SQLite's NOCASE, for every letter. Equal bytes fold alike: the comparison
// folds from the code point where the two texts first differ.
int nocaseCollation(void*, int na, const void* a, int nb, const void* b) {
    const auto pa = static_cast<Utf8>(a), pb = static_cast<Utf8>(b);
    const int n = std::min(na, nb);
    int i = 0;
    while (i < n && pa[i] == pb[i]) ++i;
    if (i == na && i == nb) return 0;
    // Back to the start of the code point (a side that ended is at one).
    auto inside = [&](int at) { return (at < na && (pa[at] & 0xC0) == 0x80) || (at < nb && (pb[at] & 0xC0) == 0x80); };
    while (i > 0 && inside(i)) --i;
    return foldedCompareUtf8(pa + i, pa + na, pb + i, pb + nb);
}

// `text` LIKE `pattern` without regard to case: % any run, _ one character,
// `escape` (0: none) makes the character after it plain.
bool likeMatch(Utf8 p, Utf8 pe, Utf8 t, Utf8 te, char32_t escape) {
    Utf8 starP = nullptr, starT = nullptr;
    while (t < te) {
        if (p < pe) {
            Utf8 pn = p;
            const char32_t pc = nextCodePoint(pn, pe);
            Utf8 tn = t;
            if (escape != 0 && pc == escape) {
                if (pn < pe) {
                    Utf8 after = pn;
                    const char32_t plain = nextCodePoint(after, pe);
                    if (fold(plain) == fold(nextCodePoint(tn, te))) {
                        p = after;
                        t = tn;
                        continue;
                    }
                }
            } else if (pc == '%') {
                p = starP = pn;
                starT = t;
                continue;
            } else if (pc == '_') {
                nextCodePoint(tn, te);
                p = pn;
                t = tn;
                continue;
            } else if (fold(pc) == fold(nextCodePoint(tn, te))) {
                p = pn;
                t = tn;
                continue;
            }
        }
        if (!starP) return false;
        // The last % takes one more character.
        nextCodePoint(starT, te);
        p = starP;
        t = starT;
    }
    while (p < pe) {
        if (nextCodePoint(p, pe) != '%') return false;
    }
    return true;
}

// like(pattern, text) and like(pattern, text, escape): SQLite's LIKE operator.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // NULL
    char32_t escape = 0;
    if (argc == 3) {
        const auto e = sqlite3_value_text(argv[2]);
        const int n = sqlite3_value_bytes(argv[2]);
        Utf8 q = e;
        if (n > 0) escape = nextCodePoint(q, e + n);
        if (n == 0 || q != e + n) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto pattern = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto text = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(pattern, pattern + np, text, text + nt, escape) ? 1 : 0);
}

// The code points of UTF-16 text, one at a time.
inline char32_t nextCodePoint(QStringView s, qsizetype& i) {
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate()) return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

}  // namespace

QString Dialect::orderText(const QString& expr) const {
    if (isSQLite()) return QStringLiteral("%1 COLLATE NOCASE, %1 COLLATE BINARY").arg(expr);
    return QStringLiteral("lower(CAST(%1 AS TEXT)) COLLATE \"C\", CAST(%1 AS TEXT) COLLATE \"C\"").arg(expr);
}

QString Dialect::orderBy(const QString& clause) const {
    static const QRegularExpression re(QStringLiteral(R"(\{text:([^}]+)\})"));
    return replaceEach(clause, re, [this](const QRegularExpressionMatch& m) { return orderText(m.captured(1).trimmed()); });
}

int Dialect::compareFolded(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = fold(nextCodePoint(a, i)), y = fold(nextCodePoint(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    return int(i < a.size()) - int(j < b.size());
}

int Dialect::compareText(QStringView a, QStringView b) {
    if (const int c = compareFolded(a, b)) return c;
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = nextCodePoint(a, i), y = nextCodePoint(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return int(i < a.size()) - int(j < b.size());
}

bool Dialect::prepareConnection(const QSqlDatabase& db, QString* error) const {
    if (!isSQLite()) return true;
    sqlite3* h = nullptr;
    if (db.isValid() && db.driver()) {
        const QVariant v = db.driver()->handle();
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) h = *static_cast<sqlite3* const*>(v.constData());
    }
    if (!h) {
        if (error) *error = QStringLiteral("SQLite connection without its handle");
        return false;
    }
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, &nocaseCollation, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(h, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(h, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    return true;
}

QString Dialect::sqliteDecimalType(int precision, int scale) {
    return QStringLiteral("INTEGER_E4(%1,%2)").arg(precision).arg(scale);
}

QString Dialect::ddl(const QString& source) const {
    static const QRegularExpression re(
        QStringLiteral(R"((\w+\s+)?\{(ID|BIGINT|TEXT:(\d+)|MEMO|DATETIME|BLOB|BIT|NUM:(\d+),(\d+))\})"));
    return replaceEach(source, re, [this](const QRegularExpressionMatch& m) -> QString {
        const QString tag = m.captured(2);
        if (tag == QLatin1String("ID"))
            return m.captured(1) + (isSQLite() ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                               : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        if (tag == QLatin1String("BIGINT")) return m.captured(1) + (isSQLite() ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
        if (tag.startsWith(QLatin1String("TEXT:")))
            return m.captured(1) + (isSQLite() ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(m.captured(3)) : QStringLiteral("CITEXT"));
        if (tag == QLatin1String("MEMO")) return m.captured(1) + (isSQLite() ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("CITEXT"));
        if (tag == QLatin1String("DATETIME")) return m.captured(1) + (isSQLite() ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP(0)"));
        if (tag == QLatin1String("BLOB")) return m.captured(1) + (isSQLite() ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
        if (tag == QLatin1String("BIT")) return m.captured(1) + QStringLiteral("SMALLINT");
        const QString column = m.captured(1).trimmed();
        Q_ASSERT_X(!column.isEmpty(), "Dialect::ddl", "{NUM} follows its column's name");
        return m.captured(1) + decimalColumn(isSQLite(), column, m.captured(4).toInt(), m.captured(5).toInt());
    });
}

QString Dialect::now() const {
    return isSQLite() ? QStringLiteral("datetime('now','localtime')") : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Dialect::right(const QString& expr, int n) const {
    return isSQLite() ? QStringLiteral("substr(%1,-%2)").arg(expr).arg(n)
                      : QStringLiteral("right(%1,%2)").arg(expr).arg(n);
}

QString Dialect::mul(const QString& a, const QString& b) const {
    if (isPostgres()) return QStringLiteral("ROUND((%1) * (%2), 4)").arg(a, b);
    // Ten-thousandths: a = ah·10⁴ + al, b = bh·10⁴ + bl (parts with the sign of
    // their number), so a·b/10⁴ = ah·bh·10⁴ + ah·bl + al·bh + al·bl/10⁴ and only
    // the last term, whose sign is the product's, needs rounding. No partial
    // product leaves 64 bits unless the result itself is far out of range.
    const QString ah = QStringLiteral("((%1) / 10000)").arg(a), al = QStringLiteral("((%1) % 10000)").arg(a);
    const QString bh = QStringLiteral("((%1) / 10000)").arg(b), bl = QStringLiteral("((%1) % 10000)").arg(b);
    const QString low = al + QLatin1Char('*') + bl;
    return integerOrOverflow(QStringLiteral("(%1 * %2 * 10000 + %1 * %4 + %3 * %2 + (%5 + CASE WHEN %5 < 0 THEN -5000 ELSE 5000 END) / 10000)")
                                 .arg(ah, bh, al, bl, low));
}

QString Dialect::div(const QString& a, const QString& b) const {
    if (isPostgres()) {
        const QString n = QStringLiteral("(%1) * 10000").arg(a), d = QStringLiteral("NULLIF((%1), 0)").arg(b);
        return QStringLiteral("((div(%1, %2) + CASE WHEN 2 * abs(mod(%1, %2)) >= abs(%3) THEN sign(%4) * sign(%3) ELSE 0 END) * 0.0001)")
            .arg(n, d, QStringLiteral("(%1)").arg(b), QStringLiteral("(%1)").arg(a));
    }
    // Whole quotient, then the remainder's four places rounded half away from zero.
    // Integer division by 0 gives NULL.
    return integerOrOverflow(QStringLiteral("((%1) / (%2) * 10000 + (CASE WHEN ((%1) < 0) = ((%2) < 0) THEN 1 ELSE -1 END) * "
                                            "((abs((%1) % (%2)) * 10000 + abs(%2) / 2) / abs(%2)))")
                                 .arg(a, b));
}

QVariant Dialect::bindValue(const QVariant& v) const {
    if (!v.isValid() || v.isNull()) return v;
    const int type = v.metaType().id();
    // A null text is NULL on every path to both engines (Qt's drivers agree,
    // the engines' own interfaces and array values would write '').
    if (type == QMetaType::QString && v.toString().isNull()) return {};
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        return isSQLite() ? QVariant(qlonglong(d.raw())) : QVariant(d.toShortString());
    }
    switch (type) {
    case QMetaType::QDateTime: return dateTimeText(v.toDateTime());
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

Decimal Dialect::decode(const QVariant& stored, DecimalEncoding encoding) {
    if (encoding == DecimalEncoding::Units) return Decimal::fromVariant(stored);
    if (!stored.isValid() || stored.isNull()) return {};
    if (stored.metaType() == QMetaType::fromType<Decimal>()) return stored.value<Decimal>();
    switch (stored.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // An expression that left the integers (AVG, or REAL written by hand).
        const double d = stored.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > double(Decimal::kMaxRaw)) throw ValueOutOfRange();
        return Decimal::fromRaw(std::llround(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong raw = stored.toString().trimmed().toLongLong(&ok);
        if (ok) return Decimal::fromRaw(raw);
        Decimal d;
        if (Decimal::parse(stored.toString(), &d, 0) == Decimal::Parse::OutOfRange) throw ValueOutOfRange();
        return Decimal::fromRaw(d.raw() / Decimal::kOne);
    }
    default:
        return Decimal::fromRaw(stored.toLongLong());
    }
}

QString Dialect::dateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString Dialect::dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString Dialect::containsPattern(const QString& typed) { return QLatin1Char('%') + typed + QLatin1Char('%'); }

}  // namespace lnjxc
