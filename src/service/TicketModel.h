#pragma once
// The ticket form without its widgets: the ticket shown, the open mode, the
// fee chain, the staff rows, the lookups and fills, and every toolbar
// operation in the form's order and with its texts. The form maps this state
// to its editors; tests drive it directly.
#include "documents/DocumentModelBase.h"
#include "service/TicketLookups.h"
#include "service/TicketService.h"

#include <QObject>

namespace lnjxc::service {

// The pickers the model opens: a catalogue picker and the history picker.
// The form opens windows; tests answer by script.
class TicketPickers {
public:
    virtual ~TicketPickers() = default;
    // The catalogue's picker; the chosen row, or nullopt when it was left.
    virtual std::optional<ReferValues> pick(const QString& formName, const PickFilter& filter) = 0;
    // The history picker over earlier tickets; the chosen ticket's AutoID.
    virtual std::optional<qint64> pickHistory(const QString& field, const QString& value) = 0;
};

// A date-time editor pair: the date editor and the time editor (hours and minutes).
enum class TicketTime { jjdate, yybegin, yyend, pgdate, wgdate };

class TicketModel : public documents::DocumentModelBase {
    Q_OBJECT
public:
    TicketModel(Tfm_DM& dm, const Session& session, documents::DocumentPrompter& prompter, TicketPickers& pickers,
                QObject* parent = nullptr);

    static QString prefix() { return QStringLiteral("0301"); }
    QString rightsPrefix() const override { return prefix(); }

    // ---- state (mode, billId, hasDocument, dirty: the base's)
    const Ticket& ticket() const { return ticket_; }
    // The closed state as stored when the ticket was read.
    bool closed() const { return hasDocument() && ticket_.closed; }
    // Whether a recording of the ticket is stored (checked on each load outside add mode).
    bool hasRecording() const { return recording_; }
    // The close button: its caption and whether it may be clicked now.
    QString closeCaption() const;
    bool closeEnabled();

    // ---- toolbar operations of the ticket's own (loading, add, cancel, save,
    // delete and browsing are the base's)
    bool edit() override;
    // The close button: closes an open ticket or reopens a closed one.
    bool closeOrReopen();
    // Refusal of an operation that a closed ticket refuses ("对不起,该单据已封帐,不能…!"), shown; true when allowed.
    bool allowedOnOpenTicket(const QString& closedText);

    // ---- entry (ignored outside entry mode)
    void setBillNo(const QString& billNo);  // add mode only
    // A text column by name ("CusName", "memo"); lookups go through typed().
    void setText(const QString& column, const QString& value);
    void setDateTime(TicketTime which, const QDateTime& value);  // invalid: emptied
    void setBuyDate(const QDate& d);
    void setShipDate(const QDate& d);
    void setBuyQuantity(std::optional<int> q);
    // Purchase price, freight, other expense, settlement amount.
    bool setAmount(const QString& column, Amount value);
    // A fee, rate, commission or total: the chain runs; a refusal is shown and nothing changes.
    bool setFee(Fee f, Amount value);
    // The completion box; checking it puts `now` into an empty completion time.
    void setCompleted(bool completed, const QDateTime& now = QDateTime::currentDateTime());

    // ---- staff rows
    int staffCount() const { return int(ticket_.staff.size()); }
    const StaffRow& staff(int row) const { return ticket_.staff[size_t(row)]; }
    // "增加行": an empty row; the first row of an undispatched ticket stamps the dispatch time.
    void appendStaff(const QDateTime& now = QDateTime::currentDateTime());
    // The employee button of a row: picks an employee (its grade rate as coefficient, 0 counts as 1).
    bool pickEmployee(int row);
    void setEmployee(int row, const ReferValues& employee);
    // The staff row the cursor leaves is posted: a row without an employee is
    // refused ("对不起,服务人员姓名不能为空!", shown); true when it may be left.
    bool postStaffRow(int row);
    // "删除行": asks, then drops the row.
    bool deleteStaff(int row);
    void setCoefficient(int row, Amount tcxs);
    void setShare(int row, Amount tcje);

    // ---- lookups of the bound editors (by editor or column name); true when
    // the chosen or typed value was taken (a refused repair item was not)
    bool button(const QString& editor);
    bool typed(const QString& editor, const QString& text);

signals:
    // The staff rows changed (the ticket's values: headerChanged).
    void staffChanged();
    // Another ticket (or none, or a new one) is shown: what hangs on its number is read again.
    void ticketReplaced();

protected:
    qint64 documentId() const override { return ticket_.AutoID; }
    bool loadDocument(qint64 id) override;
    void clearDocument() override;
    void documentReplaced() override;
    DocumentNumber nextNumber() override;
    void startDocument(const QString& billNo, const QDate& date, const QString& operatorName) override;
    // A new ticket may be started over the one being entered.
    bool addsWhileEntering() const override { return true; }
    bool beforeSave() override;
    WriteOutcome saveDocument() override;
    QString refuseDelete(qint64 id) override;
    WriteOutcome removeDocument(qint64 id) override;
    std::optional<qint64> browseDocuments(BillStep step, qint64 currentId, QString* message) override;

private:
    // The refusal of an operation on the stored ticket when it is closed (`closedText`), or empty.
    QString closedRefusal(const QString& closedText);
    void resetShares();
    // Every text column cut to its length.
    void fitTexts();
    void customerChosen(const QString& name, TRecordId partnerId);
    void phoneTyped(const QString& text);
    bool copyHistory(const QString& field, const QString& value, bool withCustomer);
    void fillFromPartner(const Row& r);
    // A repair item into the box (appended or replacing) and its price into
    // its fee (added or set); false, with the reason shown, when refused.
    bool repairItem(const ReferValues& v, bool append);
    QString& textField(const QString& column);

    TicketPickers& pickers_;
    TicketService service_;

    Ticket ticket_;
    Ticket loaded_;  // as read (or as appended): the stored dispatch and completion times
    bool recording_ = false;
};

}  // namespace lnjxc::service
