#include "queries/LedgerNames.h"

#include "stock/BillKinds.h"

namespace lnjxc::ledger {

namespace {

constexpr const char* kNames[] = {"StoreCode", "StoreName", "Code", "Name", "PY", "prop", "spdl", "sppp", "spxh", "spdw", "TypeName"};

// Ranks of ids ordered by their case-folded code, then by id.
template <class Hash, class CodeOf>
QHash<qint64, int> rankByCode(const Hash& items, CodeOf codeOf) {
    std::vector<std::pair<QString, qint64>> order;
    order.reserve(size_t(items.size()));
    for (auto it = items.cbegin(); it != items.cend(); ++it) order.emplace_back(codeOf(it.value()).toCaseFolded(), it.key());
    std::sort(order.begin(), order.end());
    QHash<qint64, int> out;
    out.reserve(qsizetype(order.size()));
    for (size_t i = 0; i < order.size(); ++i) out.insert(order[i].second, int(i));
    return out;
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

void NameBook::add(const RowSet& rs, const Positions& at, int row) {
    auto text = [&](size_t i) { return rs.text(row, at.names[i]); };
    const qint64 store = rs.integer(row, at.store), spid = rs.integer(row, at.spid);
    if (!stores_.contains(store)) stores_.insert(store, {text(0), text(1)});
    if (goods_.contains(spid)) return;
    KeyNames g;
    QString* fields[] = {&g.code, &g.name, &g.py, &g.prop, &g.spdl, &g.sppp, &g.spxh, &g.spdw, &g.typeName};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = text(i + 2);
    goods_.insert(spid, g);
}

KeyNames NameBook::names(const RowSet& rs, const Positions& at, int row) {
    add(rs, at, row);
    const LedgerKey k = key(rs, at, row);
    KeyNames n = *goods_.constFind(k.spid);
    n.key = k;
    const StoreNames& s = *stores_.constFind(k.store);
    n.storeCode = s.code;
    n.storeName = s.name;
    return n;
}

NameBook::Order NameBook::order() const {
    Order o;
    o.stores = rankByCode(stores_, [](const StoreNames& s) { return s.code; });
    o.goods = rankByCode(goods_, [](const KeyNames& g) { return g.code; });
    std::vector<QString> statuses;
    for (const auto& s : statuses_) statuses.push_back(s.second);
    std::sort(statuses.begin(), statuses.end(), statusOrder);
    for (size_t i = 0; i < statuses.size(); ++i)
        if (!o.statuses.contains(statuses[i])) o.statuses.insert(statuses[i], int(i));
    return o;
}

}  // namespace lnjxc::ledger
