// Money and quantities stored exactly on the embedded engine. Databases made
// before kept them as REAL (binary fractions) in NUMERIC(p,s) columns; this step
// rebuilds every such table with the columns of Dialect::ddl (INTEGER
// ten-thousandths with their checks), rounding each old value once to four
// places from the shortest decimal that reads back as it. New databases are
// created exact and pass through untouched; PostgreSQL always was exact.

#include "data/CodeGen.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Schema.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace lnjxc {

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

const QRegularExpression& oldDecimalType() {
    static const QRegularExpression re(QStringLiteral(R"(^NUMERIC\s*\(\s*(\d+)\s*,\s*(\d+)\s*\)$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

struct Column {
    QString name;
    bool decimal = false;  // an old NUMERIC(p,s) column
    int scale = 0;
    bool notNull = false;
    bool key = false;      // part of the primary key
};

std::vector<Column> columnsOf(Tfm_DM& dm, const QString& table) {
    std::vector<Column> out;
    for (const Row& r : dm.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
        const auto m = oldDecimalType().match(r.text(QStringLiteral("type")));
        out.push_back({r.text(QStringLiteral("name")), m.hasMatch(), m.hasMatch() ? m.captured(2).toInt() : 0,
                       r.flag(QStringLiteral("notnull")), r.integer(QStringLiteral("pk")) > 0});
    }
    return out;
}

// The old value of a NUMERIC column as a Decimal rounded once to the column's
// scale: a REAL from its shortest decimal, text that reads as a number; other
// text is NULL, or 0 where the column may not be NULL.
QVariant converted(const QVariant& old, const Column& c) {
    const QVariant none = c.notNull ? Decimal().toVariant() : QVariant();
    if (old.isNull()) return none;
    const int type = old.metaType().id();
    if (type == QMetaType::LongLong || type == QMetaType::Int) return Decimal::fromVariant(old).toVariant();
    const QString text = type == QMetaType::Double ? QString::number(old.toDouble(), 'f', QLocale::FloatingPointShortest)
                                                   : old.toString();
    Decimal d;
    switch (Decimal::parse(text, &d, c.scale)) {
    case Decimal::Parse::Ok: return d.toVariant();
    case Decimal::Parse::OutOfRange: throw ValueOutOfRange(QStringLiteral("%1 = %2").arg(c.name, text));
    case Decimal::Parse::Invalid: break;
    }
    return none;
}

void rebuild(Tfm_DM& dm, const QString& table, const QString& createSql) {
    const std::vector<Column> cols = columnsOf(dm, table);
    const QString fresh = table + QStringLiteral("_exact");

    // The same table with the exact columns, under a new name.
    static const QRegularExpression numeric(QStringLiteral(R"((\w+)\s+NUMERIC\s*\(\s*(\d+)\s*,\s*(\d+)\s*\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+("?)\w+\1)"), QRegularExpression::CaseInsensitiveOption);
    QString sql = createSql;
    sql.replace(numeric, QStringLiteral("\\1 {NUM:\\2,\\3}"));
    sql.replace(head, QStringLiteral("CREATE TABLE ") + quoted(fresh));
    dm.exec(dm.dialect().ddl(sql));

    // Indexes, triggers and the identity counter go with the old table.
    const RowSet dependents = dm.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                                                     "AND sql IS NOT NULL ORDER BY type"),
                                      {table});
    const QVariant sequence = dm.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});

    // Rows whose values are whole numbers in range convert in SQL; the others
    // (REAL, text) get 0 there and their value from the program.
    QStringList names, select, odd, reread;
    for (const Column& c : cols) {
        const QString q = quoted(c.name);
        names << q;
        if (!c.decimal) {
            select << q;
            continue;
        }
        const QString whole = QStringLiteral("(typeof(%1) = 'integer' AND abs(%1) <= 99999999999999)").arg(q);
        select << QStringLiteral("CASE WHEN %1 THEN %2 * 10000 WHEN %2 IS NULL THEN NULL ELSE 0 END").arg(whole, q);
        odd << QStringLiteral("NOT (%1 OR %2 IS NULL)").arg(whole, q);
        reread << q;
    }
    dm.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(quoted(fresh), names.join(QLatin1Char(',')), select.join(QLatin1Char(',')), quoted(table)));
    if (!odd.isEmpty()) {
        // Rows are found again by their row id, or by their primary key in a
        // table without row ids.
        QStringList keys;
        if (createSql.contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive)) {
            for (const Column& c : cols)
                if (c.key) keys << quoted(c.name);
        } else {
            keys << QStringLiteral("rowid");
        }
        const RowSet rows = dm.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                        .arg(keys.join(QLatin1Char(',')), reread.join(QLatin1Char(',')), quoted(table),
                                             odd.join(QStringLiteral(" OR "))));
        if (!rows.isEmpty()) {
            QStringList sets, where;
            for (const QString& q : reread) sets << q + QStringLiteral(" = ?");
            for (const QString& k : keys) where << k + QStringLiteral(" = ?");
            PreparedStatement fix = dm.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                   .arg(quoted(fresh), sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND "))));
            for (const Row& r : rows) {
                QVariantList values;
                int i = int(keys.size());
                for (const Column& c : cols)
                    if (c.decimal) values << converted(r.value(i++), c);
                for (int k = 0; k < int(keys.size()); ++k) values << r.value(k);
                fix.exec(values);
            }
        }
    }

    dm.exec(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
    dm.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(fresh), quoted(table)));
    for (const Row& r : dependents) dm.exec(r.text(QStringLiteral("sql")));
    if (sequence.isValid() && !sequence.isNull())
        dm.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {sequence.toLongLong(), table});
}

void convertEmbeddedDecimals(Tfm_DM& dm) {
    if (!dm.dialect().isSQLite()) return;
    const RowSet tables = dm.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                                 "ORDER BY name"));
    for (const Row& t : tables) {
        const QString name = t.text(QStringLiteral("name"));
        if (!isSqlIdentifier(name)) continue;
        bool old = false;
        for (const Column& c : columnsOf(dm, name)) old = old || c.decimal;
        if (old) rebuild(dm, name, t.text(QStringLiteral("sql")));
    }
}

}  // namespace

void appendExactDecimalMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("00-001"), QStringLiteral("money and quantities stored exactly on the embedded engine"),
                   &convertEmbeddedDecimals});
}

QHash<QString, int> Schema::decimalColumns(Tfm_DM& dm, const QString& table) {
    QHash<QString, int> out;
    if (dm.dialect().isSQLite()) {
        static const QRegularExpression type(QStringLiteral(R"(^INTEGER_E4\s*\(\s*\d+\s*,\s*(\d+)\s*\)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (const Row& r : dm.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
            const auto m = type.match(r.text(QStringLiteral("type")));
            if (m.hasMatch()) out.insert(r.text(QStringLiteral("name")).toLower(), m.captured(1).toInt());
        }
        return out;
    }
    for (const Row& r : dm.rows(QStringLiteral("SELECT column_name, numeric_scale FROM information_schema.columns WHERE "
                                               "table_schema = current_schema() AND table_name = lower(?) AND data_type = 'numeric'"),
                                {table}))
        out.insert(r.text(QStringLiteral("column_name")).toLower(), r.integer(QStringLiteral("numeric_scale")));
    return out;
}

}  // namespace lnjxc
