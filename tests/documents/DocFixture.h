#pragma once
// Builders for the document suites: an operator with the purchase receipt's
// rights, a store, a supplier, goods, and a scripted operator for the model.
#include "../stock/StockFixture.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentModel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <deque>
#include <memory>
#include <optional>

namespace lnjxc::test {

// Answers the model's questions from a queue (empty: No) and records what it showed.
class ScriptPrompter : public documents::DocumentPrompter {
public:
    void notice(const QString& text) override { notices << text; }
    bool ask(const QString& text) override {
        questions << text;
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QString last() const { return notices.isEmpty() ? QString() : notices.last(); }
    void clear() {
        notices.clear();
        questions.clear();
        answers.clear();
    }
    QStringList notices;
    QStringList questions;
    std::deque<bool> answers;
};

// The text of a PDF as pdftotext lays it out; nullopt when the tool is not installed.
inline std::optional<QString> pdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess run;
    run.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000)) return QString();
    return QString::fromUtf8(run.readAllStandardOutput());
}

// A copy of `file` under `name` in the folder LNJXC_SHOTS names, to be looked at.
inline void keepForViewing(const QString& file, const QString& name) {
    const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QFile::remove(QDir(dir).filePath(name));
    QFile::copy(file, QDir(dir).filePath(name));
}

inline QStringList receiptRights(const QString& prefix = QStringLiteral("0401")) {
    QStringList out;
    for (TRightOp op : {TRightOp::roAdd, TRightOp::roEdit, TRightOp::roDelete, TRightOp::roView, TRightOp::roPrint,
                        TRightOp::roDesign, TRightOp::roUpload, TRightOp::roApprove, TRightOp::roUnapprove})
        out << rightCode(prefix, op);
    return out;
}

class DocTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        login(receiptRights());
        store = addStore(QStringLiteral("一号仓库"));
        supplier = addPartner(QStringLiteral("U001"), QStringLiteral("华南五金供应商"), QStringLiteral("供应商"));
        customer = addPartner(QStringLiteral("U002"), QStringLiteral("零售客户"), QStringLiteral("客户"));
        g1 = addGoods(QStringLiteral("G001"), QStringLiteral("十字螺丝刀"), D("12.5"));
        g2 = addGoods(QStringLiteral("G002"), QStringLiteral("活动扳手"), D("30"));
        g3 = addGoods(QStringLiteral("H003"), QStringLiteral("电工胶布"), D("2.25"));
    }

    // Logs in operator T01 (测试员), not an administrator, with these rights;
    // `autoApprove` lists the AutoApprove rows that are on.
    void login(const QStringList& rights, std::initializer_list<int> autoApprove = {}) {
        Session::resetForTests();
        Session s;
        s.OperatorCode = QStringLiteral("T01");
        s.OperatorName = QStringLiteral("测试员");
        s.CompanyName = QStringLiteral(" 蓝岭五金商行 ");
        s.CompanyAddress = QStringLiteral(" 杭州市文一路8号 ");
        s.CompanyPhone = QStringLiteral("0571-8888 6666");
        s.CompanyFax = QStringLiteral("0571-8888 6667");
        for (int row : autoApprove) s.AutoApproveFlags[size_t(row)] = true;
        Session::assign(s);
        dm().exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
        for (const QString& r : rights)
            dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"), {s.OperatorCode, r});
    }

    qint64 addPartner(const QString& code, const QString& name, const QString& prop) {
        return dm().insert(QStringLiteral("INSERT INTO tUnit (code, name, py, Prop, stop) VALUES (?, ?, '', ?, 0)"), {code, name, prop});
    }

    std::unique_ptr<documents::DocumentModel> model(ScriptPrompter& p, Tfm_DM* on = nullptr,
                                                    const documents::DocumentKind& kind = documents::purchaseReceipt()) {
        return std::make_unique<documents::DocumentModel>(on ? *on : dm(), Session::current(), kind, p);
    }

    // A new purchase receipt with store, supplier and lines (goods, quantity,
    // price), entered through the model and left in add mode.
    void enter(documents::DocumentModel& m, const std::vector<std::tuple<qint64, const char*, const char*>>& lines) {
        ASSERT_TRUE(m.add());
        m.setStore(TRecordId(store), QStringLiteral("一号仓库"));
        m.setPartner(TRecordId(supplier), QStringLiteral("华南五金供应商"));
        for (const auto& [goods, sl, dj] : lines) {
            ASSERT_TRUE(m.chooseGoods(-1, TRecordId(goods), documents::GoodsFrom::Picker));
            ASSERT_TRUE(m.setLineValue(m.currentLine(), documents::LineField::sl, QVariant::fromValue(D(sl))));
            ASSERT_TRUE(m.setLineValue(m.currentLine(), documents::LineField::dj, QVariant::fromValue(D(dj))));
        }
    }

    qint64 countHeaders() { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKMaster")).toLongLong(); }

    qint64 store = 0, supplier = 0, customer = 0, g1 = 0, g2 = 0, g3 = 0;
};

}  // namespace lnjxc::test
