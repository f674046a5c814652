/*
 * Implements the service query windows over the query base. The ticket lists route add, edit,
 * delete and view through the ticket module's rights before handing each action to the base form.
 * The ticket query colours rows by the derived Status column and adds a colour legend under the
 * filters. The recording list writes a row's recording to a file and plays it when the Play column
 * is clicked. The requisition, commission and gross profit reports fetch their rows from the
 * service figures, and the commission summary drills into a detail window preset to one employee.
 * registerServiceQueryForms wires all of this up once per process.
 */
#include "service/ServiceQueryForms.h"

#include "data/Messages.h"
#include "data/Paths.h"
#include "data/Rights.h"
#include "frameworks/AppContext.h"
#include "frameworks/AppStyle.h"
#include "frameworks/Grid.h"
#include "frameworks/QueryDocuments.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/Shell.h"
#include "queries/StockQueryDocuments.h"
#include "service/RecordingPlayer.h"
#include "service/RequisitionKinds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace lnjxc::service {

namespace {
const QString kBegin = QStringLiteral("dt_Begin");
const QString kEnd = QStringLiteral("dt_End");
// Prefix that rightCode joins with an operation's code, so ticket rights apply whatever list the
// ticket is reached from.
const QString kTicketRights = QStringLiteral("0301");
// Class name of the ticket form opened from commission detail rows.
const QString kTicketForm = QStringLiteral("Tfm_JJLR");

QColor acceptedColour() { return QColor(2, 2, 255); }

// The ticket module's right (0301xx) of `op`, or the rights notice and false.
bool askTicketRight(Tfm_BaseOperate& form, TRightOp op) {
    // The form's own rightsPrefix is not consulted here, so a user with the list's rights but
    // without the ticket's right is refused.
    if (form.ctx().hasRight(rightCode(kTicketRights, op))) return true;
    form.info(noRightMessage());
    return false;
}
}  // namespace

// ---------------------------------------------------------------- ticket lists

TTicketListForm::TTicketListForm(AppContext& ctx, const QueryDefinition& definition, QWidget* parent)
    : Tfm_BaseOperate(ctx, definition, parent) {}

// Lets subclasses ask the ticket's rights through the same notice path as the free helper.
bool TTicketListForm::ticketRight(TRightOp op) { return askTicketRight(*this, op); }

// The base action runs only when the right is granted; otherwise the rights notice is shown and
// nothing else happens.
void TTicketListForm::act_AddExecute() {
    if (ticketRight(TRightOp::roAdd)) Tfm_BaseOperate::act_AddExecute();
}

void TTicketListForm::act_EditExecute() {
    if (ticketRight(TRightOp::roEdit)) Tfm_BaseOperate::act_EditExecute();
}

void TTicketListForm::act_DelExecute() {
    if (ticketRight(TRightOp::roDelete)) Tfm_BaseOperate::act_DelExecute();
}

void TTicketListForm::act_ViewExecute() {
    if (ticketRight(TRightOp::roView)) Tfm_BaseOperate::act_ViewExecute();
}

Tfm_JJCX::Tfm_JJCX(AppContext& ctx, QWidget* parent) : TTicketListForm(ctx, definition(), parent) {
    // Taken in and not dispatched: blue; dispatched and not completed: purple.
    flatGrid()->setRowColor([](const Row& r) -> std::optional<QColor> {
        // Status comes from ticketStatusSql and is compared exactly; any other status, such as a
        // completed ticket, keeps the default colour, which the legend lists as black.
        const QString status = r.text(QStringLiteral("Status"));
        if (status == QStringLiteral("接单未派工")) return acceptedColour();
        if (status == QStringLiteral("派工未完工")) return AppStyle::styleUnapproved();
        return std::nullopt;
    });
    // The legend of the colours, under the filters.
    if (auto* grid = qobject_cast<QGridLayout*>(Panel1->layout())) {
        auto* legend = new QWidget(Panel1);
        legend->setObjectName(QStringLiteral("pnl_Legend"));
        auto* h = new QHBoxLayout(legend);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("颜色说明："), legend));
        for (const auto& [text, colour] : {std::pair{QStringLiteral("接单未派工"), acceptedColour()},
                                           std::pair{QStringLiteral("派工未完工"), AppStyle::styleUnapproved()},
                                           std::pair{QStringLiteral("派工已完工"), QColor(Qt::black)}}) {
            auto* swatch = new QLabel(legend);
            swatch->setFixedSize(14, 14);
            swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
            h->addWidget(swatch);
            h->addWidget(new QLabel(text, legend));
        }
        h->addStretch();
        // The legend goes in a new row below the last existing row and spans every column of the
        // grid.
        grid->addWidget(legend, grid->rowCount(), 0, 1, grid->columnCount());
    }
}

// The current time is taken at each build, so a missing start or end means the moment of this
// query, not the moment the form opened.
SqlFilter Tfm_YYWPG::BuildWhere() const { return appointmentWhere(definition(), Panel1->values(), QDateTime::currentDateTime()); }

// ---------------------------------------------------------------- recordings

Tfm_LYCX::Tfm_LYCX(AppContext& ctx, QWidget* parent) : Tfm_BaseOperate(ctx, definition(), parent) {
    // The clicked index's column is mapped to that grid column's field name; an index outside the
    // column list is ignored.
    connect(flatGrid()->table(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        const std::vector<GridColumn>& columns = flatGrid()->columns();
        if (index.column() >= 0 && size_t(index.column()) < columns.size()) gd_ListCellClick(columns[size_t(index.column())].field);
    });
}

Tfm_LYCX::~Tfm_LYCX() {
    // Closing the form ends the playback.
    if (!lastFile_.isEmpty()) recordingPlayer().stop();
}

void Tfm_LYCX::gd_ListCellClick(const QString& field) {
    // The comparison ignores case, so "play" and "PLAY" both match; clicks on other columns do
    // nothing.
    if (field.compare(QStringLiteral("Play"), Qt::CaseInsensitive) != 0) return;
    // Playing asks the approve operation under the query's own prefix, not the view right.
    if (!ctx().hasRight(rightCode(definition().rightsPrefix, TRightOp::roApprove))) {
        info(noRightMessage());
        return;
    }
    // A closed grid or no focused row ends the click silently.
    const std::optional<Row> row = grid()->isOpen() ? grid()->currentRecord() : std::nullopt;
    if (!row) return;
    // The recording of the row's AutoID is written into the Record directory; the returned state
    // decides whether anything plays.
    const RecordingFile file =
        writeRecording(ctx().dm, row->id(QStringLiteral("AutoID")), Paths::dir(QStringLiteral("Record")), QDateTime::currentDateTime());
    switch (file.state) {
    case RecordingFile::State::Missing: info(serviceQueryText::noRecording()); return;
    case RecordingFile::State::Failed: info(file.message); return;
    case RecordingFile::State::Empty: return;  // nothing to play, nothing said
    case RecordingFile::State::Written: break;
    }
    // The previous playback is stopped first so only one recording plays; lastFile_ is set only
    // after a successful write, which is what the destructor relies on.
    recordingPlayer().stop();
    lastFile_ = file.path;
    recordingPlayer().play(file.path);
}

// ---------------------------------------------------------------- requisition summaries

TRequisitionSummaryForm::TRequisitionSummaryForm(AppContext& ctx, const QueryDefinition& definition, RequisitionGrouping grouping, QWidget* parent)
    : TStockReportForm(ctx, definition, parent), grouping_(grouping) {}

// The last argument is true whenever the kind selector is not at position zero.
RowSet TRequisitionSummaryForm::fetch() { return requisitionSummary(ctx().dm, grouping_, CurrentWhere, kindPosition() != 0); }

// ---------------------------------------------------------------- commissions

TCommissionForm::TCommissionForm(AppContext& ctx, const QueryDefinition& definition, QWidget* parent)
    : TStockReportForm(ctx, definition, parent) {}

// A preset employee (set by a drill) wins over the staff box and matches the exact name and code.
// Otherwise the trimmed box text is used with no code. Without the box, staff stays empty.
CommissionFilter TCommissionForm::commissionFilter() const {
    CommissionFilter f;
    f.begin = beginDate();
    f.end = endDate();
    if (presetEmployee_) {
        f.staff = presetEmployee_->first;
        f.code = presetEmployee_->second;
        f.exactName = true;
    } else if (auto* box = filterEditor<QLineEdit>(QStringLiteral("edt_FWY"))) {
        f.staff = box->text().trimmed();
    }
    return f;
}

// Both completion dates must be valid; if either is missing, the notice is shown and nothing is
// loaded.
bool TCommissionForm::readyToLoad() {
    if (beginDate().isValid() && endDate().isValid()) return true;
    info(serviceQueryText::noCompletionDate());
    return false;
}

Tfm_WXTCMX::Tfm_WXTCMX(AppContext& ctx, QWidget* parent) : TCommissionForm(ctx, definition(), parent) {
    flatGrid()->setFooterVisible(false);
    flatGrid()->setRowColor([](const Row& r) -> std::optional<QColor> {
        // Rows with OrdFlag 1 are the per-employee subtotals, drawn in red.
        if (r.integer(QStringLiteral("OrdFlag")) == 1) return AppStyle::styleRed();
        return std::nullopt;
    });
}

RowSet Tfm_WXTCMX::fetch() { return toRowSet(commissionDetail(ctx().dm, commissionFilter())); }

void Tfm_WXTCMX::gd_ListCellDblClick() {
    if (!ensureData()) return;
    const std::optional<Row> row = grid()->currentRecord();
    // Subtotal rows carry no ticket, so a double click on one opens nothing.
    if (!row || row->integer(QStringLiteral("OrdFlag")) == 1) return;
    // The ticket opens in view mode by the row's AutoID, with this report as owner and no rights
    // check here.
    ctx().shell.OpenDocument(ctx(), kTicketForm, TOpenMode::View, TRecordId(row->id(QStringLiteral("AutoID"))), this);
}

// The preset is stored before showAsDrillTarget, so any load it triggers reads the employee's
// exact name and code; the box text only shows the name.
void Tfm_WXTCMX::showEmployee(const QDate& begin, const QDate& end, const QString& name, const QString& code) {
    setObjectName(definition().formName);
    setPeriod(begin, end);
    presetEmployee_ = std::make_pair(name, code);
    if (auto* box = filterEditor<QLineEdit>(QStringLiteral("edt_FWY"))) box->setText(name);
    resize(1200, 560);
    showAsDrillTarget(SqlFilter(), 0);
}

RowSet Tfm_WXTCHZ::fetch() { return toRowSet(commissionSummary(ctx().dm, commissionFilter())); }

Tfm_WXTCMX* Tfm_WXTCHZ::drillRow() {
    // The drill checks this fixed right rather than the summary's own prefix.
    if (!ctx().hasRight(QStringLiteral("030404"))) {
        info(noRightMessage());
        return nullptr;
    }
    const std::optional<Row> row = grid()->isOpen() ? grid()->currentRecord() : std::nullopt;
    // A row without an employee code, or no focused row at all, gets the employee-code notice
    // instead of a window.
    if (!row || row->text(QStringLiteral("CODE")).isEmpty()) {
        info(serviceQueryText::noEmployeeCode());
        return nullptr;
    }
    // The employee by the very name (and code), over the editors' period.
    auto* detail = new Tfm_WXTCMX(ctx(), this);
    detail->showEmployee(beginDate(), endDate(), row->text(QStringLiteral("NAME")), row->text(QStringLiteral("CODE")));
    return detail;
}

// ---------------------------------------------------------------- gross profit

RowSet Tfm_WXLR::fetch() { return repairProfit(ctx().dm, {beginDate(), endDate(), CurrentWhere}); }

void Tfm_WXLR::act_ViewExecute() {
    // The ticket's view right is asked before the list is looked at.
    if (askTicketRight(*this, TRightOp::roView)) TStockReportForm::act_ViewExecute();
}

std::vector<PrintColumn> Tfm_WXLR::printFields() const {
    // The brackets group the fee and commission columns in the header only;
    // templates read the fields under the bare captions.
    std::vector<PrintColumn> fields = TStockReportForm::printFields();
    // Only the full-width brackets are removed, so a caption "（A）B" becomes "AB".
    for (PrintColumn& c : fields) c.caption.remove(QChar(u'（')).remove(QChar(u'）'));
    return fields;
}

// ---------------------------------------------------------------- registration

void registerServiceQueryForms() {
    // Repeated calls return at once, so tables, checks and registrars are added only once.
    static bool done = false;
    if (done) return;
    done = true;
    // Static, so the pointer handed to registerTable stays valid for the life of the program.
    static QueryPlainRows recordings(QStringLiteral("tRecord"), QStringLiteral("AutoID"));
    QueryDocuments::registerTable(QStringLiteral("tRecord"), &recordings);
    // A consumption or return is not approved from a list while a requisition
    // it draws on is not, nor when it would take a requisition line past its bounds.
    for (TBillType kind : {TBillType::btHY, TBillType::btTH})
        StockQueryDocuments::addApprovalCheck(toInt(kind), [kind](Tfm_DM& dm, qint64, const QString& billNo) -> std::optional<QString> {
            try {
                const QString refusal = refuseDrawing(dm, billNo, kind);
                // An empty refusal means the approval may go ahead; any text blocks it and is
                // shown as the reason.
                if (refusal.isEmpty()) return std::nullopt;
                return refusal;
            } catch (const DbError& e) {
                // A database error also blocks the approval, using the read-failed message.
                return failure(Text::ReadFailed, e);
            }
        });
    // The registered names must match the names serviceQuery declares, since each form looks up
    // its definition by them.
    static FormRegistrar<Tfm_JJCX> rTfm_JJCX("Tfm_JJCX");
    static FormRegistrar<Tfm_YYWPG> rTfm_YYWPG("Tfm_YYWPG");
    static FormRegistrar<Tfm_LYCX> rTfm_LYCX("Tfm_LYCX");
    static FormRegistrar<Tfm_LYDJCX> rTfm_LYDJCX("Tfm_LYDJCX");
    static FormRegistrar<Tfm_LYMXCX> rTfm_LYMXCX("Tfm_LYMXCX");
    static FormRegistrar<Tfm_LYHZCXProduct> rTfm_LYHZCXProduct("Tfm_LYHZCXProduct");
    static FormRegistrar<Tfm_LYHZCXLYR> rTfm_LYHZCXLYR("Tfm_LYHZCXLYR");
    static FormRegistrar<Tfm_WXTCMX> rTfm_WXTCMX("Tfm_WXTCMX");
    static FormRegistrar<Tfm_WXTCHZ> rTfm_WXTCHZ("Tfm_WXTCHZ");
    static FormRegistrar<Tfm_WXLR> rTfm_WXLR("Tfm_WXLR");
}

}  // namespace lnjxc::service
