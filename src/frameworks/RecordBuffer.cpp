/*
 * Holds one row of a table for a form. open reads the row through the given statement, setValue
 * edits a copy, and save writes only the changed columns that belong to the table, as an INSERT or
 * as an UPDATE by key. The states go Closed, then Browse after open, then Edit after edit or
 * Insert after append, and back to Browse after save or cancel. original_ and current_ run
 * parallel to names_, and comparing them with same() decides what counts as modified.
 */
#include "frameworks/RecordBuffer.h"

#include "data/CodeGen.h"
#include "data/Messages.h"
#include "data/Schema.h"

#include <QLocale>

namespace lnjxc {

RecordBuffer::RecordBuffer(QString table, QString selectSql, QString keyColumn)
    : table_(std::move(table)), select_(std::move(selectSql)), keyColumn_(std::move(keyColumn)) {
    Q_ASSERT(isSqlIdentifier(table_) && isSqlIdentifier(keyColumn_));
}

void RecordBuffer::open(Tfm_DM& dm, TRecordId recordId) {
    close();
    // None is bound as NULL: no row, but the columns are known.
    const RowSet rows = dm.rows(select_, {recordId.toVariant()});
    // Maps each decimal column's lowercase name to its scale; save uses the scale when binding
    // that column's value.
    decimals_ = Schema::decimalColumns(dm, table_);
    names_ = rows.columnNames();
    original_.assign(size_t(names_.size()), QVariant());
    if (!rows.isEmpty()) {
        const Row& r = rows.first();
        original_ = r.values();
        for (int i = 0; i < names_.size(); ++i)
            if (decimals_.contains(names_[i].toLower()) && !r.value(i).isNull()) original_[size_t(i)] = r.decimal(i).toVariant();
        hasRow_ = true;
        key_ = r.text(keyColumn_);
    }
    current_ = original_;
    state_ = State::Browse;
}

void RecordBuffer::close() {
    names_.clear();
    original_.clear();
    current_.clear();
    key_.clear();
    hasRow_ = false;
    state_ = State::Closed;
}

int RecordBuffer::indexOf(const QString& column) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void RecordBuffer::edit() {
    // Anything else, such as a closed buffer or no row, leaves the state unchanged.
    if (state_ == State::Browse && hasRow_ && !readOnly_) state_ = State::Edit;
}

void RecordBuffer::append() {
    if (state_ == State::Closed || readOnly_) return;
    // Any pending edit is dropped: the row starts as all NULL, with no key until save.
    original_.assign(size_t(names_.size()), QVariant());
    current_ = original_;
    key_.clear();
    hasRow_ = true;
    state_ = State::Insert;
}

QVariant RecordBuffer::value(const QString& column) const {
    const int i = indexOf(column);
    return i < 0 ? QVariant() : current_[size_t(i)];
}

QString RecordBuffer::text(const QString& column) const {
    const QVariant v = value(column);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toShortString();
    return v.toString().trimmed();
}

QVariant RecordBuffer::decimalParam(const QVariant& v, int scale) {
    if (!v.isValid() || v.isNull()) return v;
    const int type = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().rounded(scale).toVariant();
    if (type == QMetaType::Int || type == QMetaType::LongLong) return Decimal::fromVariant(v).toVariant();
    // A double is written in its shortest form, so 0.1 parses as 0.1 and not as its binary
    // expansion. Other values go as trimmed text, and empty text becomes NULL.
    const QString text = type == QMetaType::Double ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                                                   : v.toString().trimmed();
    if (text.isEmpty()) return QVariant();
    Decimal d;
    // Parsed at the column's scale. A value too large throws ValueOutOfRange, and unreadable text
    // throws a DbError naming it.
    switch (Decimal::parse(text, &d, scale)) {
    case Decimal::Parse::Ok: return d.toVariant();
    case Decimal::Parse::OutOfRange: throw ValueOutOfRange();
    case Decimal::Parse::Invalid: break;
    }
    throw DbError(QStringLiteral("对不起,\"%1\"不是有效的数值!").arg(text));
}

bool RecordBuffer::same(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    if (a.metaType() == b.metaType()) return a == b;
    // Values of different types are compared as text, so the int 5 and the string "5" count as the
    // same and mark nothing modified.
    return a.toString() == b.toString();
}

bool RecordBuffer::setValue(const QString& column, const QVariant& v) {
    if (!editing() || readOnly_) return false;
    const int i = indexOf(column);
    if (i < 0) return false;
    // Stored as given; the conversion to the column's decimal form waits for save.
    current_[size_t(i)] = v;
    return true;
}

bool RecordBuffer::isModified(const QString& column) const {
    const int i = indexOf(column);
    return i >= 0 && !same(original_[size_t(i)], current_[size_t(i)]);
}

QStringList RecordBuffer::modifiedColumns() const {
    QStringList out;
    for (int i = 0; i < names_.size(); ++i)
        if (!same(original_[size_t(i)], current_[size_t(i)])) out << names_[i];
    return out;
}

const QStringList& RecordBuffer::tableColumns(Tfm_DM& dm) const {
    if (tableColumns_.isEmpty())
        tableColumns_ = dm.rows(QStringLiteral("SELECT * FROM ") + table_ + QStringLiteral(" WHERE 1=0")).columnNames();
    return tableColumns_;
}

QString RecordBuffer::pendingStatement(Tfm_DM& dm) const {
    if (!editing()) return {};
    QStringList cols;
    for (const QString& c : modifiedColumns()) {
        // The key is never written. Statement columns that are not in the table are left out, and
        // the rest take the table's own spelling.
        if (c.compare(keyColumn_, Qt::CaseInsensitive) == 0) continue;
        for (const QString& t : tableColumns(dm))
            if (t.compare(c, Qt::CaseInsensitive) == 0) {
                cols << t;
                break;
            }
    }
    // Empty means there is nothing to write.
    if (cols.isEmpty()) return {};
    if (state_ == State::Insert) {
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QStringList sets;
    for (const QString& c : cols) sets << c + QStringLiteral("=?");
    return QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + keyColumn_ + QStringLiteral("=?");
}

void RecordBuffer::save(Tfm_DM& dm) {
    if (!editing()) return;
    const QString sql = pendingStatement(dm);
    QVariantList params;
    const QStringList& table = tableColumns(dm);
    // Must walk the same columns in the same order as pendingStatement, so that each value meets
    // its placeholder.
    for (const QString& c : modifiedColumns()) {
        if (c.compare(keyColumn_, Qt::CaseInsensitive) == 0) continue;
        for (const QString& t : table)
            if (t.compare(c, Qt::CaseInsensitive) == 0) {
                const auto scale = decimals_.constFind(t.toLower());
                params << (scale == decimals_.constEnd() ? value(c) : decimalParam(value(c), *scale));
                break;
            }
    }
    if (state_ == State::Insert) {
        // A new row with nothing set is still inserted, with the table's defaults.
        if (sql.isEmpty()) {
            key_ = QString::number(dm.insert(QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" DEFAULT VALUES"), {}, keyColumn_));
        } else {
            key_ = QString::number(dm.insert(sql, params, keyColumn_));
        }
        const int k = indexOf(keyColumn_);
        // The new key goes into the row, so value() shows it after save.
        if (k >= 0) current_[size_t(k)] = key_.toLongLong();
    } else if (!sql.isEmpty()) {
        // The key binds the WHERE placeholder, which comes last.
        params << QVariant(key_.toLongLong());
        // The row was deleted by another operator since it was read.
        requireOneRow(dm.exec(sql, params), sql);
    }
    // The saved values become the baseline, so nothing counts as modified afterwards.
    original_ = current_;
    state_ = State::Browse;
}

void RecordBuffer::cancel() {
    if (state_ == State::Insert) {
        // An unsaved new row is discarded entirely; an edit only returns to the values last read
        // or saved.
        original_.assign(size_t(names_.size()), QVariant());
        hasRow_ = false;
    }
    current_ = original_;
    if (state_ != State::Closed) state_ = State::Browse;
}

}  // namespace lnjxc
