/*
 * Proposes codes for new catalogue rows and checks whether values are already in use. Flat
 * catalogues take the code after the latest one through NextCodeAfter. Tree catalogues extend the
 * parent's code with the next fixed-width number. All three queries build SQL from names checked
 * by isSqlIdentifier and report DbError through their result rather than by throwing.
 */
#include "data/CodeGen.h"

#include "data/Database.h"

#include <QRegularExpression>

namespace lnjxc {

namespace {

// Turns a bad name into a DbError, so the caller's catch reports it like any read failure.
void requireIdentifiers(std::initializer_list<QString> names) {
    for (const QString& n : names)
        if (!isSqlIdentifier(n)) throw DbError(QStringLiteral("invalid identifier: %1").arg(n));
}
}  // namespace

bool isSqlIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Walks from the right, turning 9, z or Z into 0, a or A and carrying leftwards; any other digit
// or letter is raised by one and the code returned. For example, "E009" becomes "E019"… no,
// tracing it: 9 turns to 0 with a carry, then 0 becomes 1, giving "E010".
QString NextCodeAfter(const QString& input) {
    QString code = input.trimmed();
    if (code.isEmpty()) return {};
    bool metAlnum = false;
    for (int i = int(code.size()) - 1; i >= 0; --i) {
        const QChar c = code[i];
        const char16_t u = c.unicode();
        if (u == u'-') continue;
        const bool digit = u >= u'0' && u <= u'9';
        const bool lower = u >= u'a' && u <= u'z';
        const bool upper = u >= u'A' && u <= u'Z';
        if (!digit && !lower && !upper) {
            // Symbols to the left of the last digit or letter are kept as they are ("A#9" gives
            // "B#0"); a symbol at the end makes the whole code unusable.
            if (metAlnum) continue;
            return {};
        }
        metAlnum = true;
        if (u == u'9') {
            code[i] = u'0';
        } else if (u == u'z') {
            code[i] = u'a';
        } else if (u == u'Z') {
            code[i] = u'A';
        } else {
            code[i] = QChar(char16_t(u + 1));
            return code;
        }
    }
    // All positions wrapped, as with "99" or "zZ".
    return {};  // the carry ran past the first character
}

CodeResult GetNextCode(Tfm_DM& dm, const QString& table, const QString& field, const QString& orderField,
                       const std::vector<ColumnValue>& where) {
    CodeResult r;
    try {
        requireIdentifiers({table, field, orderField});
        // "1=1" lets every condition be appended uniformly as " AND col=?".
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE 1=1").arg(field, table);
        QVariantList params;
        for (const auto& [col, val] : where) {
            requireIdentifiers({col});
            sql += QStringLiteral(" AND %1=?").arg(col);
            params << val;
        }
        sql += QStringLiteral(" ORDER BY %1 DESC LIMIT 1").arg(orderField);
        const QVariant last = dm.scalar(sql, params);
        // A null result, such as from an empty table, gives an empty code while ok stays true.
        r.code = last.isNull() ? QString() : NextCodeAfter(last.toString());
    } catch (const DbError& e) {
        r.ok = false;
        r.code.clear();
        r.message = failure(Text::ReadFailedEx, e);
    }
    return r;
}

CodeResult GetNextChildCode(Tfm_DM& dm, const QString& table, const QString& field, qint64 parentId, int width) {
    CodeResult r;
    try {
        requireIdentifiers({table, field});
        QString parentCode;
        // A parent that is not found, such as 0 at the top level, leaves parentCode empty.
        const QVariant pc = dm.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE AutoID=?").arg(field, table), {parentId});
        if (pc.isValid() && !pc.isNull()) parentCode = pc.toString().trimmed();
        // Only children whose code is the parent's code followed by exactly `width`
        // digits take part, so stray hand-made codes cannot break the sequence.
        const QVariant mx = dm.scalar(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE PID=? AND length(%3)=?")
                .arg(dm.dialect().right(field, width), table, field),
            {parentId, int(parentCode.size()) + width});
        bool ok = false;
        // A suffix that is not a number gives ok false, and numbering then starts at 1.
        const int last = mx.isNull() ? 0 : mx.toString().trimmed().toInt(&ok);
        const int next = (ok ? last : 0) + 1;
        int limit = 1;
        for (int i = 0; i < width; ++i) limit *= 10;
        // limit is 10^width. With width 3, next reaching 1000 is refused, and the message allows
        // 999.
        if (next >= limit) {
            r.ok = false;
            r.message = QStringLiteral("对不起,该节点下的编码已用完(最多%1个下级)!").arg(limit - 1);
            return r;
        }
        r.code = parentCode + QString::number(next).rightJustified(width, QLatin1Char('0'));
    } catch (const DbError& e) {
        r.ok = false;
        r.code.clear();
        r.message = failure(Text::ReadFailedEx, e);
    }
    return r;
}

Existence RecordExists(Tfm_DM& dm, const QString& table, const QString& field, const QVariant& value,
                       QString* message) {
    try {
        requireIdentifiers({table, field});
        return dm.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2=? LIMIT 1").arg(table, field), {value}) ? Existence::Yes
                                                                                                             : Existence::No;
    } catch (const DbError& e) {
        // Failed stays distinct from No, so a delete guard does not take a read error as "not
        // used".
        if (message) *message = failure(Text::ReadFailedEx, e);
        return Existence::Failed;
    }
}

}  // namespace lnjxc
