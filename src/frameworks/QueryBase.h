#pragma once
// The query form base. A query is declared (QueryDefinition) and its class is
// a thin one over this base:
//
//   class Tfm_CGJHCX : public Tfm_BaseOperate {
//   public:
//       Tfm_CGJHCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
//       static const QueryDefinition& definition();  // identity, statement, filters, columns, kinds
//   };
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

private:
    void applyCaptions(int position);
    void installSummarySign();
    const QueryDefinition def_;
    TDataGrid* gd_List_ = nullptr;
    bool drillTarget_ = false;
    bool firstShow_ = true;
};

}  // namespace lnjxc
