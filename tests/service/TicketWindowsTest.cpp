// The ticket and every window it opens (the consumption with its line picker,
// the old-parts intake, the requisition and the return, the history picker,
// the follow-up and the SMS template) stand wholly inside the screen; and the
// line picker's dates empty from the keyboard. With LNJXC_SHOTS naming a
// folder each window is photographed (the whole screen on a real display).
#include "FormHelpers.h"
#include "TicketLinksFixture.h"

#include "frameworks/FieldEditors.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "frameworks/WindowPlacement.h"
#include "service/RequisitionForms.h"
#include "service/RequisitionKinds.h"
#include "service/ServiceForms.h"
#include "service/Tfm_HF.h"
#include "service/Tfm_JJLR.h"
#include "service/Tfm_SelectJJ.h"
#include "service/Tfm_ServSMS.h"
#include "service/TicketLinksPanel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace lnjxc::test {
namespace {

using service::Tfm_JJLR;
using service::TPartsDocumentForm;

class TicketWindows : public LinkedTicketTest {
protected:
    void SetUp() override {
        LinkedTicketTest::SetUp();
        QStringList rights = ticketAndPartsRights();
        rights << rightCode(QStringLiteral("0301"), TRightOp::roApprove) << rightCode(QStringLiteral("0301"), TRightOp::roUnapprove);
        login(rights);
        service::registerServiceForms();
        service::registerRequisitionForms();
    }
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        LinkedTicketTest::TearDown();
    }
    QWidget* openDocument(const QString& className, TOpenMode mode, TRecordId id, QWidget* owner) {
        QWidget* w = ctx().shell.OpenDocument(ctx(), className, mode, id, owner);
        if (w) forms_.emplace_back(w);
        return w;
    }
    // The window stands inside its screen's available area, and a picture of it is kept.
    void check(QWidget* w, const char* name) {
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << name;
        QApplication::processEvents();
        const QRect area = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << name << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                          << " on " << area.width() << "x" << area.height();
        seen << QLatin1String(name);
        const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        const QString file = QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png"));
        // On a real display the screen as the operator sees it; offscreen the window alone.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) w->screen()->grabWindow(0).save(file);
        else w->grab().save(file);
    }

    ScriptedNotifier notes;
    std::vector<QPointer<QWidget>> forms_;
    QStringList seen;
};

TEST_P(TicketWindows, TheTicketAndEveryWindowItOpensStandInsideTheScreen) {
    consumption("2", false, "3");
    intake(false);
    const qint64 fitter3 = addEmployee(QStringLiteral("E03"), QStringLiteral("王师傅"));
    dm().exec(QStringLiteral("UPDATE tEmployee SET Mobile = '13900001111' WHERE AutoID = ?"), {fitter3});
    dm().exec(QStringLiteral("INSERT INTO tService_TC (BillNo, EmpID, tcxs, tcje) VALUES (?, ?, ?, ?)"),
              {ticketNo, fitter3, D("1").toVariant(), D("10").toVariant()});
    dm().exec(QStringLiteral("UPDATE tService SET CusName = ?, pgdate = jjdate WHERE AutoID = ?"), {QStringLiteral("华南商场"), ticketId});

    auto* f = qobject_cast<Tfm_JJLR*>(openDocument(QStringLiteral("Tfm_JJLR"), TOpenMode::View, TRecordId(ticketId), nullptr));
    ASSERT_NE(f, nullptr);
    check(f, "ticket");
    // Larger than the screen: its contents scroll, its tool bar stays in view.
    if (f->width() < 1180 || f->height() < 700) {
        auto* scroll = f->findChild<QScrollArea*>(WindowPlacement::scrollAreaName());
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->widget()->isAncestorOf(f->textEditor(QStringLiteral("memo"))));
        EXPECT_FALSE(scroll->widget()->isAncestorOf(f->pnl_Tool));
    }

    // The consumption ("＋") and, from it, the requisition-line picker.
    {
        ModalScript<TPartsDocumentForm> added([&](TPartsDocumentForm& d) {
            check(&d, "consumption");
            ModalScript<service::Tfm_SelectLY> picker([&](service::Tfm_SelectLY& p) { check(&p, "line-picker"); });
            d.edt_LYPropertiesButtonClick();
            EXPECT_TRUE(picker.ran);
            d.act_Cancel->trigger();
        });
        f->pnl_Links->buttons[0]->click();
        EXPECT_TRUE(added.ran);
    }
    // The old-parts intake.
    {
        ModalScript<TPartsDocumentForm> intakeForm([&](TPartsDocumentForm& d) {
            check(&d, "intake");
            d.act_Cancel->trigger();
        });
        f->pnl_Links->btn_RJClick();
        EXPECT_TRUE(intakeForm.ran);
    }
    // The requisition and the return, opened over the ticket.
    check(openDocument(service::repairRequisition().className, TOpenMode::View, TRecordId(req), f), "requisition");
    check(openDocument(service::requisitionReturn().className, TOpenMode::Add, TRecordId(), f), "return");
    for (QPointer<QWidget>& w : forms_)
        if (w && w != f) w->close();

    // The follow-up and the SMS template.
    {
        ModalScript<service::Tfm_HF> followUp([&](service::Tfm_HF& d) { check(&d, "follow-up"); });
        f->findChild<QAction*>(QStringLiteral("act_HF"))->trigger();
        EXPECT_TRUE(followUp.ran) << notes.infos.join(QLatin1Char('|')).toStdString();
    }
    {
        ModalScript<service::Tfm_ServSMS> sms([&](service::Tfm_ServSMS& d) { check(&d, "sms"); });
        f->findChild<QAction*>(QStringLiteral("act_SMS"))->trigger();
        EXPECT_TRUE(sms.ran) << notes.infos.join(QLatin1Char('|')).toStdString();
    }

    // The history picker, from the customer of a new ticket.
    f->act_Add->trigger();
    ASSERT_EQ(f->model().mode(), TOpenMode::Add);
    const qint64 unit = dm().insert(QStringLiteral("INSERT INTO tUnit (code, name, py, Prop, stop) VALUES ('P1', ?, '', '客户', 0)"),
                                    {QStringLiteral("华南商场")});
    {
        ScriptedPicker units;
        units.result = TModalResult::Ok;
        units.row = dm().rows(QStringLiteral("SELECT AutoID, name FROM tUnit WHERE AutoID = ?"), {unit}).first();
        ModalScript<service::Tfm_SelectJJ> history([&](service::Tfm_SelectJJ& d) { check(&d, "history-picker"); });
        f->model().button(QStringLiteral("CusName"));
        EXPECT_TRUE(history.ran);
    }
    check(f, "ticket-add");
    EXPECT_EQ(seen.size(), 10);
}

// The line picker's two dates empty from the keyboard and are then no condition.
TEST_P(TicketWindows, TheLinePickersDatesEmptyFromTheKeyboard) {
    service::Tfm_SelectLY picker(ctx());
    picker.show();
    QApplication::setActiveWindow(&picker);
    for (QDateEdit* box : {picker.dt_Begin, picker.dt_End}) {
        ASSERT_NE(qobject_cast<TOptionalDateEdit*>(box), nullptr) << box->objectName().toStdString();
        EXPECT_NE(box->date(), TOptionalDateEdit::emptyDate());
        box->setFocus();
        QTest::keyClick(box, box == picker.dt_Begin ? Qt::Key_Delete : Qt::Key_Backspace);
        EXPECT_EQ(box->date(), TOptionalDateEdit::emptyDate()) << box->objectName().toStdString();
    }
    // The requisition dated long ago is listed once both dates are empty.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET dtDate = ? WHERE AutoID = ?"), {QDateTime(QDate(2020, 1, 2), QTime()), req});
    picker.LoadRequisitions();
    EXPECT_EQ(picker.gd_Master->rowCount(), 1);
    // The calendar of the emptied box opens at today.
    QDateEdit* begin = picker.dt_Begin;
    QTest::mouseClick(begin, Qt::LeftButton, {}, QPoint(begin->width() - 6, begin->height() / 2));
    ASSERT_TRUE(begin->calendarWidget()->isVisible());
    EXPECT_EQ(begin->calendarWidget()->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(begin->calendarWidget()->monthShown(), QDate::currentDate().month());
    begin->calendarWidget()->window()->hide();
    picker.close();
}

LNJXC_DB_SUITE(TicketWindows);

}  // namespace
}  // namespace lnjxc::test
