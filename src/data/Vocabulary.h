#pragma once
// The words shared by the lists, the edit dialogs, the documents and their
// openers, and the stored vocabularies (document kinds, dictionary kinds). Stored numbers and the opener protocol's texts ("-1", "0") are
// converted here, at the boundary, and nowhere else.
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>
#include <vector>

namespace lnjxc {

// How a dialog or document is opened (0 view, 1 add, 2 edit in the opener protocol).
enum class TOpenMode { View = 0, Add = 1, Edit = 2 };

// The modal result of the program's dialogs and pickers: Ok (1) when a row was
// saved or chosen, Cancel (2) when the dialog was left; None before it ran.
enum class TModalResult { None = 0, Ok = 1, Cancel = 2 };
// The dialog's integer result as the program reads it: 1 is Ok, anything else Cancel.
inline TModalResult modalResultOf(int result) { return result == 1 ? TModalResult::Ok : TModalResult::Cancel; }
inline int toInt(TModalResult r) { return int(r); }

// A list opened as a window of its own, or as a modal picker for another form.
enum class TSelectMode { List = 0, Picker = 1 };

// The send state of a message in the SMS outbox (TSMSTASK.SENDFLAG). The
// program queues messages as Pending; the outside sender sets Sent or Failed.
enum class TSmsSendFlag { Pending = 0, Sent = 1, Failed = 2 };

// What a tree list adds: a node beside the current one ("添加同级") or below it ("添加下级").
enum class TAddKind { Sibling = 1, Child = 2 };

// The kinds of stock and trade documents (tRKMaster.BillType). 5 is not used.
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
// Every kind, in stored order.
const std::vector<TBillType>& billTypes();

// The two-letter bill-number prefix ("CG").
QString billPrefix(TBillType t);
// The document's caption ("采购进货单").
QString billCaption(TBillType t);
// The class of the kind's document form ("Tfm_CGGLEdit"), registered by its subsystem.
QString billFormClass(TBillType t);
// The kind's right module ("0401"); an operation's right appends its two digits.
QString billRights(TBillType t);

// The kinds of dictionary entries (tBase.ccode).
enum class TDictKind {
    Store = 1,
    GoodsCategory = 2,
    Brand = 3,
    Grade = 4,
    Unit = 5,
    ItemSource = 6,
    PaymentMethod = 7,
    ItemUse = 8,
    IncomeItem = 9,
    ExpenseItem = 10,
    ServiceType = 11,
    ReportedFault = 12,
    InfoSource = 13,
    ServiceNature = 14,
    ServiceMode = 15,
    CustomerType = 16,
    FaultCause = 17,
    RepairMeasure = 18,
    OverdueReason = 19,
    RepairItem = 20,
    FollowUpItem = 21,
    SmsAccount = 9999,
};
constexpr int toInt(TDictKind k) { return int(k); }

// The key of a catalogue row or document (AutoID). "None" stands for a row
// that does not exist yet (a new record: "-1" in the opener protocol) and for
// no choice (a picker left: "0"); it is stored as NULL or, where the column
// says so, 0 (the parent of a top-level tree node).
class TRecordId {
public:
    constexpr TRecordId() = default;
    constexpr explicit TRecordId(qint64 id) : id_(id > 0 ? id : 0) {}
    static constexpr TRecordId none() { return {}; }
    // Text of a row or a box: blank, "-1", "0" and anything that is not a
    // positive whole number are none.
    static TRecordId fromText(const QString& text) {
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        return ok ? TRecordId(v) : none();
    }
    static TRecordId fromVariant(const QVariant& v) {
        if (v.isNull()) return none();
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return ok ? TRecordId(n) : fromText(v.toString());
    }

    constexpr bool isNone() const { return id_ == 0; }
    constexpr explicit operator bool() const { return id_ != 0; }
    // The key; 0 for none.
    constexpr qint64 value() const { return id_; }
    // The value bound to a key column: the id, or NULL for none.
    QVariant toVariant() const { return isNone() ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(id_); }
    // Decimal text of the key; empty for none.
    QString toString() const { return isNone() ? QString() : QString::number(id_); }

    friend constexpr bool operator==(TRecordId a, TRecordId b) = default;
    friend constexpr std::strong_ordering operator<=>(TRecordId a, TRecordId b) = default;

private:
    qint64 id_ = 0;
};

}  // namespace lnjxc
