#pragma once
#include "data/Schema.h"

#include <QString>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// tStoreBalance.FirstMonth of a key that never moved: after every month.
inline constexpr int kNoMonthYet = 999999;

// Schema steps of the stock documents, the current stock and the movement record.
void appendStockMigrations(std::vector<Migration>& out);

// An index of the document tables besides their keys and the bill-number
// indexes: the stock core never needs one of these to write, so a bulk load
// that owns the database may drop them and build them after.
struct SecondaryIndex {
    QString name;
    QString table;
    QString columns;
};
const std::vector<SecondaryIndex>& documentSecondaryIndexes();

void createSecondaryIndex(Tfm_DM& dm, const SecondaryIndex& index);
void dropSecondaryIndex(Tfm_DM& dm, const SecondaryIndex& index);

}  // namespace lnjxc
