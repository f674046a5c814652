// The ticket form's linked documents and playback on screen: the panel's
// lists, texts and colours and its buttons by mode; the documents opened
// modally in ticket mode; the play button.
#include "FormHelpers.h"
#include "TicketLinksFixture.h"

#include "data/Paths.h"
#include "frameworks/Grid.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "service/RequisitionForms.h"
#include "service/ServiceForms.h"
#include "service/Tfm_JJLR.h"
#include "service/TicketLinksPanel.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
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
        Tfm_JJLR::setPlayerFactory([this] {
            auto p = std::make_unique<StandInPlayer>();
            player = p.get();
            return p;
        });
    }
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        Tfm_JJLR::setPlayerFactory({});
        LinkedTicketTest::TearDown();
    }
    Tfm_JJLR* open(TOpenMode mode, TRecordId id) {
        auto* f = qobject_cast<Tfm_JJLR*>(ctx().shell.OpenDocument(ctx(), QStringLiteral("Tfm_JJLR"), mode, id, nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }

    ScriptedNotifier notes;
    StandInPlayer* player = nullptr;
    std::vector<QPointer<QWidget>> forms_;
};

TEST_P(TicketLinksForm, PanelListsAndTheDocumentsItOpens) {
    const qint64 hy1 = consumption("2", false, "3");
    consumption("1", true);
    const qint64 rj = intake(true);
    intake(false);
    Tfm_JJLR* f = open(TOpenMode::View, TRecordId(ticketId));
    ASSERT_NE(f, nullptr);
    TicketLinksPanel* p = f->pnl_Links;
    ASSERT_EQ(p->cmb_HYD->count(), 2);
    EXPECT_EQ(p->cmb_HYD->currentIndex(), 0);
    EXPECT_EQ(p->cmb_HYID->currentText(), QString::number(hy1));
    EXPECT_TRUE(p->cmb_HYID->isHidden());
    EXPECT_EQ(p->lbl_SH->text(), QStringLiteral("【未审核】优惠后金额：37.00"));
    EXPECT_EQ(p->lbl_SH->palette().color(QPalette::WindowText), f->palette().color(QPalette::WindowText));
    EXPECT_EQ(p->gd_list->rowCount(), 1);
    EXPECT_EQ(p->gd_list->footerText(0), QStringLiteral("记录数：1"));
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

TEST_P(TicketLinksForm, PlayButtonAndLeaving) {
    record(ticketNo, wav('r', 100));
    Tfm_JJLR* f = open(TOpenMode::View, TRecordId(ticketId));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(f->btn_Play->isEnabled());
    EXPECT_EQ(f->btn_Play->toolTip(), QStringLiteral("播放录音"));
    f->btn_Play->click();
    ASSERT_EQ(player->played.size(), 1);
    EXPECT_EQ(f->btn_Play->toolTip(), QStringLiteral("停止播放"));
    EXPECT_TRUE(player->running);
    // The exit button stops the recording first.
    f->btn_Exit->click();
    EXPECT_FALSE(player->running);

    // A ticket without a recording: the button is off.
    const qint64 none = newTicket(QStringLiteral("JJ20240105-0002"));
    Tfm_JJLR* g = open(TOpenMode::View, TRecordId(none));
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->btn_Play->isEnabled());
}

LNJXC_DB_SUITE(TicketLinksForm);

}  // namespace
}  // namespace lnjxc::test
