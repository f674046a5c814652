#pragma once
// The service job ticket form: one ticket with its customer, appliance,
// intake, appointment, dispatch and staff, completion, fees and commissions,
// shipping and settlement, browsed by AutoID and closed when finished. A thin
// form over the ticket model on the shared document form.
#include "documents/DocumentFormBase.h"
#include "service/TicketLinks.h"
#include "service/TicketModel.h"
#include "service/TicketPlayback.h"

#include <QHash>

class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class QToolButton;

namespace lnjxc {
class TButtonEdit;
}

namespace lnjxc::service {

class TicketLinksPanel;

class Tfm_JJLR : public documents::TDocumentFormBase, private TicketPickers, private LinkedDocumentOpener {
    Q_OBJECT
public:
    explicit Tfm_JJLR(AppContext& ctx, QWidget* parent = nullptr);
    ~Tfm_JJLR() override;

    TicketModel& model() const { return *model_; }
    TicketLinks& links() const { return *links_; }
    TicketPlayback& playback() const { return *playback_; }

    // ---- components (named as the form names them)
    QLineEdit *edt_BillNo = nullptr, *edt_HF = nullptr, *edt_OptName = nullptr;
    QPushButton* btn_FZ = nullptr;
    QGroupBox* grp_WXType = nullptr;
    QButtonGroup* wxTypes = nullptr;
    QComboBox* cmb_jszt = nullptr;
    QCheckBox* chk_wgflag = nullptr;
    QTableWidget* gd_Emp = nullptr;
    QAction *N3 = nullptr, *N4 = nullptr;
    QDateEdit *edt_JJDate = nullptr, *edt_YYBeginDate = nullptr, *edt_YYEndDate = nullptr, *edt_pgdate = nullptr, *edt_wgdate = nullptr;
    QDateEdit *edt_BuyDate = nullptr, *edt_fhdate = nullptr;
    QTimeEdit *edt_JJTime = nullptr, *edt_YYBeginTime = nullptr, *edt_YYEndTime = nullptr, *edt_pgtime = nullptr, *edt_wgtime = nullptr;
    QLineEdit* edt_BuyQuatity = nullptr;
    // The linked documents (consumption and old-parts intake) and the playback button.
    TicketLinksPanel* pnl_Links = nullptr;
    QToolButton* btn_Play = nullptr;
    // Text editors by column ("CusName" → edt_CusName), lookups and plain ones.
    QLineEdit* textEditor(const QString& column) const { return texts_.value(column.toLower()); }
    // Money and rate editors by column ("wxf" → edt_wxf).
    QLineEdit* amountEditor(const QString& column) const { return amounts_.value(column.toLower()); }

    // ---- handlers
    void btn_FZClick();
    void gd_EmpEmpNamePropertiesButtonClick(int row);
    void N3Click();
    void N4Click();
    void btn_PlayClick();

protected:
    bool fillLists() override;
    void showHeader(bool all) override;
    void applyViewMode(bool viewOnly) override;
    // Typed text of a lookup box that the model has not seen yet goes through its lookup.
    void flushEditors() override;
    // Entry begins at the customer unit.
    QWidget* firstEditor() const override;
    // The staff grid's keys while it has the cursor.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fillReport(reports::ReportEngine& engine, bool design) override;
    reports::ReportTemplate defaultReport() const override;
    void reportPrinted() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // TicketPickers: the catalogue picker and the history picker, owned by the form.
    std::optional<ReferValues> pick(const QString& formName, const PickFilter& filter) override;
    std::optional<qint64> pickHistory(const QString& field, const QString& value) override;
    // LinkedDocumentOpener: the consumption or intake form in ticket mode, modal, owned by the form.
    int openLinked(TBillType kind, TOpenMode mode, TRecordId id, const QString& ticketNo, bool toolbar) override;
    void showPlayButton();

    void build();
    QLineEdit* textBox(const QString& column, QWidget* parent, bool lookup);
    QLineEdit* moneyBox(const QString& column, QWidget* parent, bool rate);
    void dateTimePair(QDateEdit*& date, QTimeEdit*& time, const char* dateName, const char* timeName, TicketTime which, QWidget* parent);
    QDateEdit* dateEditor(const char* name, QWidget* parent);
    void showTicket();
    void showStaff();
    void showModeButtons();
    void moneyEdited(const QString& column);
    void staffEdited(int row, int column);
    void commitStaffCell();
    bool staffKey(QKeyEvent* e);

    TicketModel* model_ = nullptr;
    TicketLinks* links_ = nullptr;
    TicketPlayback* playback_ = nullptr;
    QHash<QString, QLineEdit*> texts_;
    QHash<QString, QLineEdit*> amounts_;
    bool refreshing_ = false;
};

}  // namespace lnjxc::service
