/*
 * Builds the shared name table behind a ledger result: add reads each store's and goods item's
 * name cells once, keyed by id, while statusId numbers the condition texts it meets. order then
 * ranks stores and goods by case-folded code and id, and conditions by statusOrder, so sorting
 * compares three integers per row. The places add hands out are consecutive from zero, which
 * rankByCode relies on when it indexes by place. order copies the place maps as they stand, so it
 * belongs after every row has been added.
 */
#include "queries/LedgerNames.h"

#include "stock/BillKinds.h"

namespace lnjxc::ledger {

namespace {

// Column aliases in the order of nameColumns; Positions::names follows this order, with stores
// reading from index 0 and goods from index 2.
constexpr const char* kNames[] = {"StoreCode", "StoreName", "Code", "Name", "PY", "prop", "spdl", "sppp", "spxh", "spdw", "TypeName"};

// The code point that starts at p (n bytes left), and its length; a broken
// sequence reads as one byte that is not a space.
char32_t codePointAt(const uchar* p, qsizetype n, int* length) {
    const uchar b = p[0];
    // The lead byte sets the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a
    // continuation byte or any other byte gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || len > n) {
        *length = 1;
        return 0xFFFD;
    }
    // The lead byte keeps its low 7 - len bits, e.g. 0xE3 keeps 0x3, and each following byte adds
    // six more bits.
    char32_t cp = len == 1 ? b : char32_t(b & (0x7F >> len));
    for (int i = 1; i < len; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    *length = len;
    return cp;
}

// A text trimmed as QString::trimmed trims it (every white space), on its UTF-8 bytes.
QByteArrayView trimmedUtf8(QByteArrayView v) {
    const uchar* p = reinterpret_cast<const uchar*>(v.data());
    qsizetype begin = 0, end = v.size();
    while (begin < end) {
        int len = 1;
        // A broken sequence decodes as U+FFFD, which is no space, so leading trimming stops there.
        if (!QChar::isSpace(codePointAt(p + begin, end - begin, &len))) break;
        begin += len;
    }
    while (end > begin) {
        qsizetype start = end - 1;
        while (start > begin && (p[start] & 0xC0) == 0x80 && end - start < 4) --start;
        int len = 1;
        const char32_t cp = codePointAt(p + start, end - start, &len);
        // A sequence that stops short of end, or a broken one, ends the trimming and keeps its
        // bytes.
        if (start + len != end || !QChar::isSpace(cp)) break;
        end = start;
    }
    return v.sliced(begin, end - begin);
}

// The key a code is ordered by: its case-folded text as UTF-8 (plain
// letters folded on the bytes, the rest through QString).
QByteArray codeKey(QByteArrayView code) {
    QByteArray out(code.toByteArray());
    for (char& c : out) {
        // The first non-ASCII byte abandons the byte loop and folds the whole text through
        // QString, so "AB" becomes "ab" without any conversion.
        if (uchar(c) >= 0x80) return QString::fromUtf8(code).toCaseFolded().toUtf8();
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// Ranks of the places of a table ordered by their case-folded code, then by id.
template <class Item>
std::vector<int> rankByCode(const std::vector<Item>& items, const QHash<qint64, int>& placeOf) {
    std::vector<std::pair<QByteArray, qint64>> order(items.size());
    // Every place from 0 to items.size()-1 must be in placeOf, as add assigns them; utf8(0) is the
    // code, read first for each item, and the id breaks ties between equal codes.
    for (auto it = placeOf.cbegin(); it != placeOf.cend(); ++it) order[size_t(it.value())] = {codeKey(items[size_t(it.value())].utf8(0)), it.key()};
    std::vector<int> places(items.size());
    for (size_t i = 0; i < places.size(); ++i) places[i] = int(i);
    std::sort(places.begin(), places.end(), [&](int a, int b) { return order[size_t(a)] < order[size_t(b)]; });
    std::vector<int> rank(items.size());
    // Inverts the sorted places, e.g. places sorted as [2,0,1] give rank[2]=0, rank[0]=1,
    // rank[1]=2.
    for (size_t i = 0; i < places.size(); ++i) rank[size_t(places[i])] = int(i);
    return rank;
}

}  // namespace

QString nameColumns() {
    return QStringLiteral(
        "C.Code AS StoreCode, C.Name AS StoreName, D.Code AS Code, D.Name AS Name, D.PY AS PY, D.prop AS prop, D.spdl AS spdl, "
        "D.sppp AS sppp, D.spxh AS spxh, D.spdw AS spdw, F.Name AS TypeName");
}

bool statusOrder(const QString& a, const QString& b) {
    // Sound ranks 0, damaged 1 and any other text 2; texts of equal rank compare by QString's
    // code-unit order.
    auto rank = [](const QString& s) { return s == statusSound() ? 0 : s == statusDamaged() ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a < b;
}

NameBook::Positions::Positions(const Columns* c) {
    // Without columns every position stays -1.
    auto at = [c](const char* name) { return c ? c->indexOf(QString::fromLatin1(name)) : -1; };
    store = at("StoreID");
    spid = at("SPID");
    status = at("Status");
    for (size_t i = 0; i < names.size(); ++i) names[i] = at(kNames[i]);
}

int NameBook::statusId(const RowSet& rs, int column, int row) {
    const bool text = rs.type(row, column) == CellType::Text;
    const QByteArray other = text ? QByteArray() : rs.text(row, column).toUtf8();
    // Trimmed as the text is, so that the same condition is one number.
    const QByteArrayView bytes = (text ? rs.utf8(row, column) : QByteArrayView(other)).trimmed();
    // A linear search on bytes: the conditions are few, and no QString is made for a condition
    // already met.
    for (size_t i = 0; i < statuses_.size(); ++i)
        if (statuses_[i].first == bytes) return int(i);
    // The trimmed bytes become the key, while the text kept beside them is the cell's text as
    // read, untrimmed.
    statuses_.emplace_back(bytes.toByteArray(), rs.text(row, column));
    return int(statuses_.size() - 1);
}

NameBook::KeyId NameBook::keyId(const RowSet& rs, const Positions& at, int row) {
    return {rs.integer(row, at.store), rs.integer(row, at.spid), statusId(rs, at.status, row)};
}

LedgerKey NameBook::key(const RowSet& rs, const Positions& at, int row) {
    // Like keyId, but it answers the condition's text instead of its number.
    return {rs.integer(row, at.store), rs.integer(row, at.spid), statuses_[size_t(statusId(rs, at.status, row))].second};
}

void NameBook::reserve(size_t keys) {
    // Only the goods side gets room; stores are added as they are met.
    table_->goods.reserve(keys);
    goodsAt_.reserve(qsizetype(keys));
}

NameBook::Places NameBook::add(const RowSet& rs, const Positions& at, int row) {
    // The name cells as the engine handed them over (other cells through their text).
    QByteArray other;
    // A view returned through `other` is overwritten by the next call, so each is appended before
    // the next is read; a missing column gives an empty view.
    auto text = [&](size_t i) -> QByteArrayView {
        const int column = at.names[i];
        if (column < 0) return {};
        if (rs.type(row, column) == CellType::Text) return trimmedUtf8(rs.utf8(row, column));
        other = rs.text(row, column).toUtf8();
        return other;
    };
    const qint64 store = rs.integer(row, at.store), spid = rs.integer(row, at.spid);
    Places p;
    // A store id seen before keeps its first names; later rows that name it differently change
    // nothing.
    if (const auto s = storeAt_.constFind(store); s != storeAt_.cend()) {
        p.store = s.value();
    } else {
        p.store = int(table_->stores.size());
        StoreNames& n = table_->stores.emplace_back();
        for (int i = 0; i < StoreNames::kCount; ++i) n.append(text(size_t(i)));
        storeAt_.insert(store, p.store);
    }
    if (const auto g = goodsAt_.constFind(spid); g != goodsAt_.cend()) {
        p.goods = g.value();
    } else {
        p.goods = int(table_->goods.size());
        GoodsNames& n = table_->goods.emplace_back();
        // Goods names are read from the third alias, Code, onwards.
        for (int i = 0; i < GoodsNames::kCount; ++i) n.append(text(size_t(i) + 2));
        goodsAt_.insert(spid, p.goods);
    }
    return p;
}

KeyNames NameBook::names(const RowSet& rs, const Positions& at, int row) {
    const Places p = add(rs, at, row);
    // Adds the row's names first, then resolves its key against the places just found.
    return table_->keyNames(key(rs, at, row), p.store, p.goods);
}

NameBook::Order NameBook::order() const {
    Order o;
    o.storeAt = storeAt_;
    o.goodsAt = goodsAt_;
    o.storeRank = rankByCode(table_->stores, storeAt_);
    o.goodsRank = rankByCode(table_->goods, goodsAt_);
    std::vector<int> ids(statuses_.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int(i);
    std::sort(ids.begin(), ids.end(), [&](int a, int b) { return statusOrder(statuses_[size_t(a)].second, statuses_[size_t(b)].second); });
    o.statusRank.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        // The same text is one rank, however its bytes were stored.
        const QString& text = statuses_[size_t(ids[i])].second;
        // Equal texts share the first, best rank, and ranks can skip: ids [0 damaged, 1 sound, 2
        // sound] sort to [1,2,0], giving statusRank[1]=0, statusRank[2]=0, statusRank[0]=2.
        if (!o.statuses.contains(text)) o.statuses.insert(text, int(i));
        o.statusRank[size_t(ids[i])] = o.statuses.value(text);
    }
    return o;
}

}  // namespace lnjxc::ledger
