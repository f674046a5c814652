/*
 * Ticket helpers cover the status text, the status derived from the dispatch date and completion
 * flag, and tables that map column names to Ticket members. The text table carries each column's
 * maximum length, and a separate table lists the amount columns. There is also a mapping from fee
 * to column name and a length cut that never splits a surrogate pair.
 */
#include "service/Ticket.h"

#include "service/TicketTexts.h"

namespace lnjxc::service {

QString statusText(TTicketStatus s) {
    switch (s) {
    case TTicketStatus::tsAccepted: return ticketText::accepted();
    case TTicketStatus::tsDispatched: return ticketText::dispatched();
    case TTicketStatus::tsCompleted: return ticketText::completed();
    }
    // An enum value outside the three cases gives empty text.
    return {};
}

TTicketStatus Ticket::status() const {
    // Status is derived, not stored. With no dispatch date a ticket counts as accepted even when
    // wgflag is set; once dispatched, wgflag alone separates completed from dispatched.
    if (pgdate.isNull()) return TTicketStatus::tsAccepted;
    return wgflag ? TTicketStatus::tsCompleted : TTicketStatus::tsDispatched;
}

const std::vector<TextColumn>& ticketTextColumns() {
    // The third value is the column's maximum text length. The table is built once, on first call.
    static const std::vector<TextColumn> list = {
        {"CusName", &Ticket::CusName, 100}, {"Address", &Ticket::Address, 100}, {"Phone", &Ticket::Phone, 100},
        {"Mobile", &Ticket::Mobile, 100},   {"BuyUnit", &Ticket::BuyUnit, 100}, {"BXCard", &Ticket::BXCard, 50},
        {"InvoiceNo", &Ticket::InvoiceNo, 50}, {"njm", &Ticket::njm, 200},     {"spdl", &Ticket::spdl, 100},
        {"sppp", &Ticket::sppp, 100},       {"spxh", &Ticket::spxh, 100},       {"wxtype", &Ticket::wxtype, 100},
        {"BXGZ", &Ticket::BXGZ, 300},       {"xxly", &Ticket::xxly, 100},       {"fwxz", &Ticket::fwxz, 100},
        {"fwfs", &Ticket::fwfs, 100},       {"yhlx", &Ticket::yhlx, 100},       {"gzyy", &Ticket::gzyy, 300},
        {"wxcs", &Ticket::wxcs, 300},       {"cqyy", &Ticket::cqyy, 100},       {"wxxm", &Ticket::wxxm, 300},
        {"jjy", &Ticket::jjy, 100},         {"jjdept", &Ticket::jjdept, 100},   {"shy", &Ticket::shy, 100},
        {"fwy", &Ticket::fwy, 1000},        {"sycl", &Ticket::sycl, 2000},      {"fhy", &Ticket::fhy, 100},
        {"fhdh", &Ticket::fhdh, 100},       {"jszt", &Ticket::jszt, 50},        {"memo", &Ticket::memo, 300},
    };
    return list;
}

const TextColumn* findTextColumn(const QString& name) {
    for (const TextColumn& c : ticketTextColumns())
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const std::vector<AmountColumn>& ticketAmountColumns() {
    static const std::vector<AmountColumn> list = {
        {"BuyPrice", &Ticket::BuyPrice}, {"fhyf", &Ticket::fhyf}, {"qtzc", &Ticket::qtzc}, {"jsje", &Ticket::jsje}};
    return list;
}

const char* feeColumn(Fee f) {
    switch (f) {
    case Fee::wxf: return "wxf";
    case Fee::wxtcbl: return "wxtcbl";
    case Fee::wxtcje: return "wxtcje";
    case Fee::clf: return "clf";
    case Fee::cltcbl: return "cltcbl";
    case Fee::cltcje: return "cltcje";
    case Fee::qtf: return "qtf";
    case Fee::qttcje: return "qttcje";
    case Fee::smf: return "smf";
    case Fee::sfhj: return "sfhj";
    case Fee::tchj: return "tchj";
    }
    // An enum value outside the listed fees gives an empty name.
    return "";
}

QString fitText(const QString& text, int length) {
    // Example: "ab" followed by one emoji has size 4 (the emoji is a surrogate pair). With length
    // 3, n is 3; at(2) is a high surrogate, so n drops to 2 and the result is "ab". Text that
    // already fits is returned as is.
    qsizetype n = std::min<qsizetype>(text.size(), length);
    // Never half a character: a cut (here or by an editor's length) drops a lone first half.
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
    return n == text.size() ? text : text.left(n);
}

}  // namespace lnjxc::service
