/*
 * Gives the query suites a fixture that registers the query forms, logs an operator in with a
 * chosen set of rights, inserts stores, partners, goods classes and goods straight into their
 * tables, and saves or approves documents through the document service. Store and dictionary codes
 * come from one counter, so the codes one test inserts never collide. Forms opened through open()
 * are shown at a fixed size and have pending events processed before the test reads them. billNos,
 * footer and selectRows read and drive a form's grid, and tear-down resets the session before the
 * database fixture goes.
 */
#pragma once
// Builders for the query suites: stores, partners, a goods class tree, goods,
// and documents with lines saved (and approved) through the document service.
#include "TestDb.h"

#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/QueryBase.h"
#include "queries/QueryForms.h"
#include "stock/DocumentService.h"

#include <QApplication>
#include <QDateTime>
#include <memory>
#include <set>

namespace lnjxc::test {

// Parses a decimal from plain Latin-1 text, so quantities and prices in the tests can be written
// as "3.3333" without float rounding.
inline Decimal D(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// One document line for save(): goods id, quantity and price as text (one of each by default) and
// the sound condition unless a test asks for another.
struct DocLine {
    qint64 spid = 0;
    const char* sl = "1";
    const char* dj = "1";
    QString status = statusSound();
};

// Everything save() puts into a document header; an invalid date means today, and unit 0 leaves
// the document without a partner.
struct DocSpec {
    TBillType kind = TBillType::btCG;
    QDate date;
    qint64 store = 0;
    qint64 unit = 0;
    std::vector<DocLine> lines;
    QString handler;
    QString memo;
    QString shxx;
    QString wply;
    qint64 store2 = 0;
};

class QueryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The query forms must be registered before any test opens one by its class.
        registerQueryForms();
    }
    void TearDown() override {
        // The session is reset before the database goes, so no test's operator or rights reach the
        // next test.
        Session::resetForTests();
        DbTest::TearDown();
    }

    // Logs an operator in with exactly these rights and the default period of `months`.
    void login(const QStringList& rights, int months = 1) {
        // Starts from an empty session, so only the fields set below hold.
        Session::resetForTests();
        Session s;
        s.OperatorCode = QStringLiteral("T01");
        s.OperatorName = QStringLiteral("测试员");
        s.CompanyName = QStringLiteral("测试公司");
        s.DefaultQueryMonths = months;
        Session::assign(s);
        // Rights already stored for this operator code are removed first; the list passed in is
        // then the whole set, and an empty list leaves no rights at all.
        dm().exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
        for (const QString& r : rights)
            dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"), {s.OperatorCode, r});
    }
    // Every operation of the items (four digits each).
    static QStringList rightsOf(const QStringList& items) {
        QStringList out;
        for (const QString& item : items)
            for (TRightOp op : {TRightOp::roAdd, TRightOp::roEdit, TRightOp::roDelete, TRightOp::roView, TRightOp::roPrint,
                                TRightOp::roDesign, TRightOp::roApprove, TRightOp::roUnapprove})
                out << rightCode(item, op);
        return out;
    }

    qint64 addStore(const QString& name) {
        // Codes run S1, S2, … from the counter shared with addDictionary, so stores and dictionary
        // entries never share a code within one fixture.
        return dm().insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, '', 0, 1)"),
                           {QStringLiteral("S%1").arg(++codes_), name});
    }
    qint64 addDictionary(int kind, const QString& name) {
        return dm().insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, '', 0, ?)"),
                           {QStringLiteral("K%1").arg(++codes_), name, kind});
    }
    qint64 addPartner(const QString& code, const QString& name, const QString& prop = QStringLiteral("供应商")) {
        // The partner's code doubles as its py, and the prop defaults to the supplier kind that
        // the purchase queries list.
        return dm().insert(QStringLiteral("INSERT INTO tUnit (code, name, py, prop, stop) VALUES (?, ?, ?, ?, 0)"),
                           {code, name, code, prop});
    }
    qint64 addClass(const QString& id, const QString& name) {
        // Every class gets pid 0; the tree exists only through the codes, so 001001 lies under 001
        // because its code starts with 001.
        return dm().insert(QStringLiteral("INSERT INTO tProductClass (id, code, name, pid, stop) VALUES (?, ?, ?, 0, 0)"), {id, id, name});
    }
    qint64 addGoods(const QString& code, const QString& name, qint64 typeId = 0, const QString& brand = QString()) {
        return dm().insert(QStringLiteral("INSERT INTO tProduct (code, name, py, typeid, sppp, spdw, prop, stop) VALUES (?, ?, ?, ?, ?, '个', '商品', 0)"),
                           {code, name, code, typeId > 0 ? QVariant(typeId) : QVariant(QMetaType(QMetaType::LongLong)), brand});
    }

    // Saves a document (at 10:30 on its date); returns its AutoID.
    qint64 save(const DocSpec& d, Tfm_DM* on = nullptr) {
        DocumentService svc(on ? *on : dm());
        // Numbering comes from newBill on the document's own date; a refused number is reported
        // but the save still runs.
        NewBill nb = svc.newBill(d.kind, QStringLiteral("测试员"), d.date.isValid() ? d.date : QDate::currentDate());
        EXPECT_TRUE(nb.numbered) << nb.message.toStdString();
        BillHeader& h = nb.header;
        // Documents are timed at 10:30 on their day, so a period whose end is that day must
        // include the whole day to list them.
        h.dtDate = QDateTime(d.date.isValid() ? d.date : QDate::currentDate(), QTime(10, 30));
        h.StoreID = d.store;
        h.StoreID2 = d.store2;
        h.UnitID = d.unit;
        h.Handler = d.handler;
        h.memo = d.memo;
        h.SHXX = d.shxx;
        h.wply = d.wply;
        std::vector<BillLine> lines;
        for (const DocLine& l : d.lines) {
            BillLine b;
            b.spid = l.spid;
            b.sl = D(l.sl);
            b.dj = D(l.dj);
            // The amount is always quantity times price as decimals; 3 × 3.3333 is saved as
            // 9.9999, not rounded.
            b.je = b.sl * b.dj;
            b.status = l.status;
            // For btPD lines the first field is set to zero and the second to the line's quantity.
            if (d.kind == TBillType::btPD) {
                b.kcsl = Decimal();
                b.yksl = b.sl;
            }
            // Every btTJ line gets 5 as its kcdj, which the repricing tests take as the old cost:
            // 10 units at 6.5 make a difference of 10 × (6.5 − 5) = 15.
            if (d.kind == TBillType::btTJ) b.kcdj = D("5");
            lines.push_back(b);
        }
        // Saved as a new document; the returned id is what approve, billNo and exists take.
        const BillOutcome o = svc.save(h, lines, BillMode::Add);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return o.id;
    }
    // Approval goes through the service on this connection or on a second one passed as `on`, the
    // way the tests act for another workstation.
    BillOutcome approve(qint64 id, Tfm_DM* on = nullptr) { return DocumentService(on ? *on : dm()).approve(id, QStringLiteral("审核员")); }
    QString billNo(qint64 id) { return dm().scalar(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE AutoID=?"), {id}).toString(); }
    bool approved(qint64 id) { return DocumentService(dm()).state(id).approved; }
    bool exists(qint64 id) { return DocumentService(dm()).state(id).exists; }

    // A query form shown as a child window of its plain form name.
    template <class Form>
    std::unique_ptr<Form> open() {
        // Named after the definition's form name plus "child", the name a form opened as a child
        // window carries.
        auto f = std::make_unique<Form>(ctx());
        f->setObjectName(Form::definition().formName + QStringLiteral("child"));
        f->resize(1280, 720);
        f->show();
        // Pending events are processed before returning, so a test sees the form after the work
        // queued by show has run.
        QApplication::processEvents();
        return f;
    }
    // The bill numbers of a form's rows, each once, in row order.
    static QStringList billNos(const TGridBase* g) {
        // Line queries list a document once per line; keeping the first appearance of each bill
        // number turns them into one entry per document, in grid order.
        QStringList out;
        const RowSet& rs = g->rows();
        for (int i = 0; i < rs.size(); ++i) {
            const QString b = rs.at(i).text(QStringLiteral("BillNo"));
            if (!out.contains(b)) out << b;
        }
        return out;
    }
    // The footer text under a column of the form's grid.
    static QString footer(Tfm_BaseOperate& f, const QString& field) {
        // The grid's column index for the field picks the footer cell of the flat grid that draws
        // it.
        return f.flatGrid()->footerText(f.grid()->columnIndex(field));
    }
    // Selects the rows whose `field` is one of `values` (the first of them current).
    static void selectRows(Tfm_BaseOperate& f, const QString& field, const QStringList& values) {
        // The first matching row becomes current and the later ones join the selection; when no
        // row matches, the selection is left as it was.
        TGridBase* g = f.grid();
        bool first = true;
        for (int i = 0; i < g->rowCount(); ++i)
            if (values.contains(g->rows().at(i).text(field))) {
                if (first) g->setCurrentRow(i);
                else g->selectRow(i);
                first = false;
            }
    }

    // Records the questions and messages the forms show and gives the scripted answers to their
    // questions.
    ScriptedNotifier notes;

private:
    // Counter behind the S and K codes; it starts at zero in each fixture instance.
    int codes_ = 0;
};

}  // namespace lnjxc::test
