/*
 * Keeps tStockMonth, the stock of each key at the end of each month, in step with the balance
 * changes of approval and un-approval. monthOf turns a document date into a month number, keyMove
 * pairs a key's net change with the balance it leaves, and addToMonthEnds writes a batch of such
 * moves for one month. A move in the key's last month is written by writeClosings as the balance
 * itself. Every other move first opens the month's row from the nearest earlier one when it is
 * missing, then adds its change to that month and every later one.
 */
#include "stock/detail/StockMonths.h"

#include "data/Database.h"
#include "stock/detail/BulkSql.h"

namespace lnjxc::stockcore {

// The month number is year times 100 plus month, so the numbers order as the months do. An invalid
// date gives 0, which lies below every real month.
int monthOf(const QDateTime& date) {
    if (!date.isValid()) return 0;
    return date.date().year() * 100 + date.date().month();
}

KeyMove keyMove(const Key& k, Decimal sl, Decimal je, const Balance& after, int month) {
    KeyMove m{k, sl, je};
    // A balance whose last month is still `month` moved in no later month, so this month's end
    // must equal the balance left behind. Other moves keep latest false and are applied as deltas.
    if (after.lastMonth == month) {
        m.latest = true;
        m.closingSl = after.sl;
        m.closingJe = after.je;
    }
    return m;
}

namespace {

// Keys with no month end after `month`: that month's end is written as the
// balance itself, in one statement per key (SQLite) or for all (PostgreSQL).
void writeClosings(Tfm_DM& dm, int month, const std::vector<const KeyMove*>& moves) {
    // An upsert: the row is set to the balance whether it existed or not, so no earlier month end
    // has to be read.
    if (moves.empty()) return;
    const QString head = QStringLiteral("INSERT INTO tStockMonth (StoreID, SPID, Status, Month, sl, je) ");
    const QString tail = QStringLiteral(" ON CONFLICT (StoreID, SPID, Status, Month) DO UPDATE SET sl = EXCLUDED.sl, je = EXCLUDED.je");
    if (dm.dialect().isSQLite()) {
        PreparedStatement& put = dm.cached(head + QStringLiteral("VALUES (?, ?, ?, ?, ?, ?)") + tail);
        for (const KeyMove* m : moves)
            put.exec({m->key.store, m->key.spid, m->key.status, month, m->closingSl.toVariant(), m->closingJe.toVariant()});
        return;
    }
    std::vector<QVariantList> rows;
    rows.reserve(moves.size());
    for (const KeyMove* m : moves) rows.push_back({m->key.store, m->key.spid, m->key.status, m->closingSl.toVariant(), m->closingJe.toVariant()});
    // Parameters bind in the order their placeholders appear in the text: the month for CAST(? AS
    // INTEGER) first, then the five column arrays.
    dm.cached(head + QStringLiteral("SELECT V.s, V.g, V.st, CAST(? AS INTEGER), V.q, V.v FROM unnest(CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), "
                                    "CAST(? AS CITEXT[]), CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[])) AS V(s, g, st, q, v)") + tail)
        .exec(QVariantList{month} + columnArrays(dm, rows, 5));
}

}  // namespace

void addToMonthEnds(Tfm_DM& dm, int month, const std::vector<KeyMove>& all) {
    std::vector<const KeyMove*> closings;
    std::vector<KeyMove> moves;
    for (const KeyMove& m : all) {
        // The pointers into `all` stay valid for the whole call, because `all` is not changed.
        if (m.latest) closings.push_back(&m);
        else moves.push_back(m);
    }
    writeClosings(dm, month, closings);
    if (moves.empty()) return;
    if (dm.dialect().isSQLite()) {
        // In the process a kept statement per key costs less than building a
        // list: the month's row where it is missing, then the month and the
        // later ones.
        PreparedStatement& open = dm.cached(QStringLiteral(
            "INSERT INTO tStockMonth (StoreID, SPID, Status, Month, sl, je) SELECT ?, ?, ?, ?, "
            "COALESCE((SELECT P.sl FROM tStockMonth P WHERE P.StoreID = ? AND P.SPID = ? AND P.Status = ? AND P.Month < ? "
            "ORDER BY P.Month DESC LIMIT 1), 0), "
            "COALESCE((SELECT P.je FROM tStockMonth P WHERE P.StoreID = ? AND P.SPID = ? AND P.Status = ? AND P.Month < ? "
            "ORDER BY P.Month DESC LIMIT 1), 0) WHERE 1 = 1 ON CONFLICT (StoreID, SPID, Status, Month) DO NOTHING"));
        const QString addSql = QStringLiteral(
            "UPDATE tStockMonth SET sl = sl + ?, je = je + ? WHERE StoreID = ? AND SPID = ? AND Status = ? AND Month >= ?");
        PreparedStatement& add = dm.cached(addSql);
        for (const KeyMove& m : moves) {
            const QVariantList key{m.key.store, m.key.spid, m.key.status, month};
            // The key is bound three times: once for the inserted columns and once for each
            // subquery that reads the nearest earlier month end (0 when there is none). SQLite
            // needs the WHERE to parse ON CONFLICT after INSERT ... SELECT, and DO NOTHING keeps
            // an existing row.
            open.exec(key + key + key);
            // Adds to `month` and every later month end. Example: month ends at M1 (sl 5) and M3,
            // and a move of +2 in M2 between them, open M2 at 5 and add 2 to both M2 and M3. The
            // row just ensured must match, or DbError is thrown.
            if (add.exec(QVariantList{m.sl.toVariant(), m.je.toVariant()} + key) < 1)
                throw DbError(QStringLiteral("a month end was not found after it was made"), addSql);
        }
        return;
    }
    // One statement each for all the keys.
    std::vector<QVariantList> rows;
    rows.reserve(moves.size());
    for (const KeyMove& m : moves) rows.push_back({m.key.store, m.key.spid, m.key.status, m.sl.toVariant(), m.je.toVariant()});
    // Parameters follow the placeholder order: the month, the three key arrays, then the month
    // again for the lateral lookup's Month < ?.
    dm.cached(QStringLiteral(
                  "INSERT INTO tStockMonth (StoreID, SPID, Status, Month, sl, je) SELECT V.s, V.g, V.st, CAST(? AS INTEGER), COALESCE(P.sl, 0), COALESCE(P.je, 0) "
                  "FROM unnest(CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), CAST(? AS CITEXT[])) AS V(s, g, st) "
                  "LEFT JOIN LATERAL (SELECT T.sl, T.je FROM tStockMonth T WHERE T.StoreID = V.s AND T.SPID = V.g AND T.Status = V.st "
                  "AND T.Month < ? ORDER BY T.Month DESC LIMIT 1) P ON TRUE ON CONFLICT (StoreID, SPID, Status, Month) DO NOTHING"))
        .exec(QVariantList{month} + columnArrays(dm, rows, 3) + QVariantList{month});
    const QString addSql = QStringLiteral(
        "UPDATE tStockMonth AS T SET sl = T.sl + V.dq, je = T.je + V.dv FROM unnest(CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), "
        "CAST(? AS CITEXT[]), CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[])) AS V(s, g, st, dq, dv) "
        "WHERE T.StoreID = V.s AND T.SPID = V.g AND T.Status = V.st AND T.Month >= ?");
    // Each key matches at least its own month row, so fewer affected rows than rows sent means a
    // key found no month end.
    if (dm.cached(addSql).exec(columnArrays(dm, rows, 5) + QVariantList{month}) < int(rows.size()))
        throw DbError(QStringLiteral("a month end was not found after it was made"), addSql);
}

}  // namespace lnjxc::stockcore
