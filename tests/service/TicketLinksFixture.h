#pragma once
// The ticket with its linked documents: an operator with the ticket's and the
// parts documents' rights, a saved ticket, an approved requisition to draw
// on, builders of consumptions and intakes that name the ticket, and
// stand-ins for the document forms the ticket opens, for a question answered
// while another workstation acts, and for the sound player.
#include "PartsFixture.h"
#include "TicketFixture.h"

#include "service/TicketLinks.h"
#include "service/TicketPlayback.h"

#include <functional>

namespace lnjxc::test {

inline QStringList ticketAndPartsRights() {
    QStringList r = partsRights();
    r << ticketRights();
    return r;
}

// Records what the ticket opened and answers with a scripted result; `then`
// plays what the opened form would have done (a save).
class ScriptOpener : public service::LinkedDocumentOpener {
public:
    struct Call {
        TBillType kind;
        TOpenMode mode;
        qint64 id;
        QString ticketNo;
        bool toolbar;
        bool operator==(const Call&) const = default;
    };
    int openLinked(TBillType kind, TOpenMode mode, TRecordId id, const QString& ticketNo, bool toolbar) override {
        calls.push_back({kind, mode, id.value(), ticketNo, toolbar});
        if (then) then();
        return result;
    }
    std::vector<Call> calls;
    int result = 2;
    std::function<void()> then;
};

// Answers like ScriptPrompter; `beforeAnswer` runs while the question is open
// (another workstation acting meanwhile).
class RacingPrompter : public ScriptPrompter {
public:
    bool ask(const QString& text) override {
        if (beforeAnswer) beforeAnswer();
        return ScriptPrompter::ask(text);
    }
    std::function<void()> beforeAnswer;
};

// Answers like a player: playing from play() until stop() or finish().
class StandInPlayer : public service::RecordingPlayer {
public:
    void stop() override {
        ++stops;
        running = false;
    }
    void play(const QString& file) override {
        played << file;
        running = true;
    }
    bool playing() const override { return running; }
    void finish() { running = false; }
    QStringList played;
    int stops = 0;
    bool running = false;
};

class LinkedTicketTest : public PartsTest {
protected:
    void SetUp() override {
        PartsTest::SetUp();
        login(ticketAndPartsRights());
        ticketId = newTicket(QStringLiteral("JJ20240105-0001"));
        ticketNo = QStringLiteral("JJ20240105-0001");
        req = enterParts(K::btLY, {{g1, "5"}, {g2, "5"}});
        reqLines = lineIds(req);
    }

    qint64 newTicket(const QString& billNo) {
        const service::TicketOutcome o = service::TicketService(dm(), Session::current()).save(validTicket(billNo), true);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return o.id;
    }
    void close(qint64 id) { dm().exec(QStringLiteral("UPDATE tService SET FZFlag = 1 WHERE AutoID = ?"), {id}); }
    // A document of the ticket: JJDH set as its form sets it in ticket mode.
    qint64 forTicket(qint64 doc, const QString& number) {
        dm().exec(QStringLiteral("UPDATE tRKMaster SET JJDH = ? WHERE AutoID = ?"), {number, doc});
        return doc;
    }
    qint64 consumption(const char* sl, bool approveIt, const char* discount = "0", const QString& number = QStringLiteral("JJ20240105-0001")) {
        return forTicket(enterDrawn(K::btHY, {{reqLines[0], sl}}, approveIt, D(discount)), number);
    }
    qint64 intake(bool approveIt, const QString& number = QStringLiteral("JJ20240105-0001")) {
        return forTicket(enterParts(K::btRJ, {{g1, "1"}}, approveIt), number);
    }

    // The ticket model shown on the ticket, with its linked lists.
    struct Shown {
        RacingPrompter p;
        ScriptPickers pk;
        ScriptOpener opener;
        std::unique_ptr<service::TicketModel> model;
        std::unique_ptr<service::TicketLinks> links;
    };
    std::unique_ptr<Shown> show(qint64 id) {
        auto s = std::make_unique<Shown>();
        s->model = std::make_unique<service::TicketModel>(dm(), Session::current(), s->p, s->pk);
        s->links = std::make_unique<service::TicketLinks>(*s->model, s->opener);
        EXPECT_TRUE(s->model->loadBill(TRecordId(id)));
        return s;
    }

    qint64 record(const QString& billNo, const QVariant& wav) {
        return dm().insert(QStringLiteral("INSERT INTO tRecord (BillNo, Record) VALUES (?, ?)"), {billNo, wav});
    }
    static QByteArray wav(char fill, int size) { return QByteArray("RIFF") + QByteArray(size, fill); }

    qint64 ticketId = 0;
    QString ticketNo;
    qint64 req = 0;
    std::vector<qint64> reqLines;
};

}  // namespace lnjxc::test
