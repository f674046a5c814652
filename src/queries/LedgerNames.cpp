#include "queries/LedgerNames.h"

#include "stock/BillKinds.h"

namespace lnjxc::ledger {

namespace {

constexpr const char* kNames[] = {"StoreCode", "StoreName", "Code", "Name", "PY", "prop", "spdl", "sppp", "spxh", "spdw", "TypeName"};

// Ranks of the places of a table ordered by their case-folded code, then by id.
template <class Item>
std::vector<int> rankByCode(const std::vector<Item>& items, const QHash<qint64, int>& placeOf) {
    std::vector<std::pair<QString, qint64>> order(items.size());
    for (auto it = placeOf.cbegin(); it != placeOf.cend(); ++it) order[size_t(it.value())] = {items[size_t(it.value())].code.toCaseFolded(), it.key()};
    std::vector<int> places(items.size());
    for (size_t i = 0; i < places.size(); ++i) places[i] = int(i);
    std::sort(places.begin(), places.end(), [&](int a, int b) { return order[size_t(a)] < order[size_t(b)]; });
    std::vector<int> rank(items.size());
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
    auto rank = [](const QString& s) { return s == statusSound() ? 0 : s == statusDamaged() ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a < b;
}

NameBook::Positions::Positions(const Columns* c) {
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
    for (size_t i = 0; i < statuses_.size(); ++i)
        if (statuses_[i].first == bytes) return int(i);
    statuses_.emplace_back(bytes.toByteArray(), rs.text(row, column));
    return int(statuses_.size() - 1);
}

NameBook::KeyId NameBook::keyId(const RowSet& rs, const Positions& at, int row) {
    return {rs.integer(row, at.store), rs.integer(row, at.spid), statusId(rs, at.status, row)};
}

LedgerKey NameBook::key(const RowSet& rs, const Positions& at, int row) {
    return {rs.integer(row, at.store), rs.integer(row, at.spid), statuses_[size_t(statusId(rs, at.status, row))].second};
}

NameBook::Places NameBook::add(const RowSet& rs, const Positions& at, int row) {
    auto text = [&](size_t i) { return rs.text(row, at.names[i]); };
    const qint64 store = rs.integer(row, at.store), spid = rs.integer(row, at.spid);
    Places p;
    if (const auto s = storeAt_.constFind(store); s != storeAt_.cend()) {
        p.store = s.value();
    } else {
        p.store = int(table_->stores.size());
        table_->stores.push_back({text(0), text(1)});
        storeAt_.insert(store, p.store);
    }
    if (const auto g = goodsAt_.constFind(spid); g != goodsAt_.cend()) {
        p.goods = g.value();
    } else {
        p.goods = int(table_->goods.size());
        GoodsNames& n = table_->goods.emplace_back();
        QString* fields[] = {&n.code, &n.name, &n.py, &n.prop, &n.spdl, &n.sppp, &n.spxh, &n.spdw, &n.typeName};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = text(i + 2);
        goodsAt_.insert(spid, p.goods);
    }
    return p;
}

KeyNames NameBook::names(const RowSet& rs, const Positions& at, int row) {
    const Places p = add(rs, at, row);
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
        if (!o.statuses.contains(text)) o.statuses.insert(text, int(i));
        o.statusRank[size_t(ids[i])] = o.statuses.value(text);
    }
    return o;
}

}  // namespace lnjxc::ledger
