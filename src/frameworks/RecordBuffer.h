#pragma once
#include "data/Database.h"
#include "data/Vocabulary.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace lnjxc {

// The one row an edit dialog works on (dst_List). It is read with a SELECT whose
// single parameter is the row's key, may carry joined columns (shown, never
// written), and is saved by writing only the columns of the table that were
// changed: an INSERT of the columns given values, or an UPDATE of the changed
// columns by key. Nothing is written while nothing changed. Money and quantity
// columns of the table are held as Decimal and written rounded to their
// column's scale.
class RecordBuffer {
public:
    enum class State { Closed, Browse, Edit, Insert };

    // `selectSql` has one ? for the key, e.g. "select * from tDepartment where autoid=?".
    RecordBuffer(QString table, QString selectSql, QString keyColumn = QStringLiteral("AutoID"));

    // Reads the row; none (or a key that finds nothing) opens the buffer empty.
    // Throws DbError when the read fails (the buffer stays closed).
    void open(Tfm_DM& dm, TRecordId recordId);
    void close();

    State state() const { return state_; }
    bool isOpen() const { return state_ != State::Closed; }
    bool isEmpty() const { return !hasRow_; }
    bool editing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool ro) { readOnly_ = ro; }

    // Puts the loaded row in edit state / starts a new row with every column empty.
    void edit();
    void append();

    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    // Sets a column (edit or insert state only; a read-only buffer refuses). A
    // value equal to the original leaves the column unchanged.
    bool setValue(const QString& column, const QVariant& v);
    bool isModified(const QString& column) const;
    QStringList modifiedColumns() const;
    QStringList columnNames() const { return names_; }
    bool hasColumn(const QString& column) const { return indexOf(column) >= 0; }
    QString key() const { return key_; }

    // Writes the pending row. Insert: the new key is read back; Edit: only the
    // changed columns. Afterwards the buffer is in browse state on the saved
    // row. Throws DbError (RowChangedError when the row to update is gone); on
    // failure the row stays in its edit state.
    void save(Tfm_DM& dm);
    // Drops pending changes.
    void cancel();

    // The statement `save` would run (for tests and the log); empty when nothing is written.
    QString pendingStatement(Tfm_DM& dm) const;

private:
    int indexOf(const QString& column) const;
    const QStringList& tableColumns(Tfm_DM& dm) const;
    static bool same(const QVariant& a, const QVariant& b);
    // What goes to a money or quantity column: a Decimal at the column's scale.
    static QVariant decimalParam(const QVariant& v, int scale);

    QString table_;
    QString select_;
    QString keyColumn_;
    QStringList names_;
    std::vector<QVariant> original_;
    std::vector<QVariant> current_;
    mutable QStringList tableColumns_;
    QHash<QString, int> decimals_;  // the table's money and quantity columns (lower case) and their scale
    QString key_;
    State state_ = State::Closed;
    bool hasRow_ = false;
    bool readOnly_ = false;
};

}  // namespace lnjxc
