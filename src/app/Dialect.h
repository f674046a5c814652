#pragma once
#include <QString>
#include <QVariant>

namespace lnjxc {

enum class Engine { SQLite, PostgreSQL };

// The few places where SQLite and PostgreSQL differ. All other SQL is written
// once and runs on both.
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
    //   {NUM:p,s}       exact decimal
    QString ddl(const QString& source) const;

    // The server's current local time, to the second.
    QString now() const;
    // The last n characters of a text expression.
    QString right(const QString& expr, int n) const;
    // The expression as a floating point number, so that division is not integer division.
    QString real(const QString& expr) const;
    // Row lock for read-modify-write inside a transaction (PostgreSQL); SQLite's
    // IMMEDIATE transaction already holds the write lock.
    QString forUpdate() const { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }
    // Case-insensitive LIKE operator.
    QString like() const { return isPostgres() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }

    // Converts a value for binding (dates as text, Decimal as number, bool as 0/1).
    QVariant bindValue(const QVariant& v) const;

    // Text of a date-time as stored/bound: yyyy-MM-dd HH:mm:ss.
    static QString dateTimeText(const QDateTime& dt);
    static QString dateText(const QDate& d);
    // A LIKE pattern matching text that contains `typed` (its % and _ keep their meaning).
    static QString containsPattern(const QString& typed);

private:
    Engine engine_;
};

}  // namespace lnjxc
