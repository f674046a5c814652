#pragma once
// The stock of each key at the end of each month it moved in (tStockMonth),
// kept by the stock procedures inside the transaction that approves or
// un-approves, under the locks of the keys' balances: whoever writes a key's
// month ends holds its balance row first, so these rows need no lock order of
// their own.
#include "data/Decimal.h"
#include "stock/detail/StockBook.h"

#include <QDateTime>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::stockcore {

// yyyymm of a document date; 0 for a document without one (its movements
// count before every month).
int monthOf(const QDateTime& date);

// What a document moved on one key. `latest`: the key has no month end after
// the document's month, so that month's end is the key's balance as the
// document leaves it (`closingSl`, `closingJe`).
struct KeyMove {
    Key key;
    Decimal sl, je;
    bool latest = false;
    Decimal closingSl, closingJe;
};

// The move on `k` with the balance it leaves: a balance whose last month is
// `month` has no month end after it.
KeyMove keyMove(const Key& k, Decimal sl, Decimal je, const Balance& after, int month);

// Adds each move to the key's month end of `month` and of every later month
// the key has one for; a key without a row for `month` gets one, opened from
// its nearest earlier month end. Rows that come to nothing stay (they still
// say what the key held). Throws DbError.
void addToMonthEnds(Tfm_DM& dm, int month, const std::vector<KeyMove>& moves);

}  // namespace lnjxc::stockcore
