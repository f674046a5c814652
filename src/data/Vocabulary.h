#pragma once
// The words shared by the lists, the edit dialogs, the documents and their
// openers. Stored numbers and the opener protocol's texts ("-1", "0") are
// converted here, at the boundary, and nowhere else.
#include <QString>
#include <QVariant>
#include <compare>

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
