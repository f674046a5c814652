#include "data/RowSet.h"

#include <QTime>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace lnjxc {

Columns::Columns(QStringList names, DecimalEncoding encoding) : names_(std::move(names)), encoding_(encoding) {
    for (int i = 0; i < names_.size(); ++i) {
        const QString key = names_[i].toLower();
        if (!index_.contains(key)) index_.insert(key, i);
        // The first column of the name in any case, as the folded lookup finds it.
        if (!exact_.contains(names_[i])) exact_.insert(names_[i], index_.value(key));
    }
}

int Columns::indexOf(const QString& name) const {
    const auto hit = exact_.constFind(name);
    if (hit != exact_.cend()) return hit.value();
    return index_.value(name.toLower(), -1);
}

namespace rowdata {

// Memory of row sets, reused: a large result is fetched into pieces that the
// previous one gave back, so a reload neither asks the system for fresh
// pages (expensive to fault in) nor returns them one by one. Pieces of the
// two common sizes are kept up to a limit; anything else goes to the heap.
class Pool {
public:
    static constexpr size_t kCells = 64 * 1024;   // a full block's payloads
    static constexpr size_t kTags = 8 * 1024;     // ... and its type tags
    static constexpr size_t kChunk = 1024 * 1024;  // a full text chunk
    static constexpr size_t kLimit = 96 * 1024 * 1024;

    static Pool& instance() {
        static Pool& p = *new Pool;  // lives to the very end: row sets may outlive static objects
        return p;
    }
    void* take(size_t size) {
        if (std::vector<void*>* list = listOf(size)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!list->empty()) {
                void* p = list->back();
                list->pop_back();
                kept_ -= size;
                return p;
            }
        }
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void give(void* p, size_t size) {
        if (!p) return;
        if (std::vector<void*>* list = listOf(size)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (kept_ + size <= kLimit) {
                list->push_back(p);
                kept_ += size;
                return;
            }
        }
        std::free(p);
    }

private:
    std::vector<void*>* listOf(size_t size) {
        if (size == kCells) return &cells_;
        if (size == kTags) return &tags_;
        if (size == kChunk) return &chunks_;
        return nullptr;
    }
    std::mutex mutex_;
    std::vector<void*> cells_, tags_, chunks_;
    size_t kept_ = 0;
};

// A piece of memory from the pool, given back when destroyed; shrinking it
// keeps the bytes in place.
class Piece {
public:
    Piece() = default;
    explicit Piece(size_t size) : p_(Pool::instance().take(size)), size_(size) {}
    Piece(Piece&& o) noexcept : p_(std::exchange(o.p_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    Piece& operator=(Piece&& o) noexcept {
        if (this != &o) {
            Pool::instance().give(p_, size_);
            p_ = std::exchange(o.p_, nullptr);
            size_ = std::exchange(o.size_, 0);
        }
        return *this;
    }
    ~Piece() { Pool::instance().give(p_, size_); }
    void shrink(size_t size) {
        if (size >= size_ || size == 0) return;
        if (void* q = std::realloc(p_, size)) {
            p_ = q;
            size_ = size;
        }
    }
    template <class T>
    T* as() const { return static_cast<T*>(p_); }
    size_t size() const { return size_; }

private:
    void* p_ = nullptr;
    size_t size_ = 0;
};

// Cells live row by row in blocks that grow from 16 rows to 64 KiB of payloads
// and then stay at that size: a one-row result costs little, a large one never
// copies its cells to grow, writes each row into one place and hands its
// cells back in a few hundred pieces. Each cell is a type tag and an 8-byte
// payload (the integer, the double's bits, the Decimal's raw value, a packed
// date, or the place of a text in the arena).
struct Place {
    int block;
    int offset;  // the row within the block
};

struct CellStore {
    explicit CellStore(int w) : width(std::max(1, w)) {
        maxRows = std::max(16, int(Pool::kTags) / width);
        levels = 0;
        growing = 0;
        while ((16 << levels) < maxRows) growing += 16 << levels++;
        decimalScale.assign(size_t(width), 0);
        decimalText.assign(size_t(width), false);
    }
    int width;
    int maxRows;  // rows of a full block
    int levels;   // the growing blocks before it: 16, 32, ... rows
    int growing;  // rows in the growing blocks
    std::vector<Piece> values;
    std::vector<Piece> types;
    size_t allocated = 0;  // bytes of all blocks
    std::vector<int> decimalScale;  // places of the text of Decimal cells (PostgreSQL NUMERIC), per column
    std::vector<bool> decimalText;  // Decimal cells read as text, as the driver hands NUMERIC over

    Place locate(int row) const {
        if (row < growing) {
            const unsigned q = unsigned(row) / 16u + 1u;
            const int b = int(std::bit_width(q)) - 1;
            return {b, row - 16 * ((1 << b) - 1)};
        }
        const int j = row - growing;
        return {levels + j / maxRows, j % maxRows};
    }
    int capacityOf(int block) const { return block < levels ? 16 << block : maxRows; }
    const quint64* valuesOf(int block) const { return values[size_t(block)].as<quint64>(); }
    const quint8* typesOf(int block) const { return types[size_t(block)].as<quint8>(); }
    quint64* valuesOf(int block) { return values[size_t(block)].as<quint64>(); }
    quint8* typesOf(int block) { return types[size_t(block)].as<quint8>(); }

    void grow(int block) {
        while (int(types.size()) <= block) {
            const size_t cells = size_t(capacityOf(int(types.size()))) * size_t(width);
            // A full block takes pooled pieces of the pool's sizes.
            const bool full = int(types.size()) >= levels;
            values.emplace_back(full ? std::max(cells * sizeof(quint64), Pool::kCells) : cells * sizeof(quint64));
            types.emplace_back(full ? std::max(cells, Pool::kTags) : cells);
            std::memset(types.back().as<quint8>(), 0, cells);  // NULL
            allocated += values.back().size() + types.back().size();
        }
    }
    // Gives back what the last block holds beyond `rows` rows.
    void shrinkTo(int rows) {
        if (rows <= 0 || types.empty()) return;
        const Place last = locate(rows - 1);
        if (size_t(last.block) + 1 != types.size()) return;
        const size_t cells = size_t(last.offset + 1) * size_t(width);
        allocated -= values.back().size() + types.back().size();
        values.back().shrink(cells * sizeof(quint64));
        types.back().shrink(cells);
        allocated += values.back().size() + types.back().size();
    }
    size_t bytes() const { return allocated; }
};

// The texts and bytes of a row set: each entry its length (one byte below
// 255, else 255 and four bytes) and the bytes, in chunks that grow to 1 MiB.
// A cell holds (chunk << 40) | offset.
class TextArena {
public:
    quint64 add(const char* p, qsizetype n) {
        const size_t head = n < 255 ? 1 : 5;
        const size_t need = head + size_t(n);
        if (chunks_.empty() || used_ + need > chunks_.back().size()) {
            size_t size = chunks_.empty() ? 4096 : std::min<size_t>(chunks_.back().size() * 2, Pool::kChunk);
            if (size < need) size = need;
            chunks_.emplace_back(size);
            used_ = 0;
        }
        char* at = chunks_.back().as<char>() + used_;
        if (n < 255) {
            *at = char(quint8(n));
        } else {
            *at = char(0xFF);
            const quint32 len = quint32(n);
            std::memcpy(at + 1, &len, sizeof len);
        }
        if (n > 0) std::memcpy(at + head, p, size_t(n));
        const quint64 ref = (quint64(chunks_.size() - 1) << 40) | quint64(used_);
        used_ += need;
        return ref;
    }
    QByteArrayView view(quint64 ref) const {
        const char* at = chunks_[size_t(ref >> 40)].as<char>() + (ref & ((quint64(1) << 40) - 1));
        const quint8 b = quint8(*at);
        if (b < 0xFF) return QByteArrayView(at + 1, qsizetype(b));
        quint32 len;
        std::memcpy(&len, at + 1, sizeof len);
        return QByteArrayView(at + 5, qsizetype(len));
    }
    // Gives back the unused end of the last chunk (no text is added afterwards).
    void seal() {
        if (!chunks_.empty()) chunks_.back().shrink(used_);
    }
    size_t bytes() const {
        size_t n = 0;
        for (const Piece& c : chunks_) n += c.size();
        return n;
    }

private:
    std::vector<Piece> chunks_;
    size_t used_ = 0;
};

struct Data {
    std::shared_ptr<const Columns> names;
    struct ColumnRef {
        int store;  // which store holds the column
        int index;  // its place in that store's rows
    };
    std::vector<std::shared_ptr<const CellStore>> stores;  // stores[0]: the fetched columns
    std::vector<ColumnRef> columns;
    std::vector<std::shared_ptr<const TextArena>> arenas;  // arenas[0]: the texts of the fetched columns
    int rows = 0;
    std::shared_ptr<const std::vector<int>> order;         // rows in another order; null: as built

    int physical(int r) const { return order ? (*order)[size_t(r)] : r; }
    DecimalEncoding encoding() const { return names ? names->decimalEncoding() : DecimalEncoding::Units; }
    bool valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && size_t(c) < columns.size(); }
    struct Cell {
        CellType type = CellType::Null;
        quint64 payload = 0;
        const CellStore* store = nullptr;
        int index = 0;
    };
    Cell cell(int r, int c) const {
        if (!valid(r, c)) return {};
        const ColumnRef ref = columns[size_t(c)];
        const CellStore& s = *stores[size_t(ref.store)];
        const Place p = s.locate(physical(r));
        const size_t at = size_t(p.offset) * size_t(s.width) + size_t(ref.index);
        return {CellType(s.typesOf(p.block)[at]), s.valuesOf(p.block)[at], &s, ref.index};
    }
    QByteArrayView bytes(const Cell& cell) const { return arenas.front()->view(cell.payload); }
};

}  // namespace rowdata

using rowdata::Data;

namespace {

// Packed civil date and time: sortable as a number, no time zone involved.
quint64 packDateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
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

QVariant valueOf(const Data& d, const Data::Cell& c) {
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::Integer: return QVariant(qlonglong(c.payload));
    case CellType::Real: return QVariant(bitsToDouble(c.payload));
    case CellType::Text: return QVariant(QString::fromUtf8(d.bytes(c)));
    case CellType::Blob: return QVariant(d.bytes(c).toByteArray());
    case CellType::Decimal: {
        const Decimal v = Decimal::fromRaw(qint64(c.payload));
        if (c.store->decimalText[size_t(c.index)]) return QVariant(v.toString(c.store->decimalScale[size_t(c.index)]));
        return QVariant::fromValue(v);
    }
    case CellType::DateTime: return QVariant(unpackDateTime(c.payload));
    case CellType::Date: return QVariant(unpackDateTime(c.payload).date());
    case CellType::Bool: return QVariant(c.payload != 0);
    }
    return {};
}

// A money or quantity cell as its engine stores it: Decimal cells hold the
// value; integers and doubles are ten-thousandths on SQLite (Dialect::decode).
Decimal decimalOf(const Data& d, const Data::Cell& c) {
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::Decimal: return Decimal::fromRaw(qint64(c.payload));
    case CellType::Integer:
        if (d.encoding() == DecimalEncoding::TenThousandths) return Decimal::fromRaw(qint64(c.payload));
        return Decimal::fromVariant(QVariant(qlonglong(c.payload)));
    default: return Dialect::decode(valueOf(d, c), d.encoding());
    }
}

QString textOf(const Data& d, const Data::Cell& c) {
    switch (c.type) {
    case CellType::Null: return {};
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
    quint64 hash[kSlots];
    quint64 ref[kSlots];
    quint32 probes = 0;
    quint32 hits = 0;
    bool enabled = true;
    TextCache() { std::memset(hash, 0, sizeof hash); }
};

// A hash of a short text, eight bytes at a time.
quint64 textHash(const char* p, qsizetype n) {
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    }
    // Every byte reaches the low bits, which pick the slot.
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h | 1;  // never 0: 0 marks an empty slot
}

}  // namespace

bool isIntegerType(int id) {
    switch (id) {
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
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- builder

struct RowSetBuilder::Impl {
    std::shared_ptr<Columns> names;
    std::shared_ptr<rowdata::CellStore> store;
    std::shared_ptr<rowdata::TextArena> arena = std::make_shared<rowdata::TextArena>();
    std::vector<std::unique_ptr<TextCache>> caches;
    // Each column's last text: rows of one document repeat their header's.
    struct Last {
        const char* bytes = nullptr;
        qsizetype size = -1;
        quint64 ref = 0;
    };
    std::vector<Last> lasts;
    int rows = 0;
    quint64* rowValues = nullptr;  // the current row's cells, once it has one
    quint8* rowTypes = nullptr;

    void put(int column, CellType type, quint64 payload) {
        if (!rowValues) {
            const rowdata::Place p = store->locate(rows);
            store->grow(p.block);
            const size_t at = size_t(p.offset) * size_t(store->width);
            rowValues = store->valuesOf(p.block) + at;
            rowTypes = store->typesOf(p.block) + at;
        }
        rowTypes[column] = quint8(type);
        rowValues[column] = payload;
    }
    quint64 text(int column, const char* p, qsizetype n) {
        Last& last = lasts[size_t(column)];
        if (last.size == n && (n == 0 || std::memcmp(last.bytes, p, size_t(n)) == 0)) return last.ref;
        const quint64 ref = lookUp(column, p, n);
        last = {arena->view(ref).data(), n, ref};
        return ref;
    }
    quint64 lookUp(int column, const char* p, qsizetype n) {
        if (n > 64 || rows < 32) return arena->add(p, n);  // long texts rarely repeat; small results need no table
        std::unique_ptr<TextCache>& cache = caches[size_t(column)];
        if (!cache) cache = std::make_unique<TextCache>();
        if (!cache->enabled) return arena->add(p, n);
        const quint64 h = textHash(p, n);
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

RowSetBuilder::RowSetBuilder(const QStringList& names, DecimalEncoding encoding) : d(new Impl) {
    d->names = std::make_shared<Columns>(names, encoding);
    d->store = std::make_shared<rowdata::CellStore>(int(names.size()));
    d->caches.resize(size_t(names.size()));
    d->lasts.resize(size_t(names.size()));
}
RowSetBuilder::~RowSetBuilder() = default;

int RowSetBuilder::columnCount() const { return int(d->names->size()); }
void RowSetBuilder::addNull(int column) { d->put(column, CellType::Null, 0); }
void RowSetBuilder::addInteger(int column, qint64 v) { d->put(column, CellType::Integer, quint64(v)); }
void RowSetBuilder::addReal(int column, double v) { d->put(column, CellType::Real, std::bit_cast<quint64>(v)); }
void RowSetBuilder::addText(int column, const char* utf8, qsizetype size) {
    d->put(column, CellType::Text, d->text(column, utf8, size));
}
quint64 RowSetBuilder::keepText(const char* utf8, qsizetype size) { return d->arena->add(utf8, size); }
void RowSetBuilder::addKeptText(int column, quint64 handle) { d->put(column, CellType::Text, handle); }
void RowSetBuilder::addBlob(int column, const char* bytes, qsizetype size) { d->put(column, CellType::Blob, d->arena->add(bytes, size)); }
void RowSetBuilder::addDecimal(int column, Decimal v, int scale) {
    rowdata::CellStore& s = *d->store;
    s.decimalText[size_t(column)] = true;
    if (scale > s.decimalScale[size_t(column)]) s.decimalScale[size_t(column)] = std::min(scale, Decimal::kScale);
    d->put(column, CellType::Decimal, quint64(v.raw()));
}
void RowSetBuilder::addDateTime(int column, int y, int mo, int dd, int h, int mi, int s, int ms) {
    d->put(column, CellType::DateTime, packDateTime(y, mo, dd, h, mi, s, ms));
}
void RowSetBuilder::addDate(int column, int y, int mo, int dd) { d->put(column, CellType::Date, packDateTime(y, mo, dd, 0, 0, 0, 0)); }
void RowSetBuilder::addBool(int column, bool v) { d->put(column, CellType::Bool, v ? 1 : 0); }

void RowSetBuilder::addMoney(int column, Decimal v) { d->put(column, CellType::Decimal, quint64(v.raw())); }

void RowSetBuilder::addDateTimeOf(int column, const RowSet& from, int row, int fromColumn) {
    if (!from.d_) return addNull(column);
    const Data::Cell c = from.d_->cell(row, fromColumn);
    switch (c.type) {
    case CellType::Null: return addNull(column);
    case CellType::DateTime: return d->put(column, CellType::DateTime, c.payload);
    case CellType::Date: return d->put(column, CellType::DateTime, c.payload);  // its midnight: the same packed value
    case CellType::Text: {
        // The form the embedded engine stores, read from its bytes.
        const QByteArrayView t = from.d_->bytes(c);
        if (t.size() == 19 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
            bool ok = true;
            auto number = [&](int at, int digits) {
                int v = 0;
                for (int i = at; i < at + digits; ++i) {
                    const char ch = t[i];
                    if (ch < '0' || ch > '9') ok = false;
                    v = v * 10 + (ch - '0');
                }
                return v;
            };
            const int y = number(0, 4), mo = number(5, 2), dd = number(8, 2), h = number(11, 2), mi = number(14, 2), sec = number(17, 2);
            if (ok && QDate::isValid(y, mo, dd) && QTime::isValid(h, mi, sec)) return addDateTime(column, y, mo, dd, h, mi, sec, 0);
        }
        break;
    }
    default: break;
    }
    addVariant(column, from.at(row).dateTimeAt(fromColumn));
}

void RowSetBuilder::addVariant(int column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return addNull(column);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return d->put(column, CellType::Decimal, quint64(v.value<Decimal>().raw()));
    if (isIntegerType(v.metaType().id())) return addInteger(column, v.toLongLong());
    switch (v.metaType().id()) {
    case QMetaType::Bool: return addBool(column, v.toBool());
    case QMetaType::Double:
    case QMetaType::Float: return addReal(column, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return addBlob(column, b.constData(), b.size());
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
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
    default: {
        const QByteArray u = v.toString().toUtf8();
        return addText(column, u.constData(), u.size());
    }
    }
}

void RowSetBuilder::endRow() {
    if (!d->rowValues && columnCount() > 0) d->put(0, CellType::Null, 0);  // a row of NULLs still takes its place
    ++d->rows;
    d->rowValues = nullptr;
    d->rowTypes = nullptr;
}

RowSet RowSetBuilder::finish() {
    d->store->shrinkTo(d->rows);
    d->arena->seal();
    auto data = std::make_shared<Data>();
    data->names = d->names;
    data->stores.push_back(d->store);
    for (int i = 0; i < d->names->size(); ++i) data->columns.push_back({0, i});
    data->arenas.push_back(d->arena);
    data->rows = d->rows;
    return RowSet(std::shared_ptr<const Data>(std::move(data)));
}

// ---------------------------------------------------------------- row

Row::Row(std::shared_ptr<const Columns> cols, const std::vector<QVariant>& values) {
    RowSetBuilder b(cols ? cols->names() : QStringList(), cols ? cols->decimalEncoding() : DecimalEncoding::Units);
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
    return int(v.toString().trimmed().toDouble());
}

namespace {
// "yyyy-MM-dd HH:mm:ss" exactly, as local time; invalid for any other text.
QDateTime storedDateTime(const QString& s) {
    if (s.size() != 19 || s.at(4) != u'-' || s.at(7) != u'-' || s.at(10) != u' ' || s.at(13) != u':' || s.at(16) != u':') return {};
    auto number = [&s](int at, int digits, bool* ok) {
        int v = 0;
        for (int i = at; i < at + digits; ++i) {
            const char16_t ch = s.at(i).unicode();
            if (ch < u'0' || ch > u'9') *ok = false;
            v = v * 10 + int(ch - u'0');
        }
        return v;
    };
    bool ok = true;
    const QDate date(number(0, 4, &ok), number(5, 2, &ok), number(8, 2, &ok));
    const QTime time(number(11, 2, &ok), number(14, 2, &ok), number(17, 2, &ok));
    if (!ok || !date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}
}  // namespace

QDateTime Row::dateTime(const QString& column) const { return dateTimeAt(indexOf(column)); }

QDateTime Row::dateTimeAt(int i) const {
    if (!d_) return {};
    const Data::Cell c = d_->cell(row_, i);
    switch (c.type) {
    case CellType::Null: return {};
    case CellType::DateTime: return unpackDateTime(c.payload);
    case CellType::Date: return unpackDateTime(c.payload).date().startOfDay();
    default: break;
    }
    const QString s = textOf(*d_, c);
    // The form the embedded engine stores ("yyyy-MM-dd HH:mm:ss") read directly:
    // the general parser costs far more than the rows of a large report.
    if (const QDateTime dt = storedDateTime(s); dt.isValid()) return dt;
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
    RowSetBuilder b(cols ? cols->names() : QStringList(), cols ? cols->decimalEncoding() : DecimalEncoding::Units);
    for (const Row& r : rows) {
        for (int i = 0; i < b.columnCount(); ++i) {
            // Cells of the same columns are copied as they are; others by name.
            const int src = r.columns() == cols.get() ? i : r.indexOf(cols->names().at(i));
            const Data::Cell c = r.d_ ? r.d_->cell(r.row_, src) : Data::Cell();
            if (c.type == CellType::Decimal && c.store->decimalText[size_t(c.index)])
                b.addDecimal(i, r.decimal(src), c.store->decimalScale[size_t(c.index)]);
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
    return d_ ? d_->names : none;
}

CellType RowSet::type(int row, int column) const { return d_ ? d_->cell(row, column).type : CellType::Null; }
QVariant RowSet::value(int row, int column) const { return d_ ? valueOf(*d_, d_->cell(row, column)) : QVariant(); }
Decimal RowSet::decimal(int row, int column) const { return d_ ? decimalOf(*d_, d_->cell(row, column)) : Decimal(); }
QString RowSet::text(int row, int column) const { return d_ ? textOf(*d_, d_->cell(row, column)) : QString(); }

QByteArrayView RowSet::utf8(int row, int column) const {
    if (!d_) return {};
    const Data::Cell c = d_->cell(row, column);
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
    for (int r : rows)
        if (r >= 0 && r < d_->rows) order->push_back(d_->physical(r));
    data->rows = int(order->size());
    data->order = std::move(order);
    return RowSet(std::shared_ptr<const Data>(std::move(data)));
}

RowSet RowSet::withDecimalColumn(const QString& name, const std::function<std::optional<Decimal>(const Row&)>& compute) const {
    const std::shared_ptr<const Data> base = d_ ? d_ : RowSetBuilder(QStringList()).finish().d_;
    auto column = std::make_shared<rowdata::CellStore>(1);
    // Cells are placed by physical row, so the column lines up with the others
    // whatever order this row set shows them in.
    int physicalRows = 0;
    for (int r = 0; r < base->rows; ++r) physicalRows = std::max(physicalRows, base->physical(r) + 1);
    if (physicalRows > 0) column->grow(column->locate(physicalRows - 1).block);
    for (int r = 0; r < base->rows; ++r) {
        const std::optional<Decimal> v = compute(Row(base, r));
        const rowdata::Place p = column->locate(base->physical(r));
        column->typesOf(p.block)[p.offset] = quint8(v ? CellType::Decimal : CellType::Null);
        column->valuesOf(p.block)[p.offset] = v ? quint64(v->raw()) : 0;
    }
    column->shrinkTo(physicalRows);
    auto data = std::make_shared<Data>(*base);
    QStringList names = data->names ? data->names->names() : QStringList();
    names << name;
    data->names = std::make_shared<Columns>(names, data->encoding());
    data->stores.push_back(std::move(column));
    data->columns.push_back({int(data->stores.size()) - 1, 0});
    return RowSet(std::shared_ptr<const Data>(std::move(data)));
}

size_t RowSet::memoryBytes() const {
    if (!d_) return 0;
    size_t n = sizeof(Data);
    for (const auto& st : d_->stores) n += st->bytes();
    for (const auto& a : d_->arenas) n += a->bytes();
    if (d_->order) n += d_->order->size() * sizeof(int);
    return n;
}

}  // namespace lnjxc
