// p_UpdateStore and p_UndoUpdateStore: approving a stock document applies it
// to the balances and leaves a movement record; un-approving takes back
// exactly what that record says.
#include "data/Database.h"
#include "data/Messages.h"
#include "stock/detail/BulkSql.h"
#include "stock/detail/StockBook.h"
#include "stock/detail/StockCore.h"
#include "stock/detail/StockMonths.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <QSet>

namespace lnjxc::stockcore {

namespace {

[[noreturn]] void refuse(StockRefusalKind kind, qint64 id = 0, const QStringList& bills = {}) {
    StockRefusal r;
    r.kind = kind;
    r.id = id;
    r.bills = bills;
    throw Refused{r};
}

QString keyStatus(const QString& status) { return status.trimmed().isEmpty() ? statusSound() : status.trimmed(); }

struct Line {
    qint64 autoid = 0;
    qint64 spid = 0;
    Decimal sl, dj, yksl, kcsl;
    QString status;
    qint64 lyDetailId = 0;
    bool goodsKnown = false;
    Decimal zxjj;  // the goods' latest purchase price
};

std::vector<Line> readLines(Tfm_DM& dm, const QString& billNo, Names& names) {
    std::vector<Line> out;
    const RowSet rs = dm.cached(QStringLiteral("SELECT D.autoid, D.spid, D.sl, D.dj, D.yksl, D.kcsl, D.status, D.LYDetailID, P.AutoID AS pid, "
                                               "P.code, P.name, P.zxjj FROM tRKDetail D LEFT JOIN tProduct P ON P.AutoID = D.spid "
                                               "WHERE D.BillNo = ? ORDER BY D.autoid"))
                          .rows({billNo});
    for (const Row& r : rs) {
        Line l;
        l.autoid = r.id(QStringLiteral("autoid"));
        l.spid = r.id(QStringLiteral("spid"));
        l.sl = r.decimal(QStringLiteral("sl"));
        l.dj = r.decimal(QStringLiteral("dj"));
        l.yksl = r.decimal(QStringLiteral("yksl"));
        l.kcsl = r.decimal(QStringLiteral("kcsl"));
        l.status = keyStatus(r.text(QStringLiteral("status")));
        l.lyDetailId = r.id(QStringLiteral("LYDetailID"));
        l.goodsKnown = !r.isNull(QStringLiteral("pid"));
        l.zxjj = r.decimal(QStringLiteral("zxjj"));
        if (l.goodsKnown) names.addGoods(l.spid, r.text(QStringLiteral("code")), r.text(QStringLiteral("name")));
        out.push_back(l);
    }
    return out;
}

// The requisition lines a consumption or return document draws on.
struct RequisitionLine {
    QString billNo;
    qint64 spid = 0;
    Decimal sl, hys, gfs, cbj;
};

// The requisition lines named, once each, in order.
std::vector<qint64> distinctIds(std::vector<qint64> ids) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](qint64 id) { return id <= 0; }), ids.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Runs `read` on each chunk of `ids` as an IN list over `column`.
template <class Read>
void inChunks(Tfm_DM& dm, const QString& column, const std::vector<qint64>& ids, Read read) {
    for (size_t from = 0; from < ids.size(); from += kListChunk) {
        QVariantList chunk;
        for (size_t i = from; i < std::min(ids.size(), from + kListChunk); ++i) chunk << ids[i];
        read(inList(dm, column, chunk));
    }
}

// Locks the requisitions that the requisition lines `lineIds` belong to: their
// headers alone, in order of AutoID, before any balance, then reads their state
// from the locked rows. The lines are read by key and their headers by number,
// so the plan never depends on the size of the tables. With `approving`,
// unapproved requisitions are refused with their numbers. Answers the numbers
// of the requisitions locked.
// The requisition headers that the requisition lines `lineIds` belong to, in
// order of AutoID; with `lock`, locked (a chunk at a time, each in that order).
template <class Each>
void requisitionHeaders(Tfm_DM& dm, const std::vector<qint64>& lineIds, bool lock, Each each) {
    std::vector<qint64> ids;
    inChunks(dm, QStringLiteral("R.autoid"), lineIds, [&](const InList& in) {
        for (const Row& r : dm.cached(QStringLiteral("SELECT M.AutoID FROM tRKMaster M WHERE M.BillType = ? AND M.BillNo IN "
                                                     "(SELECT R.BillNo FROM tRKDetail R WHERE ") + in.sql + QStringLiteral(")"))
                                 .rows(QVariantList{toInt(TBillType::btLY)} + in.params))
            ids.push_back(r.id(QStringLiteral("AutoID")));
    });
    inChunks(dm, QStringLiteral("AutoID"), distinctIds(ids), [&](const InList& in) {
        for (const Row& h : dm.rows(QStringLiteral("SELECT AutoID, BillNo, SHDate FROM tRKMaster WHERE ") + in.sql + QStringLiteral(" ORDER BY AutoID") +
                                        (lock && dm.dialect().isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                                    in.params))
            each(h);
    });
}

QSet<QString> lockRequisitions(Tfm_DM& dm, const std::vector<qint64>& lineIds, bool approving) {
    QSet<QString> numbers;
    QStringList unapproved;
    requisitionHeaders(dm, lineIds, true, [&](const Row& h) {
        numbers.insert(h.text(QStringLiteral("BillNo")).toCaseFolded());
        if (h.isNull(QStringLiteral("SHDate"))) unapproved << h.text(QStringLiteral("BillNo"));
    });
    if (approving && !unapproved.isEmpty()) refuse(StockRefusalKind::RequisitionUnapproved, 0, unapproved);
    return numbers;
}

// The requisition lines `lineIds` that belong to the requisitions locked
// (`numbers`, as lockRequisitions answers them).
std::map<qint64, RequisitionLine> requisitionLines(Tfm_DM& dm, const std::vector<qint64>& lineIds, const QSet<QString>& numbers) {
    std::map<qint64, RequisitionLine> out;
    inChunks(dm, QStringLiteral("autoid"), lineIds, [&](const InList& in) {
        for (const Row& r :
             dm.cached(QStringLiteral("SELECT autoid, BillNo, spid, sl, hys, gfs, cbj FROM tRKDetail WHERE ") + in.sql).rows(in.params)) {
            if (!numbers.contains(r.text(QStringLiteral("BillNo")).toCaseFolded())) continue;  // a line of some other kind of document
            out[r.id(QStringLiteral("autoid"))] = {r.text(QStringLiteral("BillNo")), r.id(QStringLiteral("spid")), r.decimal(QStringLiteral("sl")),
                                                   r.decimal(QStringLiteral("hys")), r.decimal(QStringLiteral("gfs")),
                                                   r.decimal(QStringLiteral("cbj"))};
        }
    });
    return out;
}

// The column of the requisition line that a consumption (hys) or return (gfs) adds to.
// The quantities written into it are added to what it holds.
Column drawnColumn(TBillType kind) {
    return {kind == TBillType::btHY ? QStringLiteral("hys") : QStringLiteral("gfs"), QStringLiteral("NUMERIC"), true};
}

// What a consumption or return adds to each requisition line it draws on
// (its lines summed per requisition line), in the order first named.
struct Drawing {
    std::map<qint64, Decimal> quantity;
    std::vector<qint64> order;
    void add(qint64 lineId, Decimal q) {
        if (!quantity.count(lineId)) order.push_back(lineId);
        quantity[lineId] += q;
    }
};

// A requisition line's consumed and returned quantities each, and the two
// together, stay between 0 and its requisitioned quantity (between that and 0
// for a negative line): nothing is consumed or returned that was not issued,
// and no drawing below zero takes parts out of the store past the line.
// Lines written before this held may lie outside already; they can be mended
// in any order, so a change is refused only when it takes a figure out of its
// bounds or further out than it is. Answers the bound `change` (of figure
// `moved`) would cross, if any.
std::optional<DrawnBound> crossedBound(const RequisitionLine& l, DrawnFigure moved, Decimal change) {
    auto figure = [](DrawnFigure f, Decimal hys, Decimal gfs) {
        return f == DrawnFigure::Consumed ? hys : f == DrawnFigure::Returned ? gfs : hys + gfs;
    };
    const Decimal hys = l.hys + (moved == DrawnFigure::Consumed ? change : Decimal(0));
    const Decimal gfs = l.gfs + (moved == DrawnFigure::Returned ? change : Decimal(0));
    const Decimal lo = std::min(Decimal(0), l.sl), hi = std::max(Decimal(0), l.sl);
    auto past = [&](Decimal v, bool above) { return above ? v > hi : v < lo; };
    // The figure the document does not move stays as it is. Past the line's
    // quantity the two together are named first (what is open), past 0 the
    // figure the document moves.
    for (const bool above : {true, false}) {
        DrawnBound b;
        b.above = above;
        b.sl = l.sl;
        b.hys = l.hys;
        b.gfs = l.gfs;
        const std::array<DrawnFigure, 2> order =
            b.atLineQuantity() ? std::array{DrawnFigure::Together, moved} : std::array{moved, DrawnFigure::Together};
        for (const DrawnFigure f : order) {
            const Decimal before = figure(f, l.hys, l.gfs), after = figure(f, hys, gfs);
            if (!past(after, above) || (above ? after <= before : after >= before)) continue;
            b.figure = f;
            b.already = past(before, above);
            return b;
        }
    }
    return std::nullopt;
}

// The first requisition line that drawing `d` would take past a bound.
// `sign` is +1 when `d` is applied (approval), -1 when it is taken back.
std::optional<StockRefusal> beyondTheLine(Tfm_DM& dm, TBillType kind, const Drawing& d, int sign,
                                          const std::map<qint64, RequisitionLine>& requisitions) {
    const DrawnFigure moved = kind == TBillType::btHY ? DrawnFigure::Consumed : DrawnFigure::Returned;
    for (qint64 id : d.order) {
        const auto r = requisitions.find(id);
        if (r == requisitions.end()) continue;  // refused as missing by the caller
        const RequisitionLine& l = r->second;
        const std::optional<DrawnBound> crossed = crossedBound(l, moved, sign > 0 ? d.quantity.at(id) : -d.quantity.at(id));
        if (!crossed) continue;
        StockRefusal out;
        out.kind = sign > 0 ? StockRefusalKind::RequisitionOverdrawn : StockRefusalKind::RequisitionOverdrawnByUndo;
        out.bills = {l.billNo};
        out.quantity = l.sl - l.hys - l.gfs;
        out.drawn = *crossed;
        out.id = l.spid;
        const RowSet goods = dm.cached(QStringLiteral("SELECT code, name FROM tProduct WHERE AutoID = ?")).rows({l.spid});
        if (!goods.isEmpty()) {
            out.goodsCode = goods.first().text(QStringLiteral("code"));
            out.goodsName = goods.first().text(QStringLiteral("name"));
        }
        return out;
    }
    return std::nullopt;
}

void stampApproval(Tfm_DM& dm, qint64 id, const QString& approver) {
    const QString sql = QStringLiteral("UPDATE tRKMaster SET SHName = ?, SHDate = ") + dm.dialect().now() +
                        QStringLiteral(", UpdateTime = UpdateTime + 1 WHERE AutoID = ?");
    requireOneRow(dm.cached(sql).exec({approver, id}), sql);
}

void clearApproval(Tfm_DM& dm, qint64 id) {
    const QString sql =
        QStringLiteral("UPDATE tRKMaster SET SHName = NULL, SHDate = NULL, UpdateTime = UpdateTime + 1 WHERE AutoID = ?");
    requireOneRow(dm.cached(sql).exec({id}), sql);
}

// Every check on the header and the lines that needs no balance.
void checkDocument(const Header& h, StockEffect effect, const std::vector<Line>& lines) {
    if (lines.empty()) refuse(StockRefusalKind::NoLines);
    if (h.store <= 0) refuse(StockRefusalKind::NoStore);
    if (h.storeName.isEmpty()) refuse(StockRefusalKind::UnknownStore, h.store);
    if (effect == StockEffect::Transfer) {
        if (h.store2 <= 0) refuse(StockRefusalKind::NoTargetStore);
        if (h.storeName2.isEmpty()) refuse(StockRefusalKind::UnknownStore, h.store2);
    }
    for (const Line& l : lines) {
        if (l.spid <= 0) refuse(StockRefusalKind::NoGoods);
        if (!l.goodsKnown) refuse(StockRefusalKind::UnknownGoods, l.spid);
        if (l.status != statusSound() && l.status != statusDamaged()) {
            StockRefusal r;
            r.kind = StockRefusalKind::UnknownCondition;
            r.status = l.status;
            throw Refused{r};
        }
        if (effect == StockEffect::Repricing && l.sl < Decimal(0)) refuse(StockRefusalKind::RepricingNegative);
    }
}

// Re-priced quantities summed per goods and condition may not exceed the stock.
void checkRepricing(const Header& h, const std::vector<Line>& lines, const StockBook& book, Names& names) {
    std::map<Key, Decimal> sums;
    std::vector<Key> order;
    for (const Line& l : lines) {
        const Key k{h.store, l.spid, l.status};
        if (!sums.count(k)) order.push_back(k);
        sums[k] += l.sl;
    }
    for (const Key& k : order) {
        if (sums[k] > book.at(k).sl) throw Refused{names.about(StockRefusalKind::RepricingOverStock, k)};
    }
}

// Stocktaking and re-pricing act on a key once, however many lines name it.
// Stocktaking: the counts of the key's lines together against the book stock
// recorded on the document (every line of a key records the same book stock;
// the first line's is taken), so the book stock is not counted once per line.
// Re-pricing: the quantities and their values at the new cost summed, and the
// value changed once, measured at the key's cost before this document.
void applyPerKey(const Header& h, StockEffect effect, const std::vector<Line>& lines, StockBook& book,
                 const std::function<Decimal(const Key&, const Line&)>& currentCost) {
    struct Sum {
        const Line* first = nullptr;
        Decimal counted, quantity, value;
    };
    std::map<Key, Sum> sums;
    std::vector<Key> order;
    for (const Line& l : lines) {
        const Key k{h.store, l.spid, l.status};
        Sum& s = sums[k];
        if (!s.first) {
            s.first = &l;
            order.push_back(k);
        }
        s.counted += l.sl;
        if (l.sl > Decimal(0)) {
            s.quantity += l.sl;
            s.value += l.sl * l.dj;
        }
    }
    for (const Key& k : order) {
        const Sum& s = sums[k];
        if (effect == StockEffect::Stocktaking) {
            const Decimal diff = s.counted - s.first->kcsl;
            if (diff > Decimal(0)) book.move(k, diff, diff * currentCost(k, *s.first));
            else if (diff < Decimal(0)) book.takeOut(k, -diff);
        } else if (s.quantity > Decimal(0)) {
            book.move(k, Decimal(0), s.value - book.valueOf(k, s.quantity));
        }
    }
}

void approveDocument(Tfm_DM& dm, const Header& h, TBillType kind, const QString& approver) {
    const StockEffect effect = stockEffect(kind);
    Names names(dm);
    names.addStore(h.store, h.storeName);
    names.addStore(h.store2, h.storeName2);
    const std::vector<Line> lines = readLines(dm, h.billNo, names);
    checkDocument(h, effect, lines);

    // A consumption or return draws on requisition lines, locked with their
    // headers before any balance: what it draws is checked against what is
    // still open on them here, so two workstations never both take it.
    std::map<qint64, RequisitionLine> requisitions;
    Drawing drawn;
    if (effect == StockEffect::RequisitionReturn || effect == StockEffect::None) {
        std::vector<qint64> named;
        for (const Line& l : lines) named.push_back(l.lyDetailId);
        const std::vector<qint64> drawnFrom = distinctIds(std::move(named));
        requisitions = requisitionLines(dm, drawnFrom, lockRequisitions(dm, drawnFrom, true));
        for (const Line& l : lines) {
            if (l.lyDetailId <= 0 || !requisitions.count(l.lyDetailId)) refuse(StockRefusalKind::RequisitionLineMissing, l.lyDetailId);
            drawn.add(l.lyDetailId, l.sl);
        }
        if (auto r = beyondTheLine(dm, kind, drawn, +1, requisitions)) throw Refused{*r};
    }

    StockBook book(dm, names);
    std::vector<Key> keys;
    if (effect != StockEffect::None) {
        for (const Line& l : lines) {
            keys.push_back({h.store, l.spid, l.status});
            if (effect == StockEffect::Transfer) keys.push_back({h.store2, l.spid, l.status});
        }
    }
    book.lock(keys);
    if (effect == StockEffect::Repricing) checkRepricing(h, lines, book, names);

    // The cost a key has now; a key that never had one takes the goods' latest purchase price.
    const std::function<Decimal(const Key&, const Line&)> currentCost = [&](const Key& k, const Line& l) {
        return book.at(k).dj.isZero() ? l.zxjj : book.at(k).dj;
    };
    std::vector<QVariantList> lineCosts;  // cbj, autoid
    for (const Line& l : lines) {
        const Key here{h.store, l.spid, l.status};
        const Decimal q = l.sl;
        std::optional<Decimal> cost;
        switch (effect) {
        case StockEffect::Receipt:
            if (q > Decimal(0)) book.move(here, q, q * l.dj);
            else if (q < Decimal(0)) book.takeOut(here, -q);
            break;
        case StockEffect::Issue:
            if (q > Decimal(0)) {
                cost = book.takeOut(here, q) / q;
            } else if (q < Decimal(0)) {
                cost = currentCost(here, l);
                book.move(here, -q, -q * *cost);
            }
            break;
        case StockEffect::CustomerReturn:
            if (q > Decimal(0)) {
                cost = currentCost(here, l);
                book.move(here, q, q * *cost);
            } else if (q < Decimal(0)) {
                cost = book.takeOut(here, -q) / -q;
            }
            break;
        case StockEffect::Transfer: {
            const Key there{h.store2, l.spid, l.status};
            if (q > Decimal(0)) book.move(there, q, book.takeOut(here, q));
            else if (q < Decimal(0)) book.move(here, -q, book.takeOut(there, -q));
            break;
        }
        case StockEffect::Stocktaking:
        case StockEffect::Repricing: break;  // per key, below
        case StockEffect::RequisitionReturn:
        case StockEffect::None: {
            const RequisitionLine& r = requisitions.at(l.lyDetailId);
            if (effect == StockEffect::RequisitionReturn) {
                if (q > Decimal(0)) book.move(here, q, q * r.cbj);
                else if (q < Decimal(0)) book.takeOut(here, -q);
            }
            break;
        }
        }
        if (recordsLineCost(kind) && cost) lineCosts.push_back({cost->toVariant(), l.autoid});
    }
    if (effect == StockEffect::Stocktaking || effect == StockEffect::Repricing) applyPerKey(h, effect, lines, book, currentCost);
    for (const Key& k : book.changed()) book.checkValue(k);

    // Every rule holds: write.
    book.write(monthOf(h.date));
    int seq = book.recordMoves(h.id, 0);
    std::vector<KeyMove> monthMoves;
    for (const Key& k : book.changed()) {
        const auto& [dq, dv] = book.movedOn(k);
        if (!dq.isZero() || !dv.isZero()) monthMoves.push_back(keyMove(k, dq, dv, book.at(k), monthOf(h.date)));
    }
    addToMonthEnds(dm, monthOf(h.date), monthMoves);
    if (!drawn.order.empty()) {
        std::vector<QVariantList> added, notes;
        for (qint64 id : drawn.order) {
            added.push_back({drawn.quantity[id].toVariant(), id});
            notes.push_back({h.id, ++seq, id, drawn.quantity[id].toVariant(), Decimal().toVariant()});
        }
        updateRows(dm, QStringLiteral("tRKDetail"), QStringLiteral("autoid"), {drawnColumn(kind)}, added);
        insertRows(dm, QStringLiteral("tStockMove"),
                   {{QStringLiteral("BillID"), QStringLiteral("BIGINT")},
                    {QStringLiteral("Seq"), QStringLiteral("INTEGER")},
                    {QStringLiteral("LYDetailID"), QStringLiteral("BIGINT")},
                    {QStringLiteral("sl"), QStringLiteral("NUMERIC")},
                    {QStringLiteral("je"), QStringLiteral("NUMERIC")}},
                   notes);
    }
    updateRows(dm, QStringLiteral("tRKDetail"), QStringLiteral("autoid"), {{QStringLiteral("cbj"), QStringLiteral("NUMERIC")}}, lineCosts);
    stampApproval(dm, h.id, approver);
}

// Documents approved after `afterMove` that took stock out of the key or re-priced it.
QStringList laterBills(Tfm_DM& dm, const Key& k, qint64 billId, qint64 afterMove) {
    QStringList out;
    const RowSet rs = dm.rows(QStringLiteral("SELECT H.BillNo FROM tStockMove M JOIN tRKMaster H ON H.AutoID = M.BillID "
                                             "WHERE M.StoreID = ? AND M.SPID = ? AND M.Status = ? AND M.BillID <> ? AND M.AutoID > ? "
                                             "AND M.sl <= 0 GROUP BY H.BillNo ORDER BY MIN(M.AutoID)"),
                              {k.store, k.spid, k.status, billId, afterMove});
    for (const Row& r : rs) out << r.text(QStringLiteral("BillNo"));
    return out;
}

void undoDocument(Tfm_DM& dm, const Header& h, TBillType kind) {
    if (const QStringList settling = settlingDocuments(dm, h.billNo); !settling.isEmpty())
        refuse(StockRefusalKind::SettledByMoney, 0, settling);
    if (kind == TBillType::btLY) {
        if (const QStringList bills = approvedDrawingDocuments(dm, h.billNo); !bills.isEmpty())
            refuse(StockRefusalKind::RequisitionInUse, 0, bills);
    }
    struct Move {
        Key key;
        qint64 lyDetailId = 0;
        qint64 autoId = 0;
        Decimal sl, je;
    };
    std::vector<Move> moves;
    std::vector<Key> keys;
    for (const Row& m : dm.cached(QStringLiteral("SELECT AutoID, StoreID, SPID, Status, LYDetailID, sl, je FROM tStockMove "
                                                 "WHERE BillID = ? ORDER BY Seq"))
                            .rows({h.id})) {
        Move mv{{m.id(QStringLiteral("StoreID")), m.id(QStringLiteral("SPID")), m.text(QStringLiteral("Status"))},
                m.id(QStringLiteral("LYDetailID")), m.id(QStringLiteral("AutoID")), m.decimal(QStringLiteral("sl")),
                m.decimal(QStringLiteral("je"))};
        if (mv.lyDetailId <= 0) keys.push_back(mv.key);
        moves.push_back(mv);
    }
    if (kind == TBillType::btHY || kind == TBillType::btTH) {
        // The requisitions drawn on, locked before any balance. Taking a
        // drawing back may not take a line out of its bounds either (a
        // consumption of -1 approved after one of 2, and the 2 taken back),
        // nor further out than it already is.
        std::vector<qint64> named;
        Drawing drawing;
        for (const Move& m : moves) {
            named.push_back(m.lyDetailId);
            if (m.lyDetailId > 0) drawing.add(m.lyDetailId, m.sl);
        }
        const std::vector<qint64> drawnFrom = distinctIds(std::move(named));
        const auto requisitions = requisitionLines(dm, drawnFrom, lockRequisitions(dm, drawnFrom, false));
        if (auto r = beyondTheLine(dm, kind, drawing, -1, requisitions)) throw Refused{*r};
    }
    Names names(dm);
    names.addStore(h.store, h.storeName);
    names.addStore(h.store2, h.storeName2);
    StockBook book(dm, names);
    book.lock(keys);
    std::vector<const Move*> undrawn;
    for (const Move& m : moves) {
        if (m.lyDetailId > 0) undrawn.push_back(&m);
        else book.takeBack(m.key, m.sl, m.je);
    }
    for (const Move& m : moves) {
        if (m.lyDetailId <= 0) book.checkValue(m.key, [&] { return laterBills(dm, m.key, h.id, m.autoId); });
    }

    book.write(monthOf(h.date));
    // The month ends lose what the document added, per key.
    std::map<Key, std::pair<Decimal, Decimal>> taken;
    for (const Move& m : moves) {
        if (m.lyDetailId > 0) continue;
        auto& t = taken[m.key];
        t.first -= m.sl;
        t.second -= m.je;
    }
    std::vector<KeyMove> monthMoves;
    for (const auto& [k, t] : taken)
        if (!t.first.isZero() || !t.second.isZero()) monthMoves.push_back(keyMove(k, t.first, t.second, book.at(k), monthOf(h.date)));
    addToMonthEnds(dm, monthOf(h.date), monthMoves);
    if (!undrawn.empty()) {
        // Per requisition line, once: each key of the update must match one row.
        std::map<qint64, Decimal> back;
        for (const Move* m : undrawn) back[m->lyDetailId] -= m->sl;
        std::vector<QVariantList> rows;
        for (const auto& [id, q] : back) rows.push_back({q.toVariant(), id});
        updateRows(dm, QStringLiteral("tRKDetail"), QStringLiteral("autoid"), {drawnColumn(kind)}, rows);
    }
    dm.cached(QStringLiteral("DELETE FROM tStockMove WHERE BillID = ?")).exec({h.id});
    if (recordsLineCost(kind)) dm.cached(QStringLiteral("UPDATE tRKDetail SET cbj = NULL WHERE BillNo = ?")).exec({h.billNo});
    clearApproval(dm, h.id);
}

// The checks every call makes on the locked header, then the body; a refusal becomes the result.
ProcedureResult run(Tfm_DM& dm, qint64 id, std::optional<TBillType> kind, bool approving,
                    const std::function<void(const Header&, TBillType)>& body) {
    if (!dm.inTransaction()) throw DbError(QStringLiteral("stock procedures run inside the caller's transaction"));
    try {
        const std::optional<Header> h = readHeader(dm, id, true);
        if (!h) refuse(StockRefusalKind::Missing);
        const std::optional<TBillType> stored = billTypeFromInt(h->billType);
        if (!stored || (kind && *kind != *stored)) refuse(StockRefusalKind::WrongKind);
        if (approving && h->approved) refuse(StockRefusalKind::AlreadyApproved);
        if (!approving && !h->approved) refuse(StockRefusalKind::NotApproved);
        body(*h, *stored);
        return {};
    } catch (const Refused& r) {
        return {r.refusal};
    }
}

}  // namespace

std::optional<Header> readHeader(Tfm_DM& dm, qint64 id, bool lock) {
    // The row lock goes on the header alone: a lock taken through a join would
    // wait for a concurrent change of the header and then join its stores as
    // they were before it.
    if (lock && dm.dialect().isPostgres() &&
        dm.cached(QStringLiteral("SELECT AutoID FROM tRKMaster WHERE AutoID = ? FOR UPDATE")).rows({id}).isEmpty())
        return std::nullopt;
    const RowSet rs =
        dm.cached(QStringLiteral("SELECT H.AutoID, H.BillNo, H.BillType, H.StoreID, H.StoreID2, H.SHDate, H.UpdateTime, H.dtDate, "
                                 "S.AutoID AS Known, S.name AS StoreName, T.AutoID AS Known2, T.name AS StoreName2 FROM tRKMaster H "
                                 "LEFT JOIN tBase S ON S.AutoID = H.StoreID AND S.ccode = ? "
                                 "LEFT JOIN tBase T ON T.AutoID = H.StoreID2 AND T.ccode = ? WHERE H.AutoID = ?"))
            .rows({kStoreKind, kStoreKind, id});
    if (rs.isEmpty()) return std::nullopt;
    const Row& r = rs.first();
    Header h;
    h.id = r.id(QStringLiteral("AutoID"));
    h.billNo = r.text(QStringLiteral("BillNo"));
    h.billType = r.integer(QStringLiteral("BillType"));
    h.store = r.id(QStringLiteral("StoreID"));
    h.store2 = r.id(QStringLiteral("StoreID2"));
    // A store that exists is named; one without a name by its id.
    auto name = [&](const char* known, const char* column, qint64 store) {
        if (r.isNull(QString::fromLatin1(known))) return QString();
        const QString n = r.text(QString::fromLatin1(column));
        return n.isEmpty() ? QString::number(store) : n;
    };
    h.storeName = name("Known", "StoreName", h.store);
    h.storeName2 = name("Known2", "StoreName2", h.store2);
    h.approved = !r.isNull(QStringLiteral("SHDate"));
    h.version = r.text(QStringLiteral("UpdateTime"));
    h.date = r.dateTime(QStringLiteral("dtDate"));
    return h;
}

QStringList approvedDrawingDocuments(Tfm_DM& dm, const QString& requisitionNo) {
    // The drawing documents' numbers first, so that each header is looked up
    // once rather than once per line.
    QStringList out;
    for (const Row& r : dm.cached(QStringLiteral("SELECT A.BillNo FROM tRKMaster A WHERE A.BillType IN (?, ?) AND A.SHDate IS NOT NULL "
                                                 "AND A.BillNo IN (SELECT B.BillNo FROM tRKDetail B WHERE B.LYDetailID IN "
                                                 "(SELECT autoid FROM tRKDetail WHERE BillNo = ?)) ORDER BY A.AutoID"))
                             .rows({toInt(TBillType::btHY), toInt(TBillType::btTH), requisitionNo.trimmed()}))
        out << r.text(QStringLiteral("BillNo"));
    return out;
}

std::optional<StockRefusal> drawingRefusal(Tfm_DM& dm, const QString& billNo, TBillType kind) {
    Drawing drawing;
    std::vector<qint64> named;
    for (const Row& r : dm.cached(QStringLiteral("SELECT LYDetailID, sl FROM tRKDetail WHERE BillNo = ?")).rows({billNo.trimmed()})) {
        const qint64 id = r.id(QStringLiteral("LYDetailID"));
        named.push_back(id);
        if (id > 0) drawing.add(id, r.decimal(QStringLiteral("sl")));
    }
    const std::vector<qint64> drawnFrom = distinctIds(std::move(named));
    QSet<QString> numbers;
    StockRefusal unapproved;
    unapproved.kind = StockRefusalKind::RequisitionUnapproved;
    requisitionHeaders(dm, drawnFrom, false, [&](const Row& h) {
        numbers.insert(h.text(QStringLiteral("BillNo")).toCaseFolded());
        if (h.isNull(QStringLiteral("SHDate"))) unapproved.bills << h.text(QStringLiteral("BillNo"));
    });
    if (!unapproved.bills.isEmpty()) return unapproved;
    return beyondTheLine(dm, kind, drawing, +1, requisitionLines(dm, drawnFrom, numbers));
}

QStringList settlingDocuments(Tfm_DM& dm, const QString& billNo) {
    QStringList out;
    for (const Row& r : dm.cached(QStringLiteral("SELECT DISTINCT BillNo FROM tSFKDetail WHERE YWBillNo = ? ORDER BY BillNo")).rows({billNo}))
        out << r.text(QStringLiteral("BillNo"));
    return out;
}

ProcedureResult p_UpdateStore(Tfm_DM& dm, qint64 id, const QString& approver, std::optional<TBillType> kind) {
    return run(dm, id, kind, true, [&](const Header& h, TBillType k) { approveDocument(dm, h, k, approver); });
}

ProcedureResult p_UndoUpdateStore(Tfm_DM& dm, qint64 id, std::optional<TBillType> kind) {
    return run(dm, id, kind, false, [&](const Header& h, TBillType k) { undoDocument(dm, h, k); });
}

}  // namespace lnjxc::stockcore
