/*
 * Builds the record query of a declared edit dialog, finds a declared field by column, and turns
 * the code rule and unique column into database questions. proposeCode picks the generator by the
 * rule's kind, checkUnique looks for a row already holding a value, and uniqueRefusal maps its
 * verdict to the declared notice.
 */
#include "frameworks/EditDefinition.h"

#include "data/Database.h"
#include "data/Messages.h"

namespace lnjxc {

// The result has the form SELECT select FROM (what fromClause builds for the table and joins)
// WHERE A.key=?, with the record's key as its one parameter.
QString EditDefinition::selectSql() const {
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + fromClause(table, joins) + QStringLiteral(" WHERE A.") +
           key + QStringLiteral("=?");
}

const EditField* EditDefinition::field(const QString& column) const {
    for (const EditField& f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0 || f.shown().compare(column, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

CodeResult proposeCode(Tfm_DM& dm, const EditDefinition& def, const std::vector<ColumnValue>& scope, TRecordId parent) {
    const CodeRule& rule = def.code;
    switch (rule.kind) {
    case CodeRule::Kind::None: return {};
    case CodeRule::Kind::Next: return GetNextCode(dm, def.table, rule.column, rule.orderField, scope);
    case CodeRule::Kind::Child: return GetNextChildCode(dm, def.table, rule.column, parent.value(), rule.width);
    }
    return {};
}

UniqueVerdict checkUnique(Tfm_DM& dm, const EditDefinition& def, const QString& value, bool adding, TRecordId own,
                          QString* failure) {
    const UniqueColumn& u = def.unique;
    // The column name is pasted into the statement text, so an undeclared column or one that is
    // not a plain identifier is not checked and counts as Free.
    if (u.column.isEmpty() || !isSqlIdentifier(u.column)) return UniqueVerdict::Free;
    TRecordId found;
    try {
        found = TRecordId::fromVariant(dm.scalar(QStringLiteral("SELECT ") + def.key + QStringLiteral(" FROM ") + def.table +
                                                     QStringLiteral(" WHERE ") + u.column + QStringLiteral("=?"),
                                                 {value.trimmed()}));
    } catch (const DbError& e) {
        if (failure) *failure = lnjxc::failure(Text::ReadFailed, e);
        return UniqueVerdict::Failed;
    }
    if (found.isNone()) return UniqueVerdict::Free;
    // Adding: any row holding the value refuses it. Editing: only the edited row may hold it; with
    // own 7, a found 7 is Free and a found 9 is Duplicate.
    if (adding) return UniqueVerdict::Exists;
    return found == own ? UniqueVerdict::Free : UniqueVerdict::Duplicate;
}

QString uniqueRefusal(const EditDefinition& def, UniqueVerdict verdict, const QString& failure) {
    switch (verdict) {
    case UniqueVerdict::Free: return {};
    case UniqueVerdict::Exists: return def.unique.exists;
    case UniqueVerdict::Duplicate: return def.unique.duplicate;
    case UniqueVerdict::Failed: return failure;
    }
    return {};
}

}  // namespace lnjxc
