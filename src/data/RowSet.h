#pragma once
// Fetched rows held as typed cells: integers, exact decimals, dates, UTF-8
// text kept once per row set, never a QVariant and a QString per cell. A
// query of two million lines holds a few hundred bytes per row and is freed
// in a few large blocks. Row is a light handle on one row of a row set; the
// QVariant a caller reads is made when it is asked for.
#include "data/Decimal.h"
#include "data/Dialect.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace lnjxc {

// Column names of a row set; lookups ignore letter case (PostgreSQL folds
// unquoted names to lower case, SQLite keeps them as written).
// The row set also knows how its engine hands money over (Dialect::decimalEncoding).
class Columns {
public:
    explicit Columns(QStringList names, DecimalEncoding encoding = DecimalEncoding::Units);
    int indexOf(const QString& name) const;  // -1 when absent
    const QStringList& names() const { return names_; }
    int size() const { return int(names_.size()); }
    DecimalEncoding decimalEncoding() const { return encoding_; }

private:
    QStringList names_;
    QHash<QString, int> exact_;  // names as written: most lookups spell them so, and need no folded copy
    QHash<QString, int> index_;  // names in lower case
    DecimalEncoding encoding_;
};

// How a result is read. Whole: in one round trip (the driver may hold all of
// it while the rows are built). Batched: for results that may be large (lists,
// queries, ledgers): on PostgreSQL a plain query is read through a cursor a
// few thousand rows at a time, so the driver never holds the whole result;
// SQLite reads row by row either way.
enum class Fetch { Whole, Batched };

// What one cell holds, as the engine handed it over.
enum class CellType : quint8 {
    Null,
    Integer,   // 64-bit integer
    Real,      // floating point (SQLite REAL)
    Text,      // UTF-8 text
    Blob,      // bytes
    Decimal,   // a Decimal's value (PostgreSQL NUMERIC, computed money columns, values the program built)
    DateTime,  // a civil date and time (PostgreSQL timestamp)
    Date,      // a civil date (PostgreSQL date)
    Bool,      // PostgreSQL boolean
};

// Whether a meta type is one of Qt's integer types (bool is not).
bool isIntegerType(int metaTypeId);

namespace rowdata {
struct Data;
}

class RowSet;

class Row {
public:
    Row() = default;
    // A row of its own from values (rows built by the program and tests).
    Row(std::shared_ptr<const Columns> cols, const std::vector<QVariant>& values);

    bool has(const QString& column) const;
    int indexOf(const QString& column) const;
    CellType type(int i) const;
    // The cell as the engine's driver would hand it over: qlonglong, double,
    // QString (text; PostgreSQL NUMERIC as its text), QByteArray, QDateTime,
    // QDate, bool; an invalid QVariant for NULL and for an unknown column.
    QVariant value(int i) const;
    QVariant value(const QString& column) const { return value(indexOf(column)); }
    bool isNull(int i) const { return type(i) == CellType::Null; }
    bool isNull(const QString& column) const { return isNull(indexOf(column)); }
    // Trimmed text; NULL gives "". Date-times as "yyyy-MM-dd HH:mm:ss".
    QString text(int i) const;
    QString text(const QString& column) const { return text(indexOf(column)); }
    qint64 id(const QString& column) const;
    int integer(const QString& column) const;
    // Integer value other than 0 (bit columns).
    bool flag(const QString& column) const { return integer(column) != 0; }
    // A money or quantity column (or an expression over them), exact on every
    // engine (as its encoding stores it); NULL gives 0. The only way to read
    // one: value() hands over the stored form.
    Decimal decimal(int i) const;
    Decimal decimal(const QString& column) const { return decimal(indexOf(column)); }
    // Date-time columns come back as text (SQLite) or timestamps (PostgreSQL).
    QDateTime dateTime(const QString& column) const;
    QDateTime dateTimeAt(int i) const;
    std::vector<QVariant> values() const;
    const Columns* columns() const;

private:
    friend class RowSet;
    Row(std::shared_ptr<const rowdata::Data> d, int row) : d_(std::move(d)), row_(row) {}
    std::shared_ptr<const rowdata::Data> d_;
    int row_ = 0;
};

// A fully fetched result. Copies share the cells.
class RowSet {
public:
    RowSet() = default;
    // A row set of rows taken from anywhere (their values are copied).
    RowSet(std::shared_ptr<const Columns> cols, const std::vector<Row>& rows);

    int size() const;
    bool isEmpty() const { return size() == 0; }
    Row at(int i) const { return Row(d_, i); }
    Row first() const { return at(0); }
    QStringList columnNames() const;
    const std::shared_ptr<const Columns>& columns() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Row;
        const_iterator(const RowSet* s, int i) : s_(s), i_(i) {}
        Row operator*() const { return s_->at(i_); }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++i_; return t; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const RowSet* s_;
        int i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Cells without a Row handle (the grid's sums, sorts and searches).
    CellType type(int row, int column) const;
    QVariant value(int row, int column) const;
    Decimal decimal(int row, int column) const;
    QString text(int row, int column) const;  // trimmed, as Row::text
    // The UTF-8 bytes of a text cell (empty for other cells); valid while the row set lives.
    QByteArrayView utf8(int row, int column) const;
    qint64 integer(int row, int column) const;  // Integer and Bool cells; others through value()

    // The same cells, rows in another order or a subset of them (by row number).
    RowSet reordered(const std::vector<int>& rows) const;
    // The row set with one more column computed from each row: a money or
    // quantity value, NULL where `compute` gives none. Shares the other cells.
    RowSet withDecimalColumn(const QString& name, const std::function<std::optional<Decimal>(const Row&)>& compute) const;

    // Bytes held by the cells and texts (what the row set costs in memory).
    size_t memoryBytes() const;

private:
    friend class RowSetBuilder;
    friend class Row;
    explicit RowSet(std::shared_ptr<const rowdata::Data> d) : d_(std::move(d)) {}
    std::shared_ptr<const rowdata::Data> d_;
};

// Builds a row set cell by cell, row by row, column by column (the fetchers
// of the engines and the program's own row sets).
class RowSetBuilder {
public:
    explicit RowSetBuilder(const QStringList& names, DecimalEncoding encoding = DecimalEncoding::Units);
    ~RowSetBuilder();
    RowSetBuilder(const RowSetBuilder&) = delete;
    RowSetBuilder& operator=(const RowSetBuilder&) = delete;

    int columnCount() const;
    // Appends the cell of `column` in the current row (each column once per row).
    void addNull(int column);
    void addInteger(int column, qint64 v);
    void addReal(int column, double v);
    void addText(int column, const char* utf8, qsizetype size);
    // A text kept once for the cells of many rows (the names repeated down a
    // result): keepText stores it and answers its handle, addKeptText puts it
    // in a cell without copying it again.
    quint64 keepText(const char* utf8, qsizetype size);
    void addKeptText(int column, quint64 handle);
    void addBlob(int column, const char* bytes, qsizetype size);
    void addDecimal(int column, Decimal v, int scale);  // scale: places of the value's text (0..4)
    void addDateTime(int column, int y, int mo, int d, int h, int mi, int s, int ms);
    void addDate(int column, int y, int mo, int d);
    void addBool(int column, bool v);
    // A money or quantity value the program computed: read back as a Decimal
    // (as addVariant of a Decimal gives).
    void addMoney(int column, Decimal v);
    // The date and time of a cell of another row set, as Row::dateTime reads
    // it (NULL when it holds none).
    void addDateTimeOf(int column, const RowSet& from, int row, int fromColumn);
    // Any value: the type is taken from the variant (Decimal included).
    void addVariant(int column, const QVariant& v);
    // Closes the current row.
    void endRow();
    RowSet finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace lnjxc
