/*
 * Builds the navigation desktop: a fixed-width column of checkable page buttons and an exit
 * button, beside two stacked notebooks, one of function buttons and one of query links, with one
 * page in each per desktop page. The constructor walks desktopPages() and, for each, the
 * desktopEntries() of that page, tagging every entry widget with its caption and action as
 * properties. refreshEntries later finds those widgets by that property and enables or greys them
 * according to Tfm_Main::isAvailable. Button clicks, link activations and clickEntry all end in
 * runEntry, which checks the operator's right before asking the main window to execute the action.
 * showPage keeps both notebooks on one index, recorded in pageIndex_ when each pair of pages was
 * added.
 */
#include "shell/Tfm_Navigate.h"

#include "shell/DesktopIcons.h"
#include "shell/MainActions.h"
#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "shell/Tfm_Main.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc {

namespace {

// Kept in the Windows colour format; backgroundColor turns it into a QColor through
// fromWindowsColor.
constexpr quint32 kDesktopColor = 16642783;  // as the Windows colour number
// Entry n of a page goes to grid row 1 + n / columns and column n % columns; row 0 holds the
// heading.
constexpr int kButtonColumns = 6;
constexpr int kLinkColumns = 3;

// A query link; an unavailable one is shown grey, as a disabled button is.
QString linkText(const QString& caption, bool enabled) {
    // The caption is HTML-escaped so a caption holding < or & shows literally. The colour is
    // written into the HTML, so greying a link means rebuilding its text.
    return QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:none;\">▸ %2</a>")
        .arg(enabled ? QStringLiteral("#0b4f9c") : QStringLiteral("#98a4b0"), caption.toHtmlEscaped());
}

QLabel* heading(const QString& text, QWidget* parent) {
    // Every heading gets the same object name so the stylesheet's #navHeading rule styles all of
    // them.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("navHeading"));
    return l;
}

}  // namespace

QColor Tfm_Navigate::fromWindowsColor(quint32 value) {
    // The low byte is red, the next green, the third blue: 0x0000FF gives pure red and 0xFF0000
    // pure blue. Bits above the third byte are dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor Tfm_Navigate::backgroundColor() { return fromWindowsColor(kDesktopColor); }

// Every entry is created enabled; availability is applied only by refreshEntries, which FormShow
// calls.
Tfm_Navigate::Tfm_Navigate(AppContext& ctx, Tfm_Main* main, QWidget* parent) : Tfm_BaseForm(ctx, parent), main_(main) {
    setObjectName(QStringLiteral("fm_Navigate"));
    setWindowTitle(QStringLiteral("导航窗体"));
    setWindowIcon(desktopIcon(QStringLiteral("XT"), 16));
    KeyNavigator::exclude(this);  // Enter and the arrows keep their ordinary meaning here

    // The palette's Window role together with auto-fill paints the form's own background; the
    // stylesheet below styles only the named panels and their children.
    const QColor bg = backgroundColor();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bg);
    setPalette(pal);
    // The selectors match object names set below, so renaming pnl_Pages, pnl_Title, navHeading,
    // pnl_YW, pnl_CX, nb_YW or nb_CX drops that widget's style.
    setStyleSheet(QStringLiteral(
        "#pnl_Pages { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2f6fae, stop:1 #3f86c8);"
        "  border-right: 1px solid #24578a; }"
        "#pnl_Pages QToolButton { color: white; font-size: 10.5pt; border: 1px solid transparent; border-radius: 6px;"
        "  padding: 4px; }"
        "#pnl_Pages QToolButton:hover { background: rgba(255,255,255,40); border-color: rgba(255,255,255,90); }"
        "#pnl_Pages QToolButton:checked { background: rgba(255,255,255,70); border-color: rgba(255,255,255,150); }"
        "#pnl_Title { color: white; font-size: 11pt; font-weight: bold; }"
        "#navHeading { color: #1f4e79; font-size: 11pt; font-weight: bold; padding: 2px 0 4px 2px;"
        "  border-bottom: 2px solid #7fb2e0; }"
        "#pnl_YW, #pnl_CX { background: rgba(255,255,255,150); border: 1px solid #b9d3ea; border-radius: 8px; }"
        "#nb_YW QToolButton { color: #20384f; font-size: 10pt; border: 1px solid transparent; border-radius: 6px;"
        "  padding: 6px 2px; }"
        "#nb_YW QToolButton:hover { background: #e6f1fb; border-color: #8fbbe3; }"
        "#nb_YW QToolButton:pressed { background: #cfe3f6; }"
        "#nb_CX QLabel { font-size: 10pt; padding: 3px 0; }"));

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The column of page buttons and the exit button.
    auto* pages = new QFrame(this);
    pages->setObjectName(QStringLiteral("pnl_Pages"));
    // With 10-pixel margins on each side this leaves 92 pixels for the 88-pixel tiles.
    pages->setFixedWidth(112);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(10, 14, 10, 14);
    pagesLayout->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("功能导航"), pages);
    title->setObjectName(QStringLiteral("pnl_Title"));
    title->setAlignment(Qt::AlignCenter);
    pagesLayout->addWidget(title);
    pagesLayout->addSpacing(6);

    // One factory for page tiles, the exit tile and function buttons: icon above text, fixed size,
    // auto-raised so a frame shows only through the hover and state styles.
    auto makeTile = [](QWidget* owner, const QString& text, const QIcon& icon, int iconSize, QSize size) {
        auto* b = new QToolButton(owner);
        b->setText(text);
        b->setIcon(icon);
        b->setIconSize(QSize(iconSize, iconSize));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(size);
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoRaise(true);
        return b;
    };

    // The two notebooks on the right.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(22, 18, 22, 18);
    body->setSpacing(16);
    auto* yw = new QFrame(this);
    yw->setObjectName(QStringLiteral("pnl_YW"));
    auto* ywLayout = new QVBoxLayout(yw);
    ywLayout->setContentsMargins(16, 10, 16, 12);
    // Both notebooks receive their pages in the same order in the loop below, so one index selects
    // the matching page in each.
    nb_YW = new QStackedWidget(yw);
    nb_YW->setObjectName(QStringLiteral("nb_YW"));
    auto* cx = new QFrame(this);
    cx->setObjectName(QStringLiteral("pnl_CX"));
    auto* cxLayout = new QVBoxLayout(cx);
    cxLayout->setContentsMargins(16, 10, 16, 12);
    nb_CX = new QStackedWidget(cx);
    nb_CX->setObjectName(QStringLiteral("nb_CX"));

    // Pages appear top to bottom in desktopPages() order. The checkable, auto-exclusive page
    // buttons share one parent, so checking one in showPage unchecks the previous one.
    for (const DesktopPage& page : desktopPages()) {
        QToolButton* pb = makeTile(pages, page.caption, desktopIcon(page.name, 40), 40, QSize(88, 70));
        pb->setObjectName(QStringLiteral("btn_Page") + page.name);
        pb->setCheckable(true);
        pb->setAutoExclusive(true);
        // Copied so the lambda holds its own value, not a reference into the page list.
        const QString name = page.name;
        connect(pb, &QToolButton::clicked, this, [this, name] { showPage(name); });
        pagesLayout->addWidget(pb, 0, Qt::AlignHCenter);
        pageButtons_.insert(page.name, pb);

        // One page of a notebook: a grid under its heading.
        auto makePage = [&](QWidget* notebook, const QString& suffix, int columns, int hSpacing, int vSpacing) {
            auto* w = new QWidget(notebook);
            w->setObjectName(page.name);
            auto* grid = new QGridLayout(w);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(hSpacing);
            grid->setVerticalSpacing(vSpacing);
            grid->addWidget(heading(page.caption + suffix, w), 0, 0, 1, columns + 1);
            return std::pair{w, grid};
        };
        // Function buttons and query links.
        auto [ywPage, ywGrid] = makePage(nb_YW, QStringLiteral("业务"), kButtonColumns, 14, 10);
        auto [cxPage, cxGrid] = makePage(nb_CX, QStringLiteral("查询"), kLinkColumns, 28, 4);

        // Separate counters place buttons and links in their own grids, however the two kinds are
        // interleaved in the entry list.
        int buttons = 0, links = 0;
        // Each page scans the whole entry list and keeps its own entries, so an entry naming a
        // page absent from desktopPages() is never shown.
        for (const DesktopEntry& e : desktopEntries()) {
            if (e.page != page.name) continue;
            // Copies for the lambdas, which outlive the loop's reference.
            const QString right = e.right, action = e.action;
            if (!e.link) {
                QToolButton* b = makeTile(ywPage, e.caption, desktopIcon(e.action, 48), 48, QSize(100, 92));
                // mid(4) drops the action name's first four characters: action act_CGGL gives the
                // button btn_CGGL.
                b->setObjectName(QStringLiteral("btn_") + e.action.mid(4));
                // These two properties mark the widget as an entry: refreshEntries finds entries
                // by entryAction and rebuilds link text from entryCaption.
                b->setProperty("entryCaption", e.caption);
                b->setProperty("entryAction", e.action);
                connect(b, &QToolButton::clicked, this, [this, right, action] { runEntry(right, action); });
                // With six columns the eighth button (buttons = 7) lands in row 1 + 7 / 6 = 2,
                // column 7 % 6 = 1.
                ywGrid->addWidget(b, 1 + buttons / kButtonColumns, buttons % kButtonColumns, Qt::AlignLeft | Qt::AlignTop);
                ++buttons;
            } else {
                auto* l = new QLabel(linkText(e.caption, true), cxPage);
                l->setObjectName(QStringLiteral("lbl_") + e.action.mid(4));
                l->setProperty("entryCaption", e.caption);
                l->setProperty("entryAction", e.action);
                l->setCursor(Qt::PointingHandCursor);
                l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
                // The activated link string is ignored; the lambda carries the right and the
                // action.
                connect(l, &QLabel::linkActivated, this, [this, right, action] { runEntry(right, action); });
                cxGrid->addWidget(l, 1 + links / kLinkColumns, links % kLinkColumns, Qt::AlignLeft | Qt::AlignVCenter);
                ++links;
            }
        }
        // The empty column after the last one takes spare width and the row after the last filled
        // one takes spare height, so entries pack to the top left. For 7 buttons, (7 + 5) / 6 = 2
        // rows are filled and row 3 stretches.
        ywGrid->setColumnStretch(kButtonColumns, 1);
        ywGrid->setRowStretch(1 + (buttons + kButtonColumns - 1) / kButtonColumns, 1);
        // A page without links shows a grey notice instead. links becomes 1 so the stretch row
        // falls below the notice (row 2) rather than onto it (row 1). The notice has no
        // entryAction, so refreshEntries leaves it alone.
        if (links == 0) {
            auto* none = new QLabel(QStringLiteral("本页没有查询项目"), cxPage);
            none->setStyleSheet(QStringLiteral("color:#7a8a99;"));
            cxGrid->addWidget(none, 1, 0);
            links = 1;
        }
        cxGrid->setColumnStretch(kLinkColumns, 1);
        cxGrid->setRowStretch(1 + (links + kLinkColumns - 1) / kLinkColumns, 1);
        // addWidget returns the new page's index; the same index is valid in nb_CX because each
        // pass adds exactly one page to each notebook.
        pageIndex_.insert(page.name, nb_YW->addWidget(ywPage));
        nb_CX->addWidget(cxPage);
    }
    // The stretch pushes the exit tile to the bottom of the column.
    pagesLayout->addStretch(1);
    QToolButton* exitButton = makeTile(pages, QStringLiteral("退出"), desktopIcon(QStringLiteral("Exit"), 40), 40, QSize(88, 70));
    exitButton->setObjectName(QStringLiteral("btn_Exit"));
    connect(exitButton, &QToolButton::clicked, this, &Tfm_Navigate::exitProgram);
    pagesLayout->addWidget(exitButton, 0, Qt::AlignHCenter);

    ywLayout->addWidget(nb_YW);
    cxLayout->addWidget(nb_CX);
    body->addWidget(yw, 1);
    body->addWidget(cx, 1);
    root->addWidget(pages);
    root->addLayout(body, 1);
    // If no page is named XS, showPage does nothing and the notebooks stay on their first page.
    showPage(QStringLiteral("XS"));
}

// Each showing reapplies availability and returns to the XS page with focus on its button, so a
// page chosen earlier is not kept.
void Tfm_Navigate::FormShow() {
    // No common styling here: the desktop has its own look.
    refreshEntries();
    showPage(QStringLiteral("XS"));
    if (QToolButton* b = pageButtons_.value(QStringLiteral("XS"))) b->setFocus();
}

void Tfm_Navigate::showPage(const QString& page) {
    // An unknown page name yields -1 and is ignored, leaving the notebooks and page buttons as
    // they were.
    const int i = pageIndex_.value(page, -1);
    if (i < 0) return;
    nb_YW->setCurrentIndex(i);
    nb_CX->setCurrentIndex(i);
    if (QToolButton* b = pageButtons_.value(page)) b->setChecked(true);
}

void Tfm_Navigate::refreshEntries() {
    // Walks every descendant; only widgets carrying entryAction are entries, so headings, page
    // tiles, the exit tile and the empty-page notice are skipped. Without a main window every
    // entry is disabled.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString action = w->property("entryAction").toString();
        if (action.isEmpty()) continue;
        const bool available = main_ && main_->isAvailable(action);
        w->setEnabled(available);
        w->setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (auto* link = qobject_cast<QLabel*>(w)) link->setText(linkText(w->property("entryCaption").toString(), available));
    }
}

// Empty when the notebook has no current page.
QString Tfm_Navigate::currentPage() const { return nb_YW->currentWidget() ? nb_YW->currentWidget()->objectName() : QString(); }

// Looks only at the current page; the first entry with that caption wins. An unknown caption or an
// unavailable action gives false, but a missing right still gives true, because runEntry then only
// shows a notice.
bool Tfm_Navigate::clickEntry(const QString& caption) {
    for (const DesktopEntry& e : desktopEntries())
        if (e.page == currentPage() && e.caption == caption) {
            // As a click: a disabled entry does nothing.
            if (!main_ || !main_->isAvailable(e.action)) return false;
            runEntry(e.right, e.action);
            return true;
        }
    return false;
}

void Tfm_Navigate::runEntry(const QString& right, const QString& action) {
    // An empty right code needs no right; otherwise the operator must hold it.
    if (!right.isEmpty() && !ctx().hasRight(right)) {
        Notifier::info(this, noRightMessage());
        return;
    }
    if (main_) main_->execute(action);
}

void Tfm_Navigate::exitProgram() {
    // Leaving goes through the main window's act_Exit action, because this form refuses to close.
    if (main_) main_->execute(QStringLiteral("act_Exit"));
}

void Tfm_Navigate::closeEvent(QCloseEvent* e) {
    // The desktop stays open whatever closes it.
    e->ignore();
}

}  // namespace lnjxc
