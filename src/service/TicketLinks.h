#pragma once
// The documents a ticket names in their ticket number (JJDH): its consumption
// documents, one of them chosen with its approval state, discounted total and
// lines, and its old-parts intakes. The ticket opens, adds and deletes them
// from here; the documents' own forms are opened through an opener the form
// supplies (tests answer by script).
#include "data/Decimal.h"
#include "data/RowSet.h"
#include "data/Vocabulary.h"
#include "stock/BillKinds.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::service {

class TicketModel;

// One document that names the ticket.
struct LinkedBill {
    qint64 id = 0;
    QString billNo;
    bool approved = false;
};

// The linked documents' reads. Each throws DbError.
namespace linked {
// The documents of `kind` whose ticket number is `ticketNo`, in order of AutoID.
std::vector<LinkedBill> bills(Tfm_DM& dm, TBillType kind, const QString& ticketNo);
// A consumption document's approval state and discounted total (zje − yhe); nullopt when it is gone.
struct Figures {
    bool approved = false;
    Decimal net;
};
std::optional<Figures> figures(Tfm_DM& dm, qint64 id);
// A document's lines with their goods: Code, Name, spxh, prop, spdw, status, sl, dj, je, spdl, sppp, cbj, memo.
RowSet lines(Tfm_DM& dm, const QString& billNo);

// "【未审核】优惠后金额：0.00" / "【已审核】优惠后金额：…".
QString statusText(bool approved, const Decimal& net);
// The status text's colour: maroon for an approved document, else the window's text colour (invalid).
QColor statusColor(bool approved);
// An intake as its list shows it: "RJ…(未审)" / "RJ…(已审)".
QString intakeText(const LinkedBill& b);
QString askDeleteConsumption(const QString& billNo);
}  // namespace linked

// Opens a linked document's form modally in ticket mode: a new one for the
// ticket number, or document `id` to edit or view (`toolbar` false: the tool
// panel hidden). Returns the modal result (1 after a save).
class LinkedDocumentOpener {
public:
    virtual ~LinkedDocumentOpener() = default;
    virtual int openLinked(TBillType kind, TOpenMode mode, TRecordId id, const QString& ticketNo, bool toolbar) = 0;
};

// The buttons of the consumption box, in their order.
enum class ConsumptionButton { Add, Edit, Delete, View };

class TicketLinks : public QObject {
    Q_OBJECT
public:
    TicketLinks(TicketModel& ticket, LinkedDocumentOpener& opener, QObject* parent = nullptr);

    // ---- the lists (LoadLinkedBills): filled for the ticket shown, emptied for none.
    void reload();
    const std::vector<LinkedBill>& consumptions() const { return consumptions_; }
    // The consumption chosen (-1: none) and its figures and lines.
    int current() const { return current_; }
    void select(int index);
    QString statusText() const { return linked::statusText(approved_, net_); }
    QColor statusColor() const { return linked::statusColor(approved_); }
    const RowSet& lines() const { return lines_; }
    const std::vector<LinkedBill>& intakes() const { return intakes_; }

    // ---- the buttons; each checks the ticket (a number shown, not being added),
    // its right and the closed ticket where it must. True when it acted.
    bool buttonsEnabled() const;
    bool consumptionButton(ConsumptionButton button);
    // "添加" of the old parts: a new intake for the ticket.
    bool addIntake();
    // A double click on an intake: shown read-only.
    bool viewIntake(int index);

signals:
    // The lists or the chosen document changed.
    void changed();

private:
    QString ticketNo() const;
    bool hasRight(const QString& code);
    bool allowedOnOpenTicket();
    bool removeCurrent();
    void readFailed(const QString& message);

    TicketModel& ticket_;
    LinkedDocumentOpener& opener_;
    std::vector<LinkedBill> consumptions_;
    std::vector<LinkedBill> intakes_;
    int current_ = -1;
    bool approved_ = false;
    Decimal net_;
    RowSet lines_;
};

}  // namespace lnjxc::service
