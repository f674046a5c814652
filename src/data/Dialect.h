#pragma once
#include "data/Decimal.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

namespace lnjxc {

enum class Engine { SQLite, PostgreSQL };

// How an engine hands money and quantities over: as their value (PostgreSQL's
// NUMERIC, and values the program builds itself), or as ten-thousandths
// (SQLite's INTEGER storage of Decimal::raw()).
enum class DecimalEncoding { Units, TenThousandths };

// The few places where SQLite and PostgreSQL differ. All other SQL is written
// once and runs on both.
//
// Money and quantities ({NUM:p,s} columns) are exact on both engines:
// NUMERIC(p,s) on PostgreSQL, INTEGER ten-thousandths on SQLite. SQL over them
// stays engine-neutral as long as it keeps to these forms:
//   safe everywhere:  a + b, a - b, -a, SUM(a), MIN/MAX(a), COALESCE(a, 0),
//                     ABS(a), a = ?, a < ?, a > 0, a <> 0 ... with ? bound to a
//                     Decimal, ORDER BY a, GROUP BY a
//   through here:     a × b (mul), a ÷ b (div)
//   never:            a * b, a / b, AVG(a), TOTAL(a), CAST(a AS ...), a compared
//                     with or added to a literal other than 0, money bound as int
//                     or double (SQLite refuses a double; an int is taken as
//                     ten-thousandths there)
// Values are bound as Decimal (bindValue); a column is read with Row::decimal or
// decimal() below, which knows the engine's encoding.
class Dialect {
public:
    explicit Dialect(Engine e = Engine::SQLite) : engine_(e) {}
    Engine engine() const { return engine_; }
    bool isSQLite() const { return engine_ == Engine::SQLite; }
    bool isPostgres() const { return engine_ == Engine::PostgreSQL; }

    // DDL: expands the type markers of the schema source:
    //   {ID}            integer identity primary key
    //   {BIGINT}        64-bit integer
    //   {TEXT:n}        text of at most n characters compared without regard to case
    //   {MEMO}          unbounded text compared without regard to case
    //   {DATETIME}      date and time
    //   {BLOB}          binary data
    //   {BIT}           smallint 0/1
    //   {NUM:p,s}       exact decimal, after its column's name ("je {NUM:18,4}"):
    //                   at most Decimal's range and s places on both engines
    QString ddl(const QString& source) const;
    // The declared type of a {NUM:p,s} column on SQLite: INTEGER affinity, and
    // a name no other column has, so the column's scale can be read back.
    static QString sqliteDecimalType(int precision, int scale);
    // Names of the checks of a decimal column (they end with "_<column>");
    // a violated range check reads as the out-of-range message.
    static constexpr QLatin1String kDecimalRangeCheck{"decimal_range"};

    // The server's current local time, to the second.
    QString now() const;
    // The last n characters of a text expression.
    QString right(const QString& expr, int n) const;
    // Row lock for read-modify-write inside a transaction (PostgreSQL); SQLite's
    // IMMEDIATE transaction already holds the write lock.
    QString forUpdate() const { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }
    // Case-insensitive LIKE operator.
    QString like() const { return isPostgres() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }

    // Codes and names: compared without regard to case for every letter (the
    // simple lower-case mapping of Unicode: A-Z, full-width Ａ-Ｚ, accented and
    // other alphabets alike). On PostgreSQL the {TEXT}/{MEMO} columns are
    // citext; on SQLite they are COLLATE NOCASE, and prepareConnection()
    // replaces the engine's NOCASE (A-Z only) and LIKE with folding ones.
    //
    // The ORDER BY items of a code or name: by its folded text, ties by the
    // exact text, both by code point, so the order is the same on both engines
    // whatever the server's locale. On PostgreSQL each row's key is computed
    // once and compared bytewise (cheaper than ordering citext, which folds
    // and compares through the locale on every comparison).
    QString orderText(const QString& expr) const;
    // An ORDER BY clause with each item written {text:X} expanded by orderText.
    QString orderBy(const QString& clause) const;
    // The same order in C++: < 0, 0 or > 0.
    static int compareText(QStringView a, QStringView b);
    // Without regard to case: the order's first key only (0 when equal so).
    static int compareFolded(QStringView a, QStringView b);
    // Makes a newly opened connection compare text as above (SQLite: the
    // NOCASE collation and LIKE, registered on the connection). False with
    // `error` when the connection refused.
    bool prepareConnection(const QSqlDatabase& db, QString* error) const;

    // The product of two money or quantity expressions, rounded once to four
    // places half away from zero (Decimal's operator*). A result out of range
    // fails the statement with ValueOutOfRange on both engines.
    QString mul(const QString& a, const QString& b) const;
    // The quotient, rounded the same way; NULL when b is 0. On SQLite the
    // divisor must stay within ±92,233,720,368.5477 (a larger one fails the
    // statement with ValueOutOfRange).
    QString div(const QString& a, const QString& b) const;

    // Converts a value for binding (dates as text, Decimal exact, bool as 0/1,
    // a null text as NULL).
    QVariant bindValue(const QVariant& v) const;
    // How this engine hands money over, and a value read from it.
    DecimalEncoding decimalEncoding() const {
        return isSQLite() ? DecimalEncoding::TenThousandths : DecimalEncoding::Units;
    }
    Decimal decimal(const QVariant& stored) const { return decode(stored, decimalEncoding()); }
    static Decimal decode(const QVariant& stored, DecimalEncoding encoding);

    // Text of a date-time as stored/bound: yyyy-MM-dd HH:mm:ss.
    static QString dateTimeText(const QDateTime& dt);
    static QString dateText(const QDate& d);
    // A LIKE pattern matching text that contains `typed` (its % and _ keep their meaning).
    static QString containsPattern(const QString& typed);

private:
    Engine engine_;
};

}  // namespace lnjxc
