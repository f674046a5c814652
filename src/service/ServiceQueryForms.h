#pragma once
// The service query forms: their declarations (ServiceQueries) over the query
// base, the ticket lists with the ticket's own rights, the recording list with
// its play column, the requisition summaries and the commission and gross
// profit reports over the service figures.
#include "frameworks/QueryBase.h"
#include "queries/StockReportForms.h"
#include "service/ServiceFigures.h"
#include "service/ServiceQueries.h"

namespace lnjxc::service {

// A list of tickets: adding, editing, deleting and viewing ask the ticket's
// rights (0301xx), not the list's; tickets open in the ticket form, modeless
// and owned by the list; a closed ticket is refused for edit and delete.
class TTicketListForm : public Tfm_BaseOperate {
    Q_OBJECT
public:
    TTicketListForm(AppContext& ctx, const QueryDefinition& definition, QWidget* parent);
    void act_AddExecute() override;
    void act_EditExecute() override;
    void act_DelExecute() override;
    void act_ViewExecute() override;
    void gd_ListCellDblClick() override { act_ViewExecute(); }

protected:
    bool ticketRight(TRightOp op);
};

// 接件单查询: every filter of a ticket, rows coloured by the ticket's state.
class Tfm_JJCX : public TTicketListForm {
    Q_OBJECT
public:
    explicit Tfm_JJCX(AppContext& ctx, QWidget* parent = nullptr);
    static const QueryDefinition& definition() { return serviceQuery("Tfm_JJCX"); }
};

// 预约未派工查询: tickets nobody was dispatched to, by appointment.
class Tfm_YYWPG : public TTicketListForm {
    Q_OBJECT
public:
    explicit Tfm_YYWPG(AppContext& ctx, QWidget* parent = nullptr) : TTicketListForm(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return serviceQuery("Tfm_YYWPG"); }
    SqlFilter BuildWhere() const override;
};

// 来电录音查询: a click on the play cell plays the recording (030809); rows
// are deleted under 030803; nothing opens.
class Tfm_LYCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_LYCX(AppContext& ctx, QWidget* parent = nullptr);
    ~Tfm_LYCX() override;
    static const QueryDefinition& definition() { return serviceQuery("Tfm_LYCX"); }
    void OpenEditor(TOpenMode, TRecordId) override {}
    void gd_ListCellDblClick() override {}
    // A click on a cell of `field` in the focused row; only the play column plays.
    void gd_ListCellClick(const QString& field);
    // The file the last play wrote (empty when none).
    const QString& lastFile() const { return lastFile_; }

private:
    QString lastFile_;
};

using Tfm_LYDJCX = TDeclaredQuery<"Tfm_LYDJCX", &serviceQuery>;  // 领用单据查询
using Tfm_LYMXCX = TDeclaredQuery<"Tfm_LYMXCX", &serviceQuery>;  // 领用明细查询

// The requisition summaries: the figures of the requisition lines, each row
// drilling into the detail query of its goods or requisitioner.
class TRequisitionSummaryForm : public TStockReportForm {
    Q_OBJECT
public:
    TRequisitionSummaryForm(AppContext& ctx, const QueryDefinition& definition, RequisitionGrouping grouping, QWidget* parent);

protected:
    RowSet fetch() override;

private:
    RequisitionGrouping grouping_;
};

// 领用汇总查询(按物品)
class Tfm_LYHZCXProduct : public TRequisitionSummaryForm {
    Q_OBJECT
public:
    explicit Tfm_LYHZCXProduct(AppContext& ctx, QWidget* parent = nullptr)
        : TRequisitionSummaryForm(ctx, definition(), RequisitionGrouping::ByGoods, parent) {}
    static const QueryDefinition& definition() { return serviceQuery("Tfm_LYHZCXProduct"); }
};

// 领用汇总查询(按领用人)
class Tfm_LYHZCXLYR : public TRequisitionSummaryForm {
    Q_OBJECT
public:
    explicit Tfm_LYHZCXLYR(AppContext& ctx, QWidget* parent = nullptr)
        : TRequisitionSummaryForm(ctx, definition(), RequisitionGrouping::ByRequisitioner, parent) {}
    static const QueryDefinition& definition() { return serviceQuery("Tfm_LYHZCXLYR"); }
};

// A commission report: the completion period (both dates required) and the staff box.
class TCommissionForm : public TStockReportForm {
    Q_OBJECT
public:
    TCommissionForm(AppContext& ctx, const QueryDefinition& definition, QWidget* parent);
    SqlFilter BuildWhere() const override { return {}; }
    CommissionFilter commissionFilter() const;

protected:
    bool readyToLoad() override;
    // A drill window's employee: the very name and code.
    std::optional<std::pair<QString, QString>> presetEmployee_;
};

// 维修提成明细表: a row per ticket and staff member and a red subtotal per employee.
class Tfm_WXTCMX : public TCommissionForm {
    Q_OBJECT
public:
    explicit Tfm_WXTCMX(AppContext& ctx, QWidget* parent = nullptr);
    static const QueryDefinition& definition() { return serviceQuery("Tfm_WXTCMX"); }
    // Opens a ticket row's ticket for viewing (no right of its own); a subtotal opens nothing.
    void gd_ListCellDblClick() override;
    // Shows the commissions of one employee over the period, as a drill window.
    void showEmployee(const QDate& begin, const QDate& end, const QString& name, const QString& code);

protected:
    RowSet fetch() override;
};

// 维修提成汇总表: each employee's commission, drilling into the detail of that employee.
class Tfm_WXTCHZ : public TCommissionForm {
    Q_OBJECT
public:
    explicit Tfm_WXTCHZ(AppContext& ctx, QWidget* parent = nullptr) : TCommissionForm(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return serviceQuery("Tfm_WXTCHZ"); }
    // The detail window of the focused employee; nullptr when refused.
    Tfm_WXTCMX* drillRow();
    void gd_ListCellDblClick() override { drillRow(); }

protected:
    RowSet fetch() override;
};

// 维修毛利统计表: the completed tickets with their material cost and gross profit.
class Tfm_WXLR : public TStockReportForm {
    Q_OBJECT
public:
    explicit Tfm_WXLR(AppContext& ctx, QWidget* parent = nullptr) : TStockReportForm(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return serviceQuery("Tfm_WXLR"); }
    SqlFilter BuildWhere() const override { return panelWhere(); }
    // The ticket's view right first, then the rows: an empty list without the right gets the rights notice.
    void act_ViewExecute() override;
    void gd_ListCellDblClick() override { act_ViewExecute(); }
    // The report fields: the captions without the header's grouping brackets.
    std::vector<PrintColumn> printFields() const override;

protected:
    RowSet fetch() override;
};

// Registers the service query forms by class name, the recordings' delete and
// the list approval's linked-requisition check (once; called by registerServiceForms).
void registerServiceQueryForms();

}  // namespace lnjxc::service
