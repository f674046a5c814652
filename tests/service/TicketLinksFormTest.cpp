// The ticket form's linked documents, playback and printing on screen: the
// panel's lists, texts and colours and its buttons by mode; the documents
// opened modally in ticket mode; the play button; the print count, raised by
// real prints only; a printed ticket with five staff and ten materials.
#include "FormHelpers.h"
#include "TicketLinksFixture.h"

#include "data/Paths.h"
#include "frameworks/Grid.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "frameworks/Tfm_BaseForm.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"
#include "service/RequisitionForms.h"
#include "service/ServiceForms.h"
#include "service/Tfm_JJLR.h"
#include "service/TicketLinksPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

namespace lnjxc::test {
namespace {

using service::TicketLinksPanel;
using service::Tfm_JJLR;
using service::TPartsDocumentForm;

class TicketLinksForm : public LinkedTicketTest {
protected:
    void SetUp() override {
        LinkedTicketTest::SetUp();
        service::registerServiceForms();
        service::registerRequisitionForms();
        service::installRecordingPlayer(&player);
    }
    // QPointer turns null when a form is already gone, so this deletes only the forms still alive.
    // The player is uninstalled before the `player` member is destroyed. The hooks are reset
    // because the preview lambdas capture a test's locals by reference.
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        service::installRecordingPlayer(nullptr);
        reports::ReportFlows::setHooks({});
        LinkedTicketTest::TearDown();
    }
    // The result is null when the shell returns nothing or another form type, and only non-null
    // forms are kept for TearDown.
    Tfm_JJLR* open(TOpenMode mode, TRecordId id) {
        auto* f = qobject_cast<Tfm_JJLR*>(ctx().shell.OpenDocument(ctx(), QStringLiteral("Tfm_JJLR"), mode, id, nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }
    // Reads the print count of the fixture's ticket straight from tService, so each check sees
    // what the prints really stored.
    qint64 prints() { return dm().scalar(QStringLiteral("SELECT PrtNum FROM tService WHERE AutoID = ?"), {ticketId}).toLongLong(); }

    // Records the infos and questions the forms show and answers questions from a script;
    // lastInfo() and the Alt+Z check read it.
    ScriptedNotifier notes;
    StandInPlayer player;
    std::vector<QPointer<QWidget>> forms_;
};

// The fixture is an unapproved consumption of 2 with discount 3, an approved consumption of 1, an
// approved intake and an unapproved intake, all under the fixture ticket's number.
TEST_P(TicketLinksForm, PanelListsAndTheDocumentsItOpens) {
    const qint64 hy1 = consumption("2", false, "3");
    consumption("1", true);
    const qint64 rj = intake(true);
    intake(false);
    Tfm_JJLR* f = open(TOpenMode::View, TRecordId(ticketId));
    ASSERT_NE(f, nullptr);
    TicketLinksPanel* p = f->pnl_Links;
    // The visible combo lists the consumptions in entry order and starts on the first. The hidden
    // cmb_HYID holds their ids at the same indexes.
    ASSERT_EQ(p->cmb_HYD->count(), 2);
    EXPECT_EQ(p->cmb_HYD->currentIndex(), 0);
    EXPECT_EQ(p->cmb_HYID->currentText(), QString::number(hy1));
    EXPECT_TRUE(p->cmb_HYID->isHidden());
    // With a line price of 20, the status is 2 × 20 − 3 = 37.00, and an unapproved document takes
    // the form's own text colour.
    EXPECT_EQ(p->lbl_SH->text(), QStringLiteral("【未审核】优惠后金额：37.00"));
    EXPECT_EQ(p->lbl_SH->palette().color(QPalette::WindowText), f->palette().color(QPalette::WindowText));
    EXPECT_EQ(p->gd_list->rowCount(), 1);
    EXPECT_EQ(p->gd_list->footerText(0), QStringLiteral("记录数：1"));
    // Choosing the second consumption moves the hidden id combo to index 1 as well. The approved
    // one shows 1 × 20 = 20.00 in maroon (128, 0, 0).
    p->cmb_HYD->setCurrentIndex(1);
    EXPECT_EQ(p->cmb_HYID->currentIndex(), 1);
    EXPECT_EQ(p->lbl_SH->text(), QStringLiteral("【已审核】优惠后金额：20.00"));
    EXPECT_EQ(p->lbl_SH->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    ASSERT_EQ(p->lst_RJ->count(), 2);
    EXPECT_EQ(p->lst_RJ->item(0)->text(), billNoOf(rj) + QStringLiteral("(已审)"));
    EXPECT_TRUE(p->lst_RJ->item(1)->text().endsWith(QStringLiteral("(未审)")));
    EXPECT_EQ(p->lst_RJ->toolTip(), QStringLiteral("双击查看单据"));
    EXPECT_TRUE(p->edt_HYD->isEnabled());
    EXPECT_TRUE(p->btn_RJ->isEnabled());
    // The screenshot is taken only when LNJXC_SHOTS is set. processEvents lets pending layout and
    // paint events run before grab().
    QString shot = qEnvironmentVariable("LNJXC_SHOTS");
    if (!shot.isEmpty()) {
        QDir().mkpath(shot);
        QApplication::processEvents();
        f->grab().save(QDir(shot).filePath(QStringLiteral("ticket-links.png")));
    }

    // "⊙": the chosen consumption read-only without its tool panel, modal, owned by the ticket.
    {
        bool checked = false;
        ModalScript<TPartsDocumentForm> script([&](TPartsDocumentForm& d) {
            checked = true;
            EXPECT_EQ(d.parentWidget(), f);
            EXPECT_TRUE(d.ticketMode());
            EXPECT_EQ(d.OpenMode, TOpenMode::View);
            EXPECT_TRUE(d.pnl_Tool->isHidden());
            EXPECT_FALSE(d.edt_JJDH->isEnabled());
        });
        // buttons[3] is the "⊙" view button. The `checked` flag proves the scripted modal callback
        // really ran and did not pass silently.
        p->buttons[3]->click();
        EXPECT_TRUE(checked);
    }
    // "添加" of the old parts: a new intake for the ticket, its number in the locked box.
    {
        bool checked = false;
        ModalScript<TPartsDocumentForm> script([&](TPartsDocumentForm& d) {
            checked = true;
            EXPECT_EQ(d.OpenMode, TOpenMode::Add);
            EXPECT_EQ(d.edt_JJDH->text(), ticketNo);
            EXPECT_FALSE(d.edt_JJDH->isEnabled());
            EXPECT_FALSE(d.pnl_Tool->isHidden());
            d.act_Cancel->trigger();
        });
        // The intake form is cancelled, so nothing is saved and the old-parts list keeps its two
        // entries.
        p->btn_RJClick();
        EXPECT_TRUE(checked);
        EXPECT_EQ(p->lst_RJ->count(), 2);
    }

    // Entering: the buttons stay on while editing, off while adding.
    f->act_Edit->trigger();
    ASSERT_EQ(f->model().mode(), TOpenMode::Edit);
    EXPECT_TRUE(p->edt_HYD->isEnabled());
    f->act_Cancel->trigger();
    f->act_Add->trigger();
    ASSERT_EQ(f->model().mode(), TOpenMode::Add);
    EXPECT_FALSE(p->edt_HYD->isEnabled());
    EXPECT_FALSE(p->btn_RJ->isEnabled());
    EXPECT_EQ(p->cmb_HYD->count(), 0);
    EXPECT_EQ(p->lbl_SH->text(), QStringLiteral("【未审核】优惠后金额：0.00"));
}

// The linked documents from the keyboard: Enter walking through a ticket
// passes the panel without pressing its buttons; with the cursor in the
// consumption box Ins adds one and Ctrl+Enter views the chosen one; Ctrl+Enter
// on an intake opens it; Alt+Z reaches the close button.
TEST_P(TicketLinksForm, LinkedDocumentsFromTheKeyboard) {
    // Installs the keyboard navigation the forms use, so that Enter moves focus the way the
    // application does.
    KeyNavigator::install();
    consumption("2", false, "3");
    intake(true);
    Tfm_JJLR* f = open(TOpenMode::View, TRecordId(ticketId));
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    using namespace keyboard;
    // Every focus walk is capped at a number of key presses, so a broken tab order fails the
    // ASSERT instead of hanging the test.
    for (int i = 0; i < 10 && focusName() != QStringLiteral("edt_CusName"); ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("edt_CusName"));
    {
        // `nothing` records whether any parts form opened while Enter walked all the fields up to
        // edt_memo.
        ModalScript<TPartsDocumentForm> nothing([](TPartsDocumentForm&) {});
        for (int i = 0; i < 80 && focusName() != QStringLiteral("edt_memo"); ++i) key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("edt_memo"));
        EXPECT_FALSE(nothing.ran) << "Enter walking the ticket opened a linked document";
    }
    // Shift+Tab walks back from the memo to the consumption combo.
    for (int i = 0; i < 10 && focusName() != QStringLiteral("cmb_HYD"); ++i) key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), QStringLiteral("cmb_HYD"));
    {
        // The mode starts at Edit, so the later check for Add can only pass if the callback ran.
        // Cancel closes the dialog without saving.
        TOpenMode mode = TOpenMode::Edit;
        ModalScript<TPartsDocumentForm> added([&](TPartsDocumentForm& d) {
            mode = d.OpenMode;
            EXPECT_EQ(d.parentWidget(), f);
            d.act_Cancel->trigger();
        });
        key(Qt::Key_Insert);
        ASSERT_TRUE(added.ran) << "Ins adds a consumption";
        EXPECT_EQ(mode, TOpenMode::Add);
    }
    {
        TOpenMode mode = TOpenMode::Edit;
        ModalScript<TPartsDocumentForm> viewed([&](TPartsDocumentForm& d) { mode = d.OpenMode; });
        // Ctrl+Enter on the combo opens the chosen consumption for viewing.
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(viewed.ran) << "Ctrl+Enter views the chosen consumption";
        EXPECT_EQ(mode, TOpenMode::View);
    }
    for (int i = 0; i < 10 && focusName() != QStringLiteral("lst_RJ"); ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("lst_RJ"));
    {
        qint64 shown = 0;
        // Down selects the first intake. A shown AutoID above zero proves that a saved document
        // was loaded, not a blank one.
        ModalScript<TPartsDocumentForm> viewed([&](TPartsDocumentForm& d) { shown = d.model().header().bill.AutoID; });
        key(Qt::Key_Down);
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(viewed.ran) << "Ctrl+Enter on an intake opens it";
        EXPECT_GT(shown, 0);
    }
    // Closing from the keyboard: the question of the close button.
    notes.infos.clear();
    notes.questions.clear();
    notes.answers = {false};
    key(Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(notes.infos.size() + notes.questions.size(), 1) << "Alt+Z reaches the close button";
}

TEST_P(TicketLinksForm, PlayButtonAndLeaving) {
    // The wav() helper builds "RIFF" followed by 100 filler bytes, stored under the ticket's
    // number.
    record(ticketNo, wav('r', 100));
    Tfm_JJLR* f = open(TOpenMode::View, TRecordId(ticketId));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->btn_Play->isEnabled());
    EXPECT_EQ(f->btn_Play->toolTip(), QStringLiteral("播放录音"));
    // One click plays once and turns the tooltip to stop.
    f->btn_Play->click();
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_EQ(f->btn_Play->toolTip(), QStringLiteral("停止播放"));
    EXPECT_TRUE(player.running);
    // The exit button stops the recording first.
    f->btn_Exit->click();
    EXPECT_FALSE(player.running);

    // A ticket without a recording: the button is off.
    const qint64 none = newTicket(QStringLiteral("JJ20240105-0002"));
    Tfm_JJLR* g = open(TOpenMode::View, TRecordId(none));
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->btn_Play->isEnabled());
}

// The PDF's first page as a picture, for looking at (LNJXC_SHOTS).
void keepFirstPage(const QString& pdf, const QString& name) {
    // Does nothing unless both the shots folder and pdftoppm exist. Otherwise it renders only page
    // 1 (-f 1 -l 1) as PNG at 80 dpi and also keeps the PDF itself under name plus ".pdf".
    const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (dir.isEmpty() || tool.isEmpty()) return;
    QDir().mkpath(dir);
    QProcess::execute(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"), QStringLiteral("1"),
                             QStringLiteral("-l"), QStringLiteral("1"), pdf, QDir(dir).filePath(name)});
    keepForViewing(pdf, name + QStringLiteral(".pdf"));
}

TEST_P(TicketLinksForm, PrintsCountOnlyWhenPagesReallyGoOut) {
    // Five staff and a consumption of ten lines.
    std::vector<qint64> goods;
    std::vector<std::pair<qint64, const char*>> wanted;
    // Sets up ten goods, M001 to M010, because arg(i + 1, 3, 10, '0') pads to three digits (i = 9
    // gives "M010"). Each gets a purchase, a requisition line for 4, and later a draw of 2 on an
    // unapproved consumption, so the ticket's material list has ten rows.
    for (int i = 0; i < 10; ++i) {
        goods.push_back(addGoods(QStringLiteral("M%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("配件%1号").arg(i + 1), D("3")));
        dm().exec(QStringLiteral("UPDATE tProduct SET lsj = ?, spdw = ?, spxh = ? WHERE AutoID = ?"),
                  {D("12.5").toVariant(), QStringLiteral("个"), QStringLiteral("X-%1").arg(i), goods.back()});
        post(K::btCG, store, {line(goods.back(), "20", "3")});
        wanted.push_back({goods.back(), "4"});
    }
    const std::vector<qint64> lines = lineIds(enterParts(K::btLY, wanted));
    std::vector<std::pair<qint64, const char*>> drawn;
    for (qint64 l : lines) drawn.push_back({l, "2"});
    forTicket(enterDrawn(K::btHY, drawn, false), ticketNo);
    // The saved ticket is loaded and changed: it gets five staff and the header texts, and the
    // fees add up to 150 + 250 = 400. It is then saved again before the form opens.
    service::Ticket t = *service::TicketService(dm(), Session::current()).load(ticketId, nullptr);
    const char* names[] = {"张师傅", "李师傅", "王师傅", "赵师傅", "钱师傅"};
    for (int i = 0; i < 5; ++i) {
        service::StaffRow s;
        s.EmpID = addEmployee(QStringLiteral("W%1").arg(i), QString::fromUtf8(names[i]));
        s.EmpCode = QStringLiteral("W%1").arg(i);
        s.EmpName = QString::fromUtf8(names[i]);
        s.tcxs = D("1");
        s.tcje = D("20");
        t.staff.push_back(s);
    }
    t.pgdate = QDateTime(QDate(2024, 1, 5), QTime(10, 0));
    t.CusName = QStringLiteral("蓝岭小区物业");
    t.Phone = QStringLiteral("0571-8888 1234");
    t.Mobile = QStringLiteral("周先生");
    t.Address = QStringLiteral("杭州市文一路8号3幢");
    t.BXGZ = QStringLiteral("不制冷,外机异响");
    t.money.wxf = D("150");
    t.money.clf = D("250");
    t.money.sfhj = D("400");
    ASSERT_TRUE(service::TicketService(dm(), Session::current()).save(t, false).ok);

    Tfm_JJLR* f = open(TOpenMode::View, TRecordId(ticketId));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->btn_Report->isHidden());
    EXPECT_TRUE(f->btn_Print->isEnabled());
    EXPECT_EQ(f->pnl_Links->gd_list->rowCount(), 10);

    // Two real prints (to PDF files) from the preview: two more.
    QTemporaryDir out;
    int previews = 0;
    QString firstPdf;
    reports::ReportFlows::Hooks h;
    // This hook takes the place of the interactive preview and prints twice through
    // preview.printTo. The count of 2 therefore comes from two real prints made during a single
    // preview.
    h.preview = [&](reports::ReportPreview& preview) {
        ++previews;
        for (int i = 0; i < 2; ++i) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out.filePath(QStringLiteral("ticket%1.pdf").arg(i)));
            EXPECT_TRUE(preview.printTo(printer));
        }
        firstPdf = out.filePath(QStringLiteral("ticket0.pdf"));
    };
    reports::ReportFlows::setHooks(h);
    f->btn_ReportClick();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(prints(), 2);
    ASSERT_TRUE(QFileInfo::exists(firstPdf));
    // The text checks run only when pdfText can extract the text. They cover the title, the
    // customer, the fifth staff member, the tenth material and the ticket number.
    if (const std::optional<QString> text = pdfText(firstPdf)) {
        for (const char* want : {"维修单", "蓝岭小区物业", "钱师傅", "配件10号", "JJ20240105-0001"})
            EXPECT_TRUE(text->contains(QString::fromUtf8(want))) << want;
    }
    keepFirstPage(firstPdf, QStringLiteral("ticket-print"));

    // A preview alone counts nothing.
    h.preview = [&](reports::ReportPreview&) { ++previews; };
    reports::ReportFlows::setHooks(h);
    f->btn_PrintClick();
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(prints(), 2);

    // Entering: "单据保存后才能打印!"; without the print right: the rights text.
    f->act_Edit->trigger();
    ASSERT_EQ(f->model().mode(), TOpenMode::Edit);
    EXPECT_FALSE(f->btn_Print->isEnabled());
    f->btn_ReportClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据保存后才能打印!"));
    f->act_Cancel->trigger();
    // Logs in again without right 030105 while the form stays open. The report button then gives
    // the rights message, and neither the preview count nor the print count moves.
    QStringList rights = ticketAndPartsRights();
    rights.removeAll(QStringLiteral("030105"));
    login(rights);
    f->btn_ReportClick();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(prints(), 2);
}

LNJXC_DB_SUITE(TicketLinksForm);

}  // namespace
}  // namespace lnjxc::test
