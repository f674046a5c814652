#pragma once
#include "data/Vocabulary.h"

#include <QString>

namespace lnjxc {

// How a kind moves stock when approved.
enum class StockEffect {
    Receipt,      // into StoreID at the line's price (1, 9, 16)
    CustomerReturn,  // into StoreID at the current cost (12, 13)
    RequisitionReturn,  // into StoreID at the requisition line's cost (8)
    Issue,        // out of StoreID at the current cost (2, 3, 6, 10, 11)
    Transfer,     // out of StoreID, into StoreID2 at the cost taken out (4)
    Stocktaking,  // each key changed by yksl (14)
    Repricing,    // the line's quantity gets the new cost dj (15)
    None,         // consumption: no stock movement (7)
};
StockEffect stockEffect(TBillType t);
// Kinds whose approval records the cost price in the lines' cbj.
bool recordsLineCost(TBillType t);

// The two conditions of goods; part of the stock key.
inline QString statusSound() { return QStringLiteral("完好"); }
inline QString statusDamaged() { return QStringLiteral("破损"); }

}  // namespace lnjxc
