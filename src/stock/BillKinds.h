#pragma once
#include <QString>
#include <optional>

namespace lnjxc {

// The kinds of stock documents (tRKMaster.BillType). 5 is not used.
enum class TBillType : int {
    btCG = 1,   // 采购进货单 purchase receipt
    btPF = 2,   // 批发出库单 wholesale issue
    btLS = 3,   // 零售出库单 retail issue
    btDB = 4,   // 库存调拨单 stock transfer
    btLY = 6,   // 维修领用单 repair requisition
    btHY = 7,   // 领用转耗用单 requisition to consumption
    btTH = 8,   // 领用退回单 requisition return
    btRK = 9,   // 其他入库单 other receipt
    btCK = 10,  // 其他出库单 other issue
    btCT = 11,  // 采购退货单 purchase return
    btLT = 12,  // 零售退货单 retail return
    btPT = 13,  // 批发退货单 wholesale return
    btPD = 14,  // 库存盘点单 stocktaking
    btTJ = 15,  // 库存调价单 cost re-pricing
    btRJ = 16,  // 旧件入库单 old-parts intake
};

// Stored number -> kind; nullopt for 5, NULL (0) and anything unknown.
std::optional<TBillType> billTypeFromInt(int value);
inline int toInt(TBillType t) { return int(t); }

// The two-letter bill-number prefix ("CG").
QString billPrefix(TBillType t);
// The document's caption ("采购进货单").
QString billCaption(TBillType t);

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
