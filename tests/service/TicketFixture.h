/*
 * Sets up ticket tests: SetUp runs the stock fixture's setup, then logs in an operator holding
 * every ticket right. The row helpers insert through dm() and return the new id, so tests can
 * build tickets that refer to employees, dictionary entries or partners. svc() and model() wrap
 * the current Session, so they must come after login, and a later login changes what they see.
 * ScriptPickers answers the model's picker calls from queues that a test fills beforehand.
 */
#pragma once
// Builders for the service suites: an operator with the ticket's rights,
// employees with grades, dictionary entries, partners, and tickets saved
// through the ticket service; scripted pickers for the ticket model.
#include "../documents/DocFixture.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "service/TicketModel.h"
#include "service/TicketService.h"

#include <deque>

namespace lnjxc::test {

// Each op becomes one right code under the "0301" prefix. The default grants seven ops, and an
// empty list yields no rights at all.
inline QStringList ticketRights(std::initializer_list<TRightOp> ops = {TRightOp::roAdd, TRightOp::roEdit, TRightOp::roDelete,
                                                                        TRightOp::roView, TRightOp::roPrint, TRightOp::roClose,
                                                                        TRightOp::roReopen}) {
    QStringList out;
    for (TRightOp op : ops) out << rightCode(QStringLiteral("0301"), op);
    return out;
}

// Answers the model's pickers from queues (empty: the picker was left) and records what was asked.
class ScriptPickers : public service::TicketPickers {
public:
    // The form name and filter are recorded before the queue is checked, so an unanswered call is
    // still logged. A queued nullopt also counts as the picker being left.
    std::optional<ReferValues> pick(const QString& formName, const PickFilter& filter) override {
        picked << formName;
        filters.push_back(filter);
        if (choices.empty()) return std::nullopt;
        auto v = choices.front();
        choices.pop_front();
        return v;
    }
    // Logged as "field=value", e.g. "Phone=139" for field Phone and value 139.
    std::optional<qint64> pickHistory(const QString& field, const QString& value) override {
        history << field + QLatin1Char('=') + value;
        if (historyChoices.empty()) return std::nullopt;
        auto v = historyChoices.front();
        historyChoices.pop_front();
        return v;
    }
    QStringList picked;
    std::vector<PickFilter> filters;
    QStringList history;
    // One entry is consumed per call, from the front, in the order the test queued them.
    std::deque<std::optional<ReferValues>> choices;
    std::deque<std::optional<qint64>> historyChoices;
};

// A ticket that passes every save rule: number, type, category, brand, intake.
inline service::Ticket validTicket(const QString& billNo) {
    service::Ticket t;
    t.BillNo = billNo;
    t.wxtype = QStringLiteral("上门维修");
    t.spdl = QStringLiteral("空调");
    t.sppp = QStringLiteral("格力");
    t.jjdate = QDateTime(QDate(2024, 1, 5), QTime(9, 30));
    t.OptName = QStringLiteral("测试员");
    return t;
}

class TicketTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        login(ticketRights());
    }

    // The delete runs before the inserts, so each call replaces the operator's rights instead of
    // adding to them. The session is reset before assign so the old login leaves nothing behind.
    void login(const QStringList& rights, const QString& dept = QStringLiteral("售后部")) {
        Session::resetForTests();
        Session s;
        s.OperatorCode = QStringLiteral("T01");
        s.OperatorName = QStringLiteral("测试员");
        s.OperatorDept = dept;
        s.GradeRateA = D("1.5");
        s.GradeRateB = D("1.2");
        s.GradeRateC = D("0");
        Session::assign(s);
        dm().exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
        for (const QString& r : rights)
            dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"), {s.OperatorCode, r});
    }

    qint64 employee(const QString& code, const QString& name, const QString& grade = {}) {
        return dm().insert(QStringLiteral("INSERT INTO tEmployee (code, name, py, wxdj, stop) VALUES (?, ?, '', ?, 0)"), {code, name, grade});
    }
    // kind is stored in ccode. The price text goes through D before binding, so "50" is stored as
    // the decimal 50.
    qint64 dictionary(int kind, const QString& code, const QString& name, const QString& spdl = {}, const char* price = "0",
                      const QString& chargeItem = {}) {
        return dm().insert(QStringLiteral("INSERT INTO tBase (ccode, code, name, py, stop, spdl, sfbz, sfzx) VALUES (?, ?, ?, '', 0, ?, ?, ?)"),
                           {kind, code, name, spdl, D(price).toVariant(), chargeItem});
    }
    qint64 partner(const QString& name, const QString& prop, const QString& contact = {}, const QString& mobile = {},
                   const QString& phone = {}, const QString& address = {}) {
        // Codes run P1, P2 and so on per fixture instance, so the first partner can be typed as
        // "P1".
        return dm().insert(QStringLiteral("INSERT INTO tUnit (code, name, py, Prop, stop, contact, mobile, phone, address) "
                                          "VALUES (?, ?, '', ?, 0, ?, ?, ?, ?)"),
                           {QStringLiteral("P%1").arg(++partners_), name, prop, contact, mobile, phone, address});
    }

    static service::Ticket ticket(const QString& billNo) { return validTicket(billNo); }
    // The coefficient defaults to 1 when none is given.
    static service::StaffRow staff(qint64 emp, const char* tcxs = "1") {
        service::StaffRow s;
        s.EmpID = emp;
        s.tcxs = D(tcxs);
        return s;
    }
    // With no connection given, the service uses the fixture's own dm().
    service::TicketService svc(Tfm_DM* on = nullptr) { return service::TicketService(on ? *on : dm(), Session::current()); }
    // Saves a new ticket; its AutoID (0 and a failure when refused).
    qint64 saveNew(const service::Ticket& t) {
        // true marks the ticket as new. A refusal fails the expectation but does not stop the
        // test, and o.id is returned either way.
        const service::TicketOutcome o = svc().save(t, true);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return o.id;
    }
    // The model keeps the prompter and pickers, so both must outlive the returned pointer.
    std::unique_ptr<service::TicketModel> model(ScriptPrompter& p, ScriptPickers& pk) {
        return std::make_unique<service::TicketModel>(dm(), Session::current(), p, pk);
    }

private:
    int partners_ = 0;
};

}  // namespace lnjxc::test
