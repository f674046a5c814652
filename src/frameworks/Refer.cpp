/*
 * Opens a catalogue's list form as a modal picker and copies the chosen row's values into a
 * TRefer. PickerOpener::current hands out the opener set by install, otherwise the file's
 * FormPickerOpener. TRefer::openPicker closes any earlier picker, picks an owner window, runs the
 * opener and keeps the returned form in PickForm until CloseRefer or the destructor deletes it.
 * LookupRecord first lets LookupService resolve the typed text and opens the picker only when that
 * service asks for it.
 */
#include "frameworks/Refer.h"

#include "frameworks/AppContext.h"
#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/ListBase.h"

#include <QApplication>
#include <QTimer>

namespace lnjxc {

namespace {

// The program's picker: the registered list class, created under its plain form
// name in picker mode, shown modally.
class FormPickerOpener : public PickerOpener {
public:
    Outcome open(AppContext& ctx, const CatalogueInfo& catalogue, const PickFilter& filter, QWidget* owner) override {
        Outcome out;
        QWidget* w = FormRegistry::create(catalogue.className, ctx, nullptr);
        auto* list = qobject_cast<TListBase*>(w);
        // A class that is not a TListBase is deleted at once and the default Outcome goes back:
        // Cancel, no form, no row.
        if (!list) {
            delete w;
            return out;
        }
        list->setObjectName(catalogue.formName);
        list->SelectMode = TSelectMode::Picker;
        list->PickerFilter = filter;
        // The picker must outlive exec so its grid can still be read below; the caller frees it
        // through PickForm.
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        // A window of its own owned by the calling form: it comes up in front
        // of that form and takes the keyboard.
        list->setParent(owner ? owner->window() : nullptr,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        list->setWindowModality(Qt::ApplicationModal);
        out.form = list;
        // A zero-delay shot runs once exec has entered its event loop and the window is shown, so
        // raising and activating take effect then.
        QTimer::singleShot(0, list, [list] {
            list->raise();
            list->activateWindow();
        });
        // The current row is read whatever the result; LookupService::valuesOf decides what it
        // yields.
        out.result = modalResultOf(list->exec());
        if (list->grid()->isOpen() && !list->grid()->isEmpty())
            out.current = list->grid()->currentRecord();
        // The keyboard goes back to the form the picker belongs to.
        if (owner && owner->window()->isVisible()) owner->window()->activateWindow();
        return out;
    }
};

FormPickerOpener programOpener;
PickerOpener* installedOpener = nullptr;

}  // namespace

// After install(nullptr) the file's FormPickerOpener is used again.
PickerOpener& PickerOpener::current() { return installedOpener ? *installedOpener : programOpener; }
void PickerOpener::install(PickerOpener* opener) { installedOpener = opener; }

// Copies every field, except that Code is kept unchanged unless withCode is set.
void TRefer::assign(const ReferValues& v, bool withCode) {
    AutoID = v.AutoID;
    Name = v.Name;
    if (withCode) Code = v.Code;
    Rate = v.Rate;
    ChargeItem = v.ChargeItem;
}

// Owner order: the stored owner, else the active modal widget, else the active window. AutoID and
// Name are always replaced; Code only from SelectRecord on tEmployee or tProductClass; Rate only
// for tEmployee or dictionary catalogues; ChargeItem only for dictionary catalogues. For example,
// SelectRecord on tEmployee that is not a dictionary sets all but ChargeItem.
TModalResult TRefer::openPicker(const CatalogueInfo& cat, const PickFilter& filter, bool fromSelect) {
    // Closing first keeps a second pick on the same TRefer from leaving the earlier picker alive.
    CloseRefer();
    QWidget* owner = owner_ ? owner_.data() : QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    PickerOpener::Outcome out = PickerOpener::current().open(ctx_, cat, filter, owner);
    PickForm = out.form;
    const ReferValues v = LookupService::valuesOf(ctx_.session, cat, out.current ? &*out.current : nullptr, fromSelect);
    AutoID = v.AutoID;
    Name = v.Name;
    const bool employee = cat.table == QLatin1String("tEmployee");
    if (fromSelect && (employee || cat.table == QLatin1String("tProductClass"))) Code = v.Code;
    if (employee || cat.dictionary) Rate = v.Rate;
    if (cat.dictionary) ChargeItem = v.ChargeItem;
    return out.result;
}

TModalResult TRefer::SelectRecord(const QString& formName, const PickFilter& filter) {
    const CatalogueInfo* cat = findCatalogue(formName);
    if (!cat) return TModalResult::Cancel;
    return openPicker(*cat, filter, true);
}

// Resolved copies the values without Code and returns Ok; OpenPicker opens the picker with
// fromSelect off, so Code is not touched there either; Failed gives Cancel.
TModalResult TRefer::LookupRecord(const QString& formName, const QString& text, const PickFilter& filter, int mustPick) {
    const CatalogueInfo* cat = findCatalogue(formName);
    if (!cat) return TModalResult::Cancel;
    const LookupService::Result r = LookupService::lookup(ctx_.dm, ctx_.session, formName, text, filter, mustPick);
    switch (r.outcome) {
    case LookupService::Outcome::Resolved: assign(r.values, false); return TModalResult::Ok;
    case LookupService::Outcome::OpenPicker: return openPicker(*cat, filter, false);
    case LookupService::Outcome::Failed: break;
    }
    return TModalResult::Cancel;
}

void TRefer::CloseRefer(const QString&) {
    // PickForm is a QPointer, so a picker already destroyed reads as null here and is not deleted
    // twice. The form name argument is not used.
    if (PickForm) delete PickForm.data();
    PickForm = nullptr;
}

}  // namespace lnjxc
