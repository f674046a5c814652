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

// What a document moved on one key.
struct KeyMove {
    Key key;
    Decimal sl, je;
};

// Adds each move to the key's month end of `month` and of every later month
// the key has one for; a key without a row for `month` gets one, opened from
// its nearest earlier month end. Rows that come to nothing stay (they still
// say what the key held). Throws DbError.
void addToMonthEnds(Tfm_DM& dm, int month, const std::vector<KeyMove>& moves);

}  // namespace lnjxc::stockcore
