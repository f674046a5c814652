// Windows open wholly inside the screen's available area, a window too large
// for it scrolling its contents; and the date box that may stay empty.
#include "frameworks/FieldEditors.h"
#include "frameworks/WindowPlacement.h"
#include "frameworks/Notifier.h"
#include "Desktop.h"
#include "FormHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace lnjxc::test {
namespace {

using namespace WindowPlacement;

// A form with a tool bar on top and a box at its foot: of a fixed size, or
// resizable down to what its layout needs (`smallest`).
struct FixedForm {
    explicit FixedForm(QSize size, QSize smallest = {}) {
        dialog.setObjectName(QStringLiteral("fm_Fixed"));
        auto* lay = new QVBoxLayout(&dialog);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        tool = new QLabel(QStringLiteral("工具栏"), &dialog);
        tool->setObjectName(QStringLiteral("pnl_Tool"));
        tool->setProperty(staysInViewProperty(), true);
        tool->setFixedHeight(30);
        lay->addWidget(tool);
        auto* body = new QWidget(&dialog);
        if (smallest.isValid()) body->setMinimumSize(smallest.width(), smallest.height() - 30 - 24);
        lay->addWidget(body, 1);
        foot = new QLineEdit(&dialog);
        foot->setObjectName(QStringLiteral("edt_Foot"));
        foot->setFixedHeight(24);
        lay->addWidget(foot);
        if (smallest.isValid()) dialog.resize(size);
        else dialog.setFixedSize(size);
    }
    QScrollArea* scroll() const { return dialog.findChild<QScrollArea*>(scrollAreaName()); }
    // Where the window manager draws the frame: around the client area as it
    // stands (a window not framed yet is placed by its client area).
    QRect frameRect(const QMargins& frame) const { return dialog.geometry().marginsAdded(frame); }
    QDialog dialog;
    QLabel* tool = nullptr;
    QLineEdit* foot = nullptr;
};

struct PlaceCase {
    const char* name;
    QSize window;
    QRect area;
    QMargins frame;
    bool scrolls;
    QSize smallest = {};  // resizable down to this; fixed when not given
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class WindowPlacementCases : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlacementCases, TheFrameLiesInsideTheAreaAndTheRestScrolls) {
    const PlaceCase& c = GetParam();
    FixedForm f(c.window, c.smallest);
    const bool resizable = c.smallest.isValid();
    // Placed first where the dialog's own centring would put it on a screen
    // too low for it: the title bar above the top edge.
    f.dialog.move(c.area.left() + 40, c.area.top() - 20);
    fit(&f.dialog, c.area, c.frame);

    const QRect frame = f.frameRect(c.frame);
    EXPECT_TRUE(c.area.contains(frame)) << c.name << ": frame at " << frame.x() << "," << frame.y() << " size " << frame.width() << "x"
                                        << frame.height();
    EXPECT_GE(frame.top(), c.area.top()) << c.name << ": the title bar can be seen and dragged";
    ASSERT_EQ(f.scroll() != nullptr, c.scrolls) << c.name;
    if (!c.scrolls) {
        // A window that fits keeps its size; a resizable one larger than the
        // area takes what the area has.
        const QSize room = c.area.size().shrunkBy(c.frame);
        EXPECT_EQ(f.dialog.size(), c.window.boundedTo(room)) << c.name;
        EXPECT_EQ(f.dialog.layout()->parentWidget(), &f.dialog) << c.name << ": laid out by its own layout";
        return;
    }
    // The contents keep the size they cannot give up, the foot box among them;
    // the tool bar stays in view above them.
    const QSize kept = resizable ? c.smallest : c.window;
    QWidget* body = f.scroll()->widget();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isAncestorOf(f.foot)) << c.name;
    EXPECT_FALSE(body->isAncestorOf(f.tool)) << c.name;
    EXPECT_EQ(f.tool->parentWidget(), &f.dialog) << c.name;
    EXPECT_EQ(body->minimumWidth(), kept.width()) << c.name;
    EXPECT_EQ(body->minimumHeight() + f.tool->sizeHint().height(), kept.height()) << c.name;
    // Fitting again changes nothing more.
    const QSize once = f.dialog.size();
    fit(&f.dialog, c.area, c.frame);
    EXPECT_EQ(f.dialog.size(), once) << c.name;
    EXPECT_EQ(f.dialog.findChildren<QScrollArea*>(scrollAreaName()).size(), 1) << c.name;
}

const QMargins kTitleBar(8, 38, 8, 8);

INSTANTIATE_TEST_SUITE_P(
    Table, WindowPlacementCases,
    ::testing::Values(PlaceCase{"ticket on 1366x768", {1180, 747}, {0, 0, 1366, 768}, kTitleBar, true},
                      PlaceCase{"ticket on 1024x768", {1180, 747}, {0, 0, 1024, 768}, kTitleBar, true},
                      PlaceCase{"ticket on 1366x768 under a task bar", {1180, 747}, {0, 0, 1366, 728}, kTitleBar, true},
                      PlaceCase{"document form on 1024x768", {909, 478}, {0, 0, 1024, 768}, kTitleBar, false},
                      PlaceCase{"document form on 800x600 without frames", {909, 478}, {0, 0, 800, 600}, QMargins(), true},
                      PlaceCase{"picker on a second screen", {800, 600}, {1366, 0, 1024, 768}, kTitleBar, false},
                      PlaceCase{"designer on 1366x768", {1280, 800}, {0, 0, 1366, 768}, kTitleBar, false, {640, 400}},
                      PlaceCase{"preview under a panel", {900, 700}, {0, 0, 1366, 720}, QMargins(1, 20, 1, 1), false, {500, 300}},
                      PlaceCase{"resizable that cannot give up enough", {1280, 900}, {0, 0, 1024, 768}, kTitleBar, true, {1100, 800}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return "case" + std::to_string(i.index); });

TEST(WindowPlacement, AWindowOnScreenShowsInsideIt) {
    // Shown through the program's own placement (the base form does this on
    // every show, install() for every other window).
    install();
    FixedForm f({2000, 1500});
    f.tool->hide();  // a tool bar the form hid stays hidden
    f.dialog.show();
    QApplication::processEvents();
    const QRect area = f.dialog.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(f.dialog.frameGeometry()));
    ASSERT_NE(f.scroll(), nullptr);
    EXPECT_TRUE(f.tool->isHidden());
    EXPECT_TRUE(f.foot->isVisible());
    f.dialog.hide();
}

// A message box sizes itself from its own layout and is never taken apart; a
// refusal listing many document numbers scrolls its text inside the box, which
// stays on the screen with its button. Offscreen and under a window manager.
TEST(WindowPlacement, ALongRefusalKeepsItsButtonOnTheScreenAlsoOnTheDesktop) {
    install();
    Notifier::install(nullptr);
    QStringList numbers;
    for (int i = 1; i <= 90; ++i) numbers << QStringLiteral("XS20261214-%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString longText = QStringLiteral("对不起,该单据已被以下单据使用,不能弃审!\n\n") + numbers.join(QLatin1Char('\n'));
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "many numbers" : "one line");
        ModalScript<QMessageBox> script([&](QMessageBox& m) {
            QMessageBox* box = &m;
            if (desktop::available()) EXPECT_TRUE(desktop::waitFor([box] { return desktop::framed(box); }));
            QApplication::processEvents();
            const QRect area = box->screen()->availableGeometry();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            EXPECT_TRUE(area.contains(box->frameGeometry()));
            EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()))) << "the button can be pressed";
            EXPECT_EQ(box->layout()->parentWidget(), box) << "laid out by its own layout";
            EXPECT_EQ(box->findChild<QScrollArea*>(scrollAreaName()), nullptr);
            auto* text = box->findChild<QScrollArea*>(QStringLiteral("lnjxcMessageText"));
            EXPECT_EQ(text != nullptr, tall);
            if (text) {
                EXPECT_TRUE(text->widget()->findChild<QLabel*>() || qobject_cast<QLabel*>(text->widget())) << "the whole text, scrolled";
                EXPECT_GT(text->widget()->height(), text->viewport()->height());
            }
            ok->click();
        });
        Notifier::current().showInfo(nullptr, tall ? longText : QStringLiteral("对不起,当前无数据!"));
        EXPECT_TRUE(script.ran);
    }
}

// ---------------------------------------------------------------- the date box that may stay empty

TEST(OptionalDateEdit, DeleteOrBackspaceEmptiesAndTheCalendarOfAnEmptyBoxOpensAtToday) {
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace}) {
        TOptionalDateEdit box;
        box.setValue(QDate(2024, 3, 9));
        box.show();
        QApplication::setActiveWindow(&box);
        box.setFocus();
        QTest::keyClick(&box, k);
        EXPECT_FALSE(box.value().isValid()) << "key " << k;
        EXPECT_TRUE(box.isEmpty());
        EXPECT_EQ(box.date(), TOptionalDateEdit::emptyDate());

        // A read-only box keeps its date.
        box.setValue(QDate(2024, 3, 9));
        box.setReadOnly(true);
        QTest::keyClick(&box, k);
        EXPECT_EQ(box.value(), QDate(2024, 3, 9)) << "key " << k;
    }

    TOptionalDateEdit box;
    box.resize(140, 24);
    box.show();
    ASSERT_TRUE(box.isEmpty());
    // The arrow at the right opens the calendar.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
    QCalendarWidget* cal = box.calendarWidget();
    ASSERT_TRUE(cal->isVisible()) << "the calendar opened";
    const QDate today = QDate::currentDate();
    EXPECT_EQ(cal->yearShown(), today.year());
    EXPECT_EQ(cal->monthShown(), today.month());
    EXPECT_EQ(cal->selectedDate(), today);
    EXPECT_TRUE(box.isEmpty()) << "only a chosen day fills the box";
    // Enter chooses the day the calendar stands on.
    QTest::keyClick(cal->focusWidget() ? cal->focusWidget() : cal, Qt::Key_Return);
    EXPECT_EQ(box.value(), today);

    // A box with a date opens its calendar at that date.
    box.setValue(QDate(2023, 7, 14));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
    EXPECT_EQ(cal->yearShown(), 2023);
    EXPECT_EQ(cal->monthShown(), 7);
    cal->window()->hide();
}

}  // namespace
}  // namespace lnjxc::test
