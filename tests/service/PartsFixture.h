#pragma once
// The parts documents' fixture: an operator with the rights of the
// requisition, consumption, return and old-parts intake, the four kinds known
// to the program, an employee who takes the parts, goods with retail prices,
// and builders that enter the documents through the document model.
#include "../documents/DocFixture.h"
#include "service/RequisitionKinds.h"

namespace lnjxc::test {

using K = TBillType;

inline QStringList partsRights() {
    QStringList rights;
    for (const char* prefix : {"0401", "0601", "0602", "0603", "0625"}) rights << receiptRights(QLatin1String(prefix));
    return rights;
}

class PartsTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        login(partsRights());
        service::addRequisitionKinds();
        fitter = addEmployee(QStringLiteral("E01"), QStringLiteral("张师傅"));
        fitter2 = addEmployee(QStringLiteral("E02"), QStringLiteral("李师傅"));
        // Retail prices: a requisition line is priced at lsj.
        dm().exec(QStringLiteral("UPDATE tProduct SET lsj = ? WHERE AutoID = ?"), {D("20").toVariant(), g1});
        dm().exec(QStringLiteral("UPDATE tProduct SET lsj = ? WHERE AutoID = ?"), {D("45").toVariant(), g2});
        // Stock to issue: 10 of g1 at 4, 10 of g2 at 6.
        post(K::btCG, store, {line(g1, "10", "4"), line(g2, "10", "6")});
    }

    qint64 addEmployee(const QString& code, const QString& name) {
        return dm().insert(QStringLiteral("INSERT INTO tEmployee (code, name, py, stop) VALUES (?, ?, '', 0)"), {code, name});
    }

    static const documents::DocumentKind& kindOf(K k) {
        switch (k) {
        case K::btLY: return service::repairRequisition();
        case K::btHY: return service::requisitionConsumption();
        case K::btTH: return service::requisitionReturn();
        default: return service::oldPartsIntake();
        }
    }
    std::unique_ptr<documents::DocumentModel> modelOf(K k, ScriptPrompter& p, Tfm_DM* on = nullptr) { return model(p, on, kindOf(k)); }

    // A requisition or old-parts intake entered through the model (goods,
    // quantity) and saved; approved on request. Returns its AutoID.
    qint64 enterParts(K k, const std::vector<std::pair<qint64, const char*>>& lines, bool approveIt = true, const char* status = nullptr) {
        ScriptPrompter p;
        auto m = modelOf(k, p);
        EXPECT_TRUE(m->add());
        m->setStore(TRecordId(store), QStringLiteral("一号仓库"));
        m->setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
        for (const auto& [goods, sl] : lines) {
            EXPECT_TRUE(m->chooseGoods(-1, TRecordId(goods), documents::GoodsFrom::Picker));
            if (status) {
                EXPECT_TRUE(m->setLineValue(m->currentLine(), documents::LineField::status, QString::fromUtf8(status)));
            }
            EXPECT_TRUE(m->setLineValue(m->currentLine(), documents::LineField::sl, QVariant::fromValue(D(sl))));
        }
        return saved(*m, p, approveIt);
    }

    // A consumption or return drawing `quantity` on each requisition line
    // named, entered as the form does after a pick, and saved.
    qint64 enterDrawn(K k, const std::vector<std::pair<qint64, const char*>>& drawnLines, bool approveIt = true,
                      Decimal discount = Decimal()) {
        ScriptPrompter p;
        auto m = modelOf(k, p);
        EXPECT_TRUE(m->add());
        std::vector<qint64> ids;
        for (const auto& l : drawnLines) ids.push_back(l.first);
        service::DrawnLines picked = service::readDrawnLines(dm(), ids);
        EXPECT_TRUE(picked.headerFound);
        EXPECT_TRUE(m->takeLines(picked.lines));
        m->setStore(TRecordId(picked.StoreID), picked.StoreName);
        m->setPerson(TRecordId(picked.LYRID), picked.LYR);
        m->setDiscount(discount);
        for (int i = 0; i < m->lineCount(); ++i) {
            for (const auto& [lineId, sl] : drawnLines)
                if (m->line(i).bill.LYDetailID == lineId) {
                    EXPECT_TRUE(m->setLineValue(i, documents::LineField::sl, QVariant::fromValue(D(sl))));
                }
        }
        return saved(*m, p, approveIt);
    }

    // Saves what `m` holds, approves it on request; its AutoID.
    static qint64 saved(documents::DocumentModel& m, ScriptPrompter& p, bool approveIt) {
        EXPECT_TRUE(m.save()) << p.notices.join(QLatin1Char('|')).toStdString();
        if (approveIt) {
            p.answers = {true};
            EXPECT_TRUE(m.approve()) << p.last().toStdString();
        }
        return m.header().bill.AutoID;
    }

    // hys and gfs of a requisition line.
    std::pair<Decimal, Decimal> drawnOf(qint64 lineId) {
        const RowSet rs = dm().rows(QStringLiteral("SELECT hys, gfs FROM tRKDetail WHERE autoid = ?"), {lineId});
        if (rs.isEmpty()) return {Decimal(-1), Decimal(-1)};
        return {rs.first().decimal(QStringLiteral("hys")), rs.first().decimal(QStringLiteral("gfs"))};
    }
    QString billNoOf(qint64 id) { return dm().scalar(QStringLiteral("SELECT BillNo FROM tRKMaster WHERE AutoID = ?"), {id}).toString(); }
    Row headerRow(qint64 id) { return dm().rows(QStringLiteral("SELECT * FROM tRKMaster WHERE AutoID = ?"), {id}).first(); }

    qint64 fitter = 0, fitter2 = 0;
};

}  // namespace lnjxc::test
