#pragma once
// A service job ticket as the ticket form edits it: one row of tService and
// its staff rows in tService_TC.
#include "service/TicketFees.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace lnjxc::service {

// The derived state of a ticket, never stored.
enum class TTicketStatus { tsAccepted, tsDispatched, tsCompleted };
QString statusText(TTicketStatus s);

struct Ticket {
    qint64 AutoID = 0;  // 0 until saved
    QString BillNo;
    // customer and appliance
    QString CusName, Address, Phone, Mobile, BuyUnit, BXCard, InvoiceNo, njm, wjm;
    QDate BuyDate;
    std::optional<int> BuyQuatity;
    Amount BuyPrice;
    QString spdl, sppp, spxh, wxtype;
    // fault and service
    QString BXGZ, xxly, fwxz, fwfs, yhlx, gzyy, wxcs, cqyy, wxxm;
    // intake, appointment, dispatch, completion (null: empty)
    QDateTime jjdate, yybegin, yyend, pgdate, wgdate;
    QString jjy, jjdept, shy;
    bool wgflag = false;
    QString fwy, sycl;
    TicketMoney money;
    // shipping and the manufacturer's settlement
    QString fhy, fhdh;
    QDate fhdate;
    Amount fhyf, qtzc, jsje;
    QString jszt, memo, OptName;
    // written elsewhere (follow-up, closing, printing): read, never saved by the form
    QString HF;
    bool closed = false;
    int PrtNum = 0;

    std::vector<StaffRow> staff;

    TTicketStatus status() const;
};

// The text columns the form edits, with their lengths (characters kept).
struct TextColumn {
    const char* name;
    QString Ticket::*field;
    int length;
};
const std::vector<TextColumn>& ticketTextColumns();
const TextColumn* findTextColumn(const QString& name);

// The money columns apart from the fee chain's (purchase price, expenses, settlement).
struct AmountColumn {
    const char* name;
    Amount Ticket::*field;
};
const std::vector<AmountColumn>& ticketAmountColumns();
// The fee chain's columns by name.
const char* feeColumn(Fee f);

// Text cut to `length` characters without splitting a character.
QString fitText(const QString& text, int length);

}  // namespace lnjxc::service
