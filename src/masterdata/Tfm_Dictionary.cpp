/*
 * Edits and lists dictionary entries, one kind at a time. The toolbar combo box picks the kind,
 * but in a picker currentKind() takes the picker filter's kind instead. That kind drives the SQL
 * filter, the columns shown, and the kind and caption handed to each new Tfm_DictionaryEdit. The
 * editor stamps its kind on new records, scopes code proposals to it and hides the boxes the kind
 * does not use. Edit and delete first pass kindAndRows, then refuse built-in or stopped entries,
 * and for the store kind also entries that ListService reports as in use.
 */
#include "masterdata/Tfm_Dictionary.h"

#include "frameworks/Grid.h"
#include "frameworks/ListService.h"
#include "masterdata/Dictionary.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>

namespace lnjxc {

// ---------------------------------------------------------------- dialog

Tfm_DictionaryEdit::Tfm_DictionaryEdit(AppContext& ctx, int kind, const QString& caption, QWidget* parent)
    : Tfm_BaseSingleEdit(ctx, dictionaryEdit(), parent), DictClass(kind) {
    setObjectName(QStringLiteral("fm_DictionaryEdit"));
    setPageCaption(caption);
    // Boxes the kind does not use are hidden; the others close up.
    setFieldVisible(QStringLiteral("spdl"), dictionaryKindHasCategories(kind));
    setFieldVisible(QStringLiteral("sfbz"), dictionaryKindHasPrice(kind));
}

// Hands the base the column and value that bound the code scope: only rows whose ccode equals this
// editor's kind.
std::vector<ColumnValue> Tfm_DictionaryEdit::CodeScope() const { return {{QStringLiteral("ccode"), DictClass}}; }

// A new entry must carry its kind because the list filters on ccode; without it the saved row
// would not appear under the kind that was selected.
void Tfm_DictionaryEdit::NewRecord() { dst_List()->setValue(QStringLiteral("ccode"), DictClass); }

// ---------------------------------------------------------------- list

Tfm_Dictionary::Tfm_Dictionary(AppContext& ctx, QWidget* parent) : Tfm_BaseSingle(ctx, dictionaryList(), parent) {
    cmb_Kind = new QComboBox(ToolBar);
    cmb_Kind->setObjectName(QStringLiteral("cmb_Kind"));
    // Each item keeps its kind as user data, which selectorKind reads back; the display text feeds
    // the editor caption and the report variable.
    for (const DictKindInfo& k : dictionarySelectorKinds()) cmb_Kind->addItem(k.name, toInt(k.kind));
    cmb_Kind->setCurrentIndex(0);  // the first kind, without loading
    auto* label = new QLabel(QStringLiteral(" 信息分类："), ToolBar);
    label->setBuddy(cmb_Kind);
    // The label and combo are inserted before the toolbar's last action, so both sit just left of
    // it.
    QAction* search = ToolBar->actions().constLast();  // the search panel
    ToolBar->insertWidget(search, label);
    ToolBar->insertWidget(search, cmb_Kind);
    // The list reloads only while the form is visible, so setting the index during construction
    // loads nothing and the first load comes from the base FormShow.
    connect(cmb_Kind, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible()) LoadList();
    });
}

// With no current item this returns 0, which kindAndRows treats as no kind chosen; otherwise it
// returns the kind stored in the item's data.
int Tfm_Dictionary::selectorKind() const { return cmb_Kind->currentIndex() < 0 ? 0 : cmb_Kind->currentData().toInt(); }

int Tfm_Dictionary::currentKind() const { return isPicker() ? PickerFilter.dictKind : selectorKind(); }

void Tfm_Dictionary::FormShow() {
    if (isPicker()) {
        // Signals are blocked so that setting the picker's kind does not fire a load before the
        // base show; the combo is then disabled so the user cannot switch kinds.
        const QSignalBlocker block(cmb_Kind);
        cmb_Kind->setCurrentIndex(dictionarySelectorIndex(PickerFilter.dictKind));
        cmb_Kind->setEnabled(false);
    }
    Tfm_BaseSingle::FormShow();
}

// Binds the current kind as the only parameter: for example, kind 3 gives A.ccode=? with 3. With
// no kind chosen, it binds 0.
SqlFilter Tfm_Dictionary::ListFilter() const { return SqlFilter(QStringLiteral("A.ccode=?"), {currentKind()}); }

void Tfm_Dictionary::LoadList() {
    Tfm_BaseSingle::LoadList();
    // The categories and the price belong to some kinds only.
    const int kind = currentKind();
    // Column visibility is reset after every base load, so switching kinds also updates which
    // columns show.
    grid()->setColumnShown(QStringLiteral("spdl"), dictionaryKindHasCategories(kind));
    grid()->setColumnShown(QStringLiteral("sfbz"), dictionaryKindHasPrice(kind));
}

bool Tfm_Dictionary::kindAndRows() {
    // Tests the selector's kind rather than currentKind, so a picker fails here when its selector
    // has no current item.
    if (selectorKind() == 0) {
        info(dictionaryNoKind());
        return false;
    }
    // A closed grid fails without a message; an open but empty grid gets a notice.
    if (!grid()->isOpen()) return false;
    if (grid()->isEmpty()) {
        info(dictionaryNoData());
        return false;
    }
    return true;
}

bool Tfm_Dictionary::BeforeEdit() {
    if (!kindAndRows()) return false;
    const std::optional<Row> row = grid()->currentRecord();
    // Only the focused row is edited, so only that row is compared with the built-in stop value.
    if (row && row->integer(QStringLiteral("stop")) == kBuiltInStop) {
        info(builtInEditRefusal(row->text(QStringLiteral("code")), row->text(QStringLiteral("name"))));
        return false;
    }
    return true;
}

bool Tfm_Dictionary::BeforeDelete() {
    if (!kindAndRows()) return false;
    const std::optional<Row> row = grid()->currentRecord();
    // Here only the focused row is tested for stop value 1.
    if (row && row->integer(QStringLiteral("stop")) == 1) {
        info(stoppedDeleteRefusal());
        return false;
    }
    return true;
}

bool Tfm_Dictionary::RefuseDelete() {
    // Computed once, because every row in the list shares the same kind.
    const bool stores = currentKind() == toInt(TDictKind::Store);
    // Walks the rows to delete in order and returns true at the first refused row. It first moves
    // the grid to that row, so the message matches the highlighted row.
    for (int r : rowsToDelete()) {
        const Row& row = grid()->rows().at(r);
        if (row.integer(QStringLiteral("stop")) == kBuiltInStop) {
            grid()->setCurrentRow(r);
            info(builtInDeleteRefusal(row.text(QStringLiteral("code")), row.text(QStringLiteral("name"))));
            return true;
        }
        // Other kinds are named by their text in the documents and may go while in use.
        if (!stores) continue;
        // Each store row is checked on its own against storeUsage, so the first store found in use
        // is the one reported.
        const ListService::Refusal refusal = ListService::deleteRefusal(ctx().dm, storeUsage(), {row});
        if (refusal) {
            grid()->setCurrentRow(r);
            info(refusal.message);
            return true;
        }
    }
    return false;
}

TEditBase* Tfm_Dictionary::CreateEditor() {
    // A picker of a kind the selector does not offer names the kind itself.
    const QString caption = cmb_Kind->currentText().isEmpty() ? dictionaryKindName(currentKind()) : cmb_Kind->currentText();
    return new Tfm_DictionaryEdit(ctx(), currentKind(), caption, this);
}

void Tfm_Dictionary::DefineReportVariables(std::vector<ReportVariable>& vars) {
    Tfm_BaseSingle::DefineReportVariables(vars);
    // This only declares the variable; FillReportVariables sets its value from the selector's
    // text.
    vars.push_back({QStringLiteral("报表变量"), QStringLiteral("字典类别"), QStringLiteral("字典类别")});
}

void Tfm_Dictionary::FillReportVariables(std::vector<ReportVariable>& vars) {
    Tfm_BaseSingle::FillReportVariables(vars);
    // Runs after the base fill and matches by name, so only the 字典类别 entry gets the selector text,
    // passed through dictionaryKindVariable.
    for (ReportVariable& v : vars)
        if (v.name == QStringLiteral("字典类别")) v.value = dictionaryKindVariable(cmb_Kind->currentText());
}

}  // namespace lnjxc
