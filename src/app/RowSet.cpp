/*
 * Query results are stored column by column: the builder writes each cell as a one-byte type tag
 * and an 8-byte payload into its column's blocks, with texts and blobs copied into one arena and
 * short repeated texts stored once. finish() wraps the columns and the arena in an immutable Data
 * held by a shared pointer; RowSet and Row only read it, converting cells to QVariant, Decimal,
 * text or date on demand. reordered() and withDecimalColumn() build new Data that share the
 * existing columns and arena, adding only an order vector or one column. All cells of a row are
 * added before endRow(), which moves every column on to the next row's place.
 */
#include "app/RowSet.h"

#include <QTime>
#include <bit>
#include <cstring>

namespace lnjxc {

Columns::Columns(QStringList names) : names_(std::move(names)) {
    // Names are looked up in lower case, so lookups ignore case; with duplicate names the first
    // column wins. A name not present gives -1.
    for (int i = 0; i < names_.size(); ++i) {
        const QString key = names_[i].toLower();
        if (!index_.contains(key)) index_.insert(key, i);
    }
}

int Columns::indexOf(const QString& name) const { return index_.value(name.toLower(), -1); }

namespace rowdata {

// Cells live in blocks that grow from 64 to 8192 cells and then stay at that
// size: a one-row result costs little, a large one never copies its cells to
// grow and frees them in a few hundred pieces.
struct Place {
    int block;
    int offset;
};
constexpr int kGrowing = 64 * 255;  // cells in the eight growing blocks (64 .. 8192)
constexpr int kBlock = 8192;

// Block b starts at cell 64 * (2^b - 1). Example: i = 191 gives q = 3, bit_width 2, block 1,
// offset 191 - 64 = 127, the last cell of the 128-cell block; i = 192 gives q = 4, block 2, offset
// 0. From kGrowing (16320) on, every block holds 8192 cells, so i = 16320 is block 8, offset 0.
inline Place locate(int i) {
    if (i < kGrowing) {
        const unsigned q = unsigned(i) / 64u + 1u;  // 1 .. 255
        const int b = int(std::bit_width(q)) - 1;    // 0 .. 7
        return {b, i - 64 * ((1 << b) - 1)};
    }
    const int j = i - kGrowing;
    return {8 + j / kBlock, j % kBlock};
}
inline int capacityOf(int block) { return block < 8 ? 64 << block : kBlock; }

// One column's cells: a type tag and an 8-byte payload per cell (the integer,
// the double's bits, the Decimal's raw value, a packed date, or the place of a
// text in the arena).
struct CellColumn {
    std::vector<std::unique_ptr<quint64[]>> values;
    std::vector<std::unique_ptr<quint8[]>> types;
    int decimalScale = 0;      // places of the text of Decimal cells (PostgreSQL NUMERIC)
    bool decimalText = false;  // Decimal cells read as text, as the driver hands NUMERIC over

    // Appends blocks until index `block` exists. Payloads start uninitialised; tags start at zero,
    // so a cell that is never written reads as Null.
    void grow(int block) {
        while (int(types.size()) <= block) {
            const int cap = capacityOf(int(types.size()));
            values.push_back(std::make_unique_for_overwrite<quint64[]>(size_t(cap)));
            types.push_back(std::make_unique<quint8[]>(size_t(cap)));  // zero: NULL
        }
    }
    size_t bytes() const {
        size_t n = 0;
        // Counts allocated capacity, 8 payload bytes plus 1 tag byte per cell, not only the cells
        // that are in use.
        for (size_t b = 0; b < types.size(); ++b) n += size_t(capacityOf(int(b))) * 9;
        return n;
    }
};

// The texts and bytes of a row set: each entry a 32-bit length and the bytes,
// in chunks that grow to 1 MiB. A cell holds (chunk << 40) | offset.
class TextArena {
public:
    quint64 add(const char* p, qsizetype n) {
        const size_t need = sizeof(quint32) + size_t(n);
        // When the entry does not fit, a new chunk is started and the rest of the old one is left
        // unused. Sizes double from 4096 up to 1 MiB, but a single entry larger than that gets a
        // chunk of its own size. Chunks are never moved or resized, so references already handed
        // out stay valid.
        if (chunks_.empty() || used_ + need > sizes_.back()) {
            size_t size = chunks_.empty() ? 4096 : std::min<size_t>(sizes_.back() * 2, size_t(1) << 20);
            if (size < need) size = need;
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            sizes_.push_back(size);
            used_ = 0;
        }
        char* at = chunks_.back().get() + used_;
        const quint32 len = quint32(n);
        // The length is copied rather than stored through a pointer because the offset need not be
        // aligned. Example: the first 10-byte text goes to chunk 0 at offset 0, returns ref 0 and
        // moves used_ to 14; an empty text takes 4 bytes.
        std::memcpy(at, &len, sizeof len);
        if (n > 0) std::memcpy(at + sizeof len, p, size_t(n));
        const quint64 ref = (quint64(chunks_.size() - 1) << 40) | quint64(used_);
        used_ += need;
        return ref;
    }
    QByteArrayView view(quint64 ref) const {
        // The low 40 bits are the offset within the chunk and the bits above them the chunk index,
        // as add() packed them.
        const char* at = chunks_[size_t(ref >> 40)].get() + (ref & ((quint64(1) << 40) - 1));
        quint32 len;
        std::memcpy(&len, at, sizeof len);
        return QByteArrayView(at + sizeof len, qsizetype(len));
    }
    size_t bytes() const {
        size_t n = 0;
        for (size_t s : sizes_) n += s;
        return n;
    }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<size_t> sizes_;
    size_t used_ = 0;
};

struct Data {
    std::shared_ptr<const Columns> names;
    std::vector<std::shared_ptr<const CellColumn>> columns;
    std::vector<std::shared_ptr<const TextArena>> arenas;  // arenas[0]: the texts of the fetched columns
    int rows = 0;
    std::shared_ptr<const std::vector<int>> order;         // rows in another order; null: as built

    // Rows are addressed by their logical position; with an order vector that position maps to the
    // row as it was built.
    int physical(int r) const { return order ? (*order)[size_t(r)] : r; }
    bool valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && size_t(c) < columns.size(); }
    struct Cell {
        CellType type = CellType::Null;
        quint64 payload = 0;
        const CellColumn* column = nullptr;
    };
    Cell cell(int r, int c) const {
        // An out-of-range row or column, such as a column index of -1 from a failed name lookup,
        // reads as an empty Null cell.
        if (!valid(r, c)) return {};
        const CellColumn& col = *columns[size_t(c)];
        const Place p = locate(physical(r));
        return {CellType(col.types[size_t(p.block)][p.offset]), col.values[size_t(p.block)][p.offset], &col};
    }
    // Text and blob payloads always refer to the first arena.
    QByteArrayView bytes(const Cell& cell) const { return arenas.front()->view(cell.payload); }
};

}  // namespace rowdata

using rowdata::Data;

namespace {

// Packed civil date and time: sortable as a number, no time zone involved.
quint64 packDateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    // Mixed radix: month in base 13 (1 to 12), day in base 32, then hours, minutes, seconds and
    // milliseconds, each below its base, so a larger packed number is always a later date and
    // time. unpackDateTime peels the fields off again in the reverse order.
    return ((((((quint64(y) * 13 + quint64(mo)) * 32 + quint64(d)) * 24 + quint64(h)) * 60 + quint64(mi)) * 60 + quint64(s)) * 1000) +
           quint64(ms);
}
QDateTime unpackDateTime(quint64 v) {
    const int ms = int(v % 1000);
    v /= 1000;
    const int s = int(v % 60);
    v /= 60;
    const int mi = int(v % 60);
    v /= 60;
    const int h = int(v % 24);
    v /= 24;
    const int d = int(v % 32);
    v /= 32;
    const int mo = int(v % 13);
    v /= 13;
    return QDateTime(QDate(int(v), mo, d), QTime(h, mi, s, ms));
}

double bitsToDouble(quint64 v) { return std::bit_cast<double>(v); }

// Decimal cells of a column that received addDecimal come back as text with the column's largest
// scale: raw 12500 at scale 2 is "1.25". Other Decimal cells come back as a Decimal variant.
QVariant valueOf(const Data& d, const Data::Cell& c) {
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::Integer: return QVariant(qlonglong(c.payload));
    case CellType::Real: return QVariant(bitsToDouble(c.payload));
    case CellType::Text: return QVariant(QString::fromUtf8(d.bytes(c)));
    case CellType::Blob: return QVariant(d.bytes(c).toByteArray());
    case CellType::Decimal: {
        const Decimal v = Decimal::fromRaw(qint64(c.payload));
        if (c.column->decimalText) return QVariant(v.toString(c.column->decimalScale));
        return QVariant::fromValue(v);
    }
    case CellType::DateTime: return QVariant(unpackDateTime(c.payload));
    case CellType::Date: return QVariant(unpackDateTime(c.payload).date());
    case CellType::Bool: return QVariant(c.payload != 0);
    }
    return {};
}

// Common types convert directly without a QVariant; text that does not parse as a number gives
// zero.
Decimal decimalOf(const Data& d, const Data::Cell& c) {
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::Decimal: return Decimal::fromRaw(qint64(c.payload));
    case CellType::Integer: return Decimal::fromRaw(qint64(c.payload) * Decimal::kOne);
    case CellType::Bool: return Decimal(c.payload != 0 ? 1 : 0);
    case CellType::Real: return Decimal::fromDouble(bitsToDouble(c.payload));
    case CellType::Text: return Decimal::fromString(QString::fromUtf8(d.bytes(c)));
    default: return Decimal::fromVariant(valueOf(d, c));
    }
}

QString textOf(const Data& d, const Data::Cell& c) {
    switch (c.type) {
    case CellType::Null: return {};
    // Texts are trimmed here; RowSet::utf8 gives the untrimmed bytes.
    case CellType::Text: return QString::fromUtf8(d.bytes(c)).trimmed();
    case CellType::Integer: return QString::number(qlonglong(c.payload));
    case CellType::DateTime: return unpackDateTime(c.payload).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return valueOf(d, c).toString().trimmed();
    }
}

// Texts repeat down a column (the header of every line, the store, the unit):
// a small table of recent texts per column keeps each once.
struct TextCache {
    static constexpr int kSlots = 512;
    // Slot i is empty while hash[i] is 0; ref[i] is left uninitialised and read only after a
    // matching hash, which means the slot was written earlier.
    quint64 hash[kSlots];
    quint64 ref[kSlots];
    quint32 probes = 0;
    quint32 hits = 0;
    bool enabled = true;
    TextCache() { std::memset(hash, 0, sizeof hash); }
};

quint64 fnv1a(const char* p, qsizetype n) {
    quint64 h = 1469598103934665603ull;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 1099511628211ull;
    }
    // Setting the low bit keeps every real hash apart from the 0 that marks an empty slot.
    return h | 1;  // never 0: 0 marks an empty slot
}

}  // namespace

// ---------------------------------------------------------------- builder

struct RowSetBuilder::Impl {
    std::shared_ptr<Columns> names;
    std::vector<std::shared_ptr<rowdata::CellColumn>> columns;
    std::shared_ptr<rowdata::TextArena> arena = std::make_shared<rowdata::TextArena>();
    std::vector<std::unique_ptr<TextCache>> caches;
    int rows = 0;
    // One place for the current row, shared by all columns; endRow moves it on.
    rowdata::Place at{0, 0};

    void put(int column, CellType type, quint64 payload) {
        rowdata::CellColumn& c = *columns[size_t(column)];
        if (int(c.types.size()) <= at.block) c.grow(at.block);
        c.types[size_t(at.block)][at.offset] = quint8(type);
        c.values[size_t(at.block)][at.offset] = payload;
    }
    quint64 text(int column, const char* p, qsizetype n) {
        // Each column gets its cache on first use; texts over 64 bytes go straight to the arena.
        if (n > 64) return arena->add(p, n);  // long texts rarely repeat
        std::unique_ptr<TextCache>& cache = caches[size_t(column)];
        if (!cache) cache = std::make_unique<TextCache>();
        if (!cache->enabled) return arena->add(p, n);
        const quint64 h = fnv1a(p, n);
        // Direct-mapped: each hash has one slot, and a new text overwrites whatever that slot
        // held. The byte comparison guards against two different texts with the same hash.
        const int slot = int(h % TextCache::kSlots);
        ++cache->probes;
        if (cache->hash[slot] == h) {
            const QByteArrayView seen = arena->view(cache->ref[slot]);
            if (seen.size() == n && std::memcmp(seen.data(), p, size_t(n)) == 0) {
                ++cache->hits;
                return cache->ref[slot];
            }
        }
        const quint64 ref = arena->add(p, n);
        cache->hash[slot] = h;
        cache->ref[slot] = ref;
        // A column whose texts do not repeat (numbers, memos) stops looking.
        if (cache->probes == 4096 && cache->hits < 256) cache->enabled = false;
        return ref;
    }
};

RowSetBuilder::RowSetBuilder(const QStringList& names) : d(new Impl) {
    d->names = std::make_shared<Columns>(names);
    for (qsizetype i = 0; i < names.size(); ++i) d->columns.push_back(std::make_shared<rowdata::CellColumn>());
    // One null cache pointer per column, filled in only when that column first stores a short
    // text.
    d->caches.resize(size_t(names.size()));
}
RowSetBuilder::~RowSetBuilder() = default;

int RowSetBuilder::columnCount() const { return int(d->columns.size()); }
void RowSetBuilder::addNull(int column) { d->put(column, CellType::Null, 0); }
void RowSetBuilder::addInteger(int column, qint64 v) { d->put(column, CellType::Integer, quint64(v)); }
void RowSetBuilder::addReal(int column, double v) { d->put(column, CellType::Real, std::bit_cast<quint64>(v)); }
void RowSetBuilder::addText(int column, const char* utf8, qsizetype size) {
    d->put(column, CellType::Text, d->text(column, utf8, size));
}
// Blobs skip the text cache and always get their own arena entry.
void RowSetBuilder::addBlob(int column, const char* bytes, qsizetype size) { d->put(column, CellType::Blob, d->arena->add(bytes, size)); }
void RowSetBuilder::addDecimal(int column, Decimal v, int scale) {
    rowdata::CellColumn& c = *d->columns[size_t(column)];
    // Marks the whole column, so every Decimal cell in it, including ones added through
    // addVariant, reads back as text. The scale only grows and is capped at four.
    c.decimalText = true;
    if (scale > c.decimalScale) c.decimalScale = std::min(scale, Decimal::kScale);
    d->put(column, CellType::Decimal, quint64(v.raw()));
}
void RowSetBuilder::addDateTime(int column, int y, int mo, int dd, int h, int mi, int s, int ms) {
    d->put(column, CellType::DateTime, packDateTime(y, mo, dd, h, mi, s, ms));
}
void RowSetBuilder::addDate(int column, int y, int mo, int dd) { d->put(column, CellType::Date, packDateTime(y, mo, dd, 0, 0, 0, 0)); }
void RowSetBuilder::addBool(int column, bool v) { d->put(column, CellType::Bool, v ? 1 : 0); }

void RowSetBuilder::addVariant(int column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return addNull(column);
    // A Decimal variant is stored raw and leaves the column's text flag unchanged.
    if (v.metaType() == QMetaType::fromType<Decimal>()) return d->put(column, CellType::Decimal, quint64(v.value<Decimal>().raw()));
    switch (v.metaType().id()) {
    case QMetaType::Bool: return addBool(column, v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return addInteger(column, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return addReal(column, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return addBlob(column, b.constData(), b.size());
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // An invalid date or date-time is stored as Null rather than packed.
        if (!dt.isValid()) return addNull(column);
        const QDate day = dt.date();
        const QTime t = dt.time();
        return addDateTime(column, day.year(), day.month(), day.day(), t.hour(), t.minute(), t.second(), t.msec());
    }
    case QMetaType::QDate: {
        const QDate day = v.toDate();
        if (!day.isValid()) return addNull(column);
        return addDate(column, day.year(), day.month(), day.day());
    }
    // Every other type, QString included, is stored as its UTF-8 text.
    default: {
        const QByteArray u = v.toString().toUtf8();
        return addText(column, u.constData(), u.size());
    }
    }
}

void RowSetBuilder::endRow() {
    ++d->rows;
    // Moves to the first cell of the next row; a column that was not written in the finished row
    // keeps a zero tag there and reads as Null.
    d->at = rowdata::locate(d->rows);
}

RowSet RowSetBuilder::finish() {
    auto data = std::make_shared<Data>();
    data->names = d->names;
    // The columns and the arena are shared with the builder, not copied.
    for (auto& c : d->columns) data->columns.push_back(c);
    data->arenas.push_back(d->arena);
    data->rows = d->rows;
    return RowSet(std::shared_ptr<const Data>(std::move(data)));
}

// ---------------------------------------------------------------- row

Row::Row(std::shared_ptr<const Columns> cols, const std::vector<QVariant>& values) {
    // A one-row set is built from the values and its Data copied, which copies only the shared
    // pointers. The caller's Columns object then replaces the builder's, so RowSet's constructor
    // can recognise rows of the same columns by pointer. Missing values become Null.
    RowSetBuilder b(cols ? cols->names() : QStringList());
    for (int i = 0; i < b.columnCount(); ++i) b.addVariant(i, size_t(i) < values.size() ? values[size_t(i)] : QVariant());
    b.endRow();
    RowSet one = b.finish();
    auto data = std::make_shared<Data>(*one.d_);
    if (cols) data->names = std::move(cols);
    d_ = std::move(data);
    row_ = 0;
}

const Columns* Row::columns() const { return d_ ? d_->names.get() : nullptr; }
int Row::indexOf(const QString& column) const { return d_ && d_->names ? d_->names->indexOf(column) : -1; }
bool Row::has(const QString& column) const { return indexOf(column) >= 0; }
CellType Row::type(int i) const { return d_ ? d_->cell(row_, i).type : CellType::Null; }
QVariant Row::value(int i) const { return d_ ? valueOf(*d_, d_->cell(row_, i)) : QVariant(); }
QString Row::text(int i) const { return d_ ? textOf(*d_, d_->cell(row_, i)) : QString(); }
Decimal Row::decimal(int i) const { return d_ ? decimalOf(*d_, d_->cell(row_, i)) : Decimal(); }

qint64 Row::id(const QString& column) const {
    if (!d_) return 0;
    const Data::Cell c = d_->cell(row_, indexOf(column));
    if (c.type == CellType::Integer) return qint64(c.payload);
    // Anything other than an integer cell goes through QVariant::toLongLong, so Null and
    // non-numeric text give 0.
    return valueOf(*d_, c).toLongLong();
}

int Row::integer(const QString& column) const {
    if (!d_) return 0;
    const Data::Cell c = d_->cell(row_, indexOf(column));
    if (c.type == CellType::Null) return 0;
    if (c.type == CellType::Integer || c.type == CellType::Bool) return int(qint64(c.payload));
    const QVariant v = valueOf(*d_, c);
    bool ok = false;
    const int i = v.toInt(&ok);
    if (ok) return i;
    // Text that is not an integer is read as a number and truncated: a Decimal column with text
    // "12.70" gives 12.
    return int(v.toString().trimmed().toDouble());
}

QDateTime Row::dateTime(const QString& column) const {
    if (!d_) return {};
    const Data::Cell c = d_->cell(row_, indexOf(column));
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::DateTime: return unpackDateTime(c.payload);
    case CellType::Date: return unpackDateTime(c.payload).date().startOfDay();
    default: break;
    }
    const QString s = textOf(*d_, c);
    // Formats are tried in this order, and ISO date parsing is the last try; a text no format
    // matches gives an invalid date-time.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    return QDateTime::fromString(s, Qt::ISODate);
}

std::vector<QVariant> Row::values() const {
    std::vector<QVariant> out;
    const int n = d_ ? int(d_->columns.size()) : 0;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) out.push_back(value(i));
    return out;
}

// ---------------------------------------------------------------- row set

RowSet::RowSet(std::shared_ptr<const Columns> cols, const std::vector<Row>& rows) {
    RowSetBuilder b(cols ? cols->names() : QStringList());
    for (const Row& r : rows) {
        for (int i = 0; i < b.columnCount(); ++i) {
            // Cells of the same columns are copied as they are; others by name.
            const int src = r.columns() == cols.get() ? i : r.indexOf(cols->names().at(i));
            // Decimal cells from a text-flagged column go through addDecimal so the copy keeps the
            // text flag and the scale.
            if (r.type(src) == CellType::Decimal && r.d_->cell(r.row_, src).column->decimalText)
                b.addDecimal(i, r.decimal(src), r.d_->cell(r.row_, src).column->decimalScale);
            else
                b.addVariant(i, r.value(src));
        }
        b.endRow();
    }
    RowSet built = b.finish();
    auto data = std::make_shared<Data>(*built.d_);
    if (cols) data->names = std::move(cols);
    d_ = std::move(data);
}

int RowSet::size() const { return d_ ? d_->rows : 0; }

QStringList RowSet::columnNames() const { return d_ && d_->names ? d_->names->names() : QStringList(); }

const std::shared_ptr<const Columns>& RowSet::columns() const {
    static const std::shared_ptr<const Columns> none;
    // A set without data hands out a reference to an empty static pointer, so the reference stays
    // valid after the call.
    return d_ ? d_->names : none;
}

CellType RowSet::type(int row, int column) const { return d_ ? d_->cell(row, column).type : CellType::Null; }
QVariant RowSet::value(int row, int column) const { return d_ ? valueOf(*d_, d_->cell(row, column)) : QVariant(); }
Decimal RowSet::decimal(int row, int column) const { return d_ ? decimalOf(*d_, d_->cell(row, column)) : Decimal(); }
QString RowSet::text(int row, int column) const { return d_ ? textOf(*d_, d_->cell(row, column)) : QString(); }

QByteArrayView RowSet::utf8(int row, int column) const {
    if (!d_) return {};
    const Data::Cell c = d_->cell(row, column);
    // The view points into the arena owned by this set's data, and only Text cells give one.
    return c.type == CellType::Text ? d_->bytes(c) : QByteArrayView();
}

qint64 RowSet::integer(int row, int column) const {
    if (!d_) return 0;
    const Data::Cell c = d_->cell(row, column);
    if (c.type == CellType::Integer || c.type == CellType::Bool) return qint64(c.payload);
    return valueOf(*d_, c).toLongLong();
}

RowSet RowSet::reordered(const std::vector<int>& rows) const {
    if (!d_) return {};
    auto data = std::make_shared<Data>(*d_);
    auto order = std::make_shared<std::vector<int>>();
    order->reserve(rows.size());
    // Positions are logical in this set and are mapped to built rows, so reordering an already
    // reordered set still indexes the columns directly. Positions out of range are dropped, and
    // repeated ones show the same row twice. Example: with order [2, 0, 1], reordered({1, 5})
    // keeps only physical(1) = 0, giving a one-row set.
    for (int r : rows)
        if (r >= 0 && r < d_->rows) order->push_back(d_->physical(r));
    data->rows = int(order->size());
    data->order = std::move(order);
    return RowSet(std::shared_ptr<const Data>(std::move(data)));
}

RowSet RowSet::withDecimalColumn(const QString& name, const std::function<std::optional<Decimal>(const Row&)>& compute) const {
    const std::shared_ptr<const Data> base = d_ ? d_ : RowSetBuilder(QStringList()).finish().d_;
    auto column = std::make_shared<rowdata::CellColumn>();
    // Cells are placed by physical row, so the column lines up with the others
    // whatever order this row set shows them in.
    int physicalRows = 0;
    // The column must reach the highest built row this view refers to, which after a reorder need
    // not be rows - 1.
    for (int r = 0; r < base->rows; ++r) physicalRows = std::max(physicalRows, base->physical(r) + 1);
    // Grow allocates every block up to the last one needed; cells of built rows that this view
    // does not show stay Null.
    if (physicalRows > 0) column->grow(rowdata::locate(physicalRows - 1).block);
    for (int r = 0; r < base->rows; ++r) {
        const std::optional<Decimal> v = compute(Row(base, r));
        const rowdata::Place p = rowdata::locate(base->physical(r));
        // A computation that returns no value leaves a Null cell.
        column->types[size_t(p.block)][p.offset] = quint8(v ? CellType::Decimal : CellType::Null);
        column->values[size_t(p.block)][p.offset] = v ? quint64(v->raw()) : 0;
    }
    auto data = std::make_shared<Data>(*base);
    QStringList names = data->names ? data->names->names() : QStringList();
    names << name;
    // The new name goes at the end; if it repeats an existing name, lookups by name still find the
    // earlier column.
    data->names = std::make_shared<Columns>(names);
    data->columns.push_back(std::move(column));
    return RowSet(std::shared_ptr<const Data>(std::move(data)));
}

size_t RowSet::memoryBytes() const {
    if (!d_) return 0;
    size_t n = sizeof(Data);
    // Shared columns and arenas are counted in full for every set that holds them, and by
    // allocated capacity rather than by use.
    for (const auto& c : d_->columns) n += c->bytes();
    for (const auto& a : d_->arenas) n += a->bytes();
    if (d_->order) n += d_->order->size() * sizeof(int);
    return n;
}

}  // namespace lnjxc
