#pragma once
#include "frameworks/LookupService.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace lnjxc {

struct AppContext;

// Opens a catalogue's list form as a modal picker. The program's opener creates
// the registered list class under its plain form name in picker mode; tests
// install their own.
class PickerOpener {
public:
    struct Outcome {
        TModalResult result = TModalResult::Cancel;  // Ok: a row was chosen
        QWidget* form = nullptr;    // the picker, freed by the caller
        std::optional<Row> current; // the list's current row, when its list is open and not empty
    };
    virtual ~PickerOpener() = default;
    // `owner`: the window the picker belongs to and comes up in front of.
    virtual Outcome open(AppContext& ctx, const CatalogueInfo& catalogue, const PickFilter& filter, QWidget* owner) = 0;

    static PickerOpener& current();
    // nullptr restores the program's opener.
    static void install(PickerOpener* opener);
};

// The picker and lookup object: create one per pick in the caller's context,
// call SelectRecord or LookupRecord, read the fields when the result is 1, then
// CloseRefer (the destructor closes too). The picker belongs to `owner`, the
// calling form, and comes up in front of it; without one, the active window.
class TRefer {
public:
    explicit TRefer(AppContext& ctx, QWidget* owner = nullptr) : ctx_(ctx), owner_(owner) {}
    ~TRefer() { CloseRefer(); }
    TRefer(const TRefer&) = delete;
    TRefer& operator=(const TRefer&) = delete;

    TRecordId AutoID;  // none when nothing was chosen
    QString Name;
    QString Code;
    Decimal Rate;
    QString ChargeItem;
    QPointer<QWidget> PickForm;

    // Opens the picker of the form name; Ok when the operator chose a row,
    // Cancel when the picker was left or the form name is unknown.
    TModalResult SelectRecord(const QString& formName, const PickFilter& filter = {});
    // Resolves typed text: Ok when the fields hold a usable result (unique
    // match, a row chosen in the picker, accepted free text), otherwise Cancel.
    TModalResult LookupRecord(const QString& formName, const QString& text, const PickFilter& filter = {}, int mustPick = 1);
    // Frees the picker form, if any.
    void CloseRefer(const QString& formName = {});

    ReferValues values() const { return {AutoID, Name, Code, Rate, ChargeItem}; }

private:
    TModalResult openPicker(const CatalogueInfo& cat, const PickFilter& filter, bool fromSelect);
    void assign(const ReferValues& v, bool withCode);
    AppContext& ctx_;
    QPointer<QWidget> owner_;
};

}  // namespace lnjxc
