#pragma once
// Forms under test: dialogs and lists shown without a modal loop, and a picker
// window that answers by script.
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"
#include "frameworks/Refer.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lnjxc::test {

// An edit dialog shown without its modal loop; it outlives its closing so its
// result can be read. Further arguments go to the dialog's constructor.
template <class Dialog, class... Args>
std::unique_ptr<Dialog> showDialog(AppContext& ctx, TOpenMode mode, TRecordId id, Args&&... args) {
    auto d = std::make_unique<Dialog>(ctx, std::forward<Args>(args)...);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->OpenMode = mode;
    d->RecordID = id;
    d->show();
    return d;
}

// A list shown under an instance name ("fm_Xchild" a window, "fm_X" a picker).
template <class Form>
std::unique_ptr<Form> showList(AppContext& ctx, const QString& instance, TSelectMode mode = TSelectMode::List) {
    auto f = std::make_unique<Form>(ctx);
    f->setObjectName(instance);
    f->SelectMode = mode;
    f->resize(1100, 560);
    f->show();
    return f;
}

// Stands in for the picker window: records what it was opened with and
// answers with a scripted result and row.
class ScriptedPicker : public PickerOpener {
public:
    ScriptedPicker() { install(this); }
    ~ScriptedPicker() override { install(nullptr); }
    Outcome open(AppContext&, const CatalogueInfo& cat, const PickFilter& filter) override {
        opened << cat.formName;
        filters.push_back(filter);
        Outcome o;
        o.result = result;
        o.current = row;
        return o;
    }
    QStringList opened;
    std::vector<PickFilter> filters;
    TModalResult result = TModalResult::Cancel;
    std::optional<Row> row;
};

}  // namespace lnjxc::test
