#pragma once
// The query form base. A query is one declaration (QueryDefinition); its form
// is this base over it, registered by the declaration's class name
// (registerDeclaredQueries), and named in code as TDeclaredQuery<"Tfm_CGJHCX", …>.
//
// The base builds the filter panel, loads the rows under the bound filter
// (the default period: today less DefaultQueryMonths months plus one day, to
// today), keeps the footer sums exact and signed by kind, draws unapproved
// rows purple, opens the row's document in the right mode under the kind's
// right, refuses and performs edits, deletes and approvals through the
// documents of its table (each checked again inside its transaction),
// switches captions with the chosen kind, drills from a group into the lines
// behind it, and prints with the report variables.
#include "frameworks/GridForm.h"
#include "frameworks/QueryDefinition.h"

#include <cstddef>

class QAction;
class QComboBox;
class QDateEdit;

namespace lnjxc {

class QueryDocuments;
class TQueryFilterPanel;

class Tfm_BaseOperate : public TGridForm {
    Q_OBJECT
public:
    Tfm_BaseOperate(AppContext& ctx, const QueryDefinition& definition, QWidget* parent);
    ~Tfm_BaseOperate() override;

    const QueryDefinition& definition() const { return def_; }

    // ---- fields
    SqlFilter CurrentWhere;       // the filter of the last load
    bool UsePresetWhere = false;  // drill-target mode: the opener's filter, not the editors'
    SqlFilter PresetWhere;

    // ---- virtual steps
    // The filter of the editors.
    virtual SqlFilter BuildWhere() const;
    void LoadList() override;
    // Opens the document of the focused row's kind (the family's first kind on
    // an empty list) in `mode`, under that kind's right.
    virtual void OpenEditor(TOpenMode mode, TRecordId key);
    // True stops a delete before its checks (the descendant shows its reason).
    virtual bool RefuseDelete() { return false; }
    void DefineReportVariables(std::vector<ReportVariable>& vars) override;
    void FillReportVariables(std::vector<ReportVariable>& vars) override;

    // ---- handlers
    void FormShow() override;
    void act_AddExecute() override;
    void act_EditExecute() override;
    void act_DelExecute() override;
    void act_ViewExecute() override;
    void act_QueryExecute() override { LoadList(); }
    virtual void act_AuthExecute();
    // A double click on a row: a group drills, a document opens for viewing.
    virtual void gd_ListCellDblClick();
    // The kind combo: captions that follow the kind, then a reload.
    void cmb_BillTypeClick(int position);

    // ---- components
    TQueryFilterPanel* Panel1 = nullptr;
    QAction* act_Auth = nullptr;
    // The filter editor of that component name ("edt_BillNo", "dt_Begin", "cmb_SH").
    QWidget* filterEditor(const QString& name) const;
    template <class W>
    W* filterEditor(const QString& name) const { return qobject_cast<W*>(filterEditor(name)); }
    // The kind combo's position (0: no kind chosen) and its text.
    int kindPosition() const;
    QString kindText() const;
    QString ClassCodeFilter() const;

    // Shows the form as a drill window of `opener`: no filter panel, on top of
    // its opener, freed when closed, the opener's kind position and filter.
    void showAsDrillTarget(const SqlFilter& preset, int kindPosition);
    bool isDrillTarget() const { return drillTarget_; }

protected:
    void FormClose() override;
    // The focused row's kind (0 when there is none).
    int currentKind() const;
    // Every right of the operation for the rows' kinds; the first missing one
    // shows the rights notice. Kinds of no family: RightsPrefix + op.
    bool checkKindRights(TRightOp op, const std::vector<int>& rows);
    // The documents of the rows' table (nullptr: no document operations).
    QueryDocuments* documents() const;
    // The keys of the rows (the delete key column), each once, in row order.
    std::vector<qint64> keysOf(const std::vector<int>& rows) const;
    // Enables edit, delete and approve by the focused row's approval state.
    void rowStateChanged();
    // The drill of a group row (right, key, a new window of the detail query).
    void drill();
    // ---- the one opener of drill windows: the row drilled from, after the
    // drill's right (the whole code) and the key the row must hold in
    // `keyField` (without one, `emptyKey` is shown); nullopt after a refusal.
    std::optional<Row> drillFrom(const QString& right, const QString& keyField, const QString& emptyKey);
    // ... and a new window of the registered `targetClass` named `targetForm`,
    // owned by this form (nullptr and the notice when none is installed).
    Tfm_BaseOperate* createDrillTarget(const QString& targetClass, const QString& targetForm);

private:
    void applyCaptions(int position);
    void installSummarySign();
    const QueryDefinition def_;
    TDataGrid* gd_List_ = nullptr;
    bool drillTarget_ = false;
    bool firstShow_ = true;
};

// A class name as a template argument ("Tfm_CGJHCX").
template <std::size_t N>
struct FormClassName {
    char text[N];
    constexpr FormClassName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
};

// A query form that is nothing but its declaration: the base over what
// `Find` declares for the class name.
template <FormClassName Name, const QueryDefinition& (*Find)(const char*)>
class TDeclaredQuery : public Tfm_BaseOperate {
public:
    explicit TDeclaredQuery(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return Find(Name.text); }
};

// Registers a form for every declaration of `catalog` by its class name: the
// query base over that declaration.
void registerDeclaredQueries(const std::vector<QueryDefinition>& catalog);

}  // namespace lnjxc
