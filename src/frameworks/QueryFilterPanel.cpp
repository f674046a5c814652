/*
 * Builds one editor per declared filter under its component name, lays the editors out on a grid
 * and reads them back as QueryFilterValues. Every editor goes into editors_, where values(), the
 * kind accessors, pickFilterOf and fillNameCombos find it by name, so the declared names must be
 * unique. The widgets only raise queryRequested or kindChosen, and the owner does the reload. The
 * class box keeps its code in classCode_, which only a pick sets and only its clear button
 * empties. fillNameCombos fills the listed combos after construction.
 */
#include "frameworks/QueryFilterPanel.h"

#include "frameworks/AppContext.h"
#include "data/Database.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/ListService.h"
#include "frameworks/Refer.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lnjxc {

namespace {
// Each row holds this many label-and-editor pairs. A pair takes two grid columns, so a row spans
// columns 0 to 7.
constexpr int kPairsPerRow = 4;
}  // namespace

TQueryFilterPanel::TQueryFilterPanel(AppContext& ctx, const QueryDefinition& def, QWidget* parent)
    : QWidget(parent), ctx_(ctx), def_(def) {
    setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int place = 0;
    for (const QueryFilter& f : def_.filters) {
        // No editor exists then, so kindPosition() answers 0 and values() records no position for
        // this filter.
        if (f.kind == FilterKind::Kind && !def_.family.choosable) continue;  // one fixed kind: nothing to choose
        QWidget* w = build(f, this);
        // A hidden filter keeps its editor in editors_, so values() still reads it, but it takes
        // no place on the grid.
        if (f.hidden) {
            w->hide();
            continue;
        }
        // Period and Approval take two pairs. A filter that would cross the row's end starts the
        // next row: place 3 with span 2 gives 3 + 2 > 4, so place becomes 4, which is row 1,
        // column 0.
        const int span = (f.kind == FilterKind::Period || f.kind == FilterKind::Approval) ? 2 : 1;
        if (place % kPairsPerRow + span > kPairsPerRow) place += kPairsPerRow - place % kPairsPerRow;
        const int row = place / kPairsPerRow;
        const int col = (place % kPairsPerRow) * 2;
        if (f.kind == FilterKind::Check) {
            // A check box carries its caption itself.
            grid->addWidget(w, row, col + 1);
        } else {
            auto* label = new QLabel(f.caption, this);
            label->setBuddy(w);
            grid->addWidget(label, row, col, Qt::AlignRight);
            // For a span of 2 the editor also covers the next pair's label and editor columns, 3
            // columns in all.
            grid->addWidget(w, row, col + 1, 1, span * 2 - 1);
        }
        place += span;
    }
    // The empty column after the last pair takes the spare width, keeping the filters packed to
    // the left.
    grid->setColumnStretch(kPairsPerRow * 2, 1);
}

QWidget* TQueryFilterPanel::build(const QueryFilter& f, QWidget* parent) {
    QWidget* out = nullptr;
    // Every combo starts with nothing current (index -1), and values() reads that as position 0.
    auto comboOf = [this, parent, &f](const QStringList& items) {
        auto* c = new QComboBox(parent);
        c->setObjectName(f.name);
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setMinimumWidth(110);
        editors_.insert(f.name, c);
        return c;
    };
    switch (f.kind) {
    case FilterKind::Period: {
        // Two boxes: the name is the first box's; the second is its "End" twin.
        out = new QWidget(parent);
        auto* h = new QHBoxLayout(out);
        h->setContentsMargins(0, 0, 0, 0);
        auto* b = new TOptionalDateEdit(out);
        auto* e = new TOptionalDateEdit(out);
        b->setObjectName(f.name);
        // The end box's name is the first box's name with Begin replaced by End (dt_Begin,
        // dt_End). values() derives it the same way, so the two must match.
        e->setObjectName(QString(f.name).replace(QStringLiteral("Begin"), QStringLiteral("End")));
        h->addWidget(b);
        h->addWidget(new QLabel(QStringLiteral("至"), out));
        h->addWidget(e);
        h->addStretch();
        editors_.insert(b->objectName(), b);
        editors_.insert(e->objectName(), e);
        break;
    }
    case FilterKind::Contains:
    case FilterKind::ClassTree: {
        if (f.kind == FilterKind::Contains && (!f.items.isEmpty() || !f.fillSql.isEmpty())) {
            // Typed or chosen: a choice reloads, as Enter does.
            QComboBox* c = comboOf(f.items);
            c->setEditable(true);
            c->setCurrentIndex(-1);
            connect(c, &QComboBox::activated, this, &TQueryFilterPanel::queryRequested);
            connect(c->lineEdit(), &QLineEdit::returnPressed, this, &TQueryFilterPanel::queryRequested);
            out = c;
            break;
        }
        QLineEdit* box = nullptr;
        if (!f.picker.isEmpty()) {
            auto* be = new TButtonEdit(parent);
            // f is an element of def_.filters, which is held by reference, so the declaration must
            // outlive the panel.
            connect(be, &TButtonEdit::buttonClicked, this, [this, &f, be] { pick(f, be); });
            box = be;
        } else {
            box = new QLineEdit(parent);
        }
        box->setObjectName(f.name);
        box->setMinimumWidth(110);
        editors_.insert(f.name, box);
        out = box;
        if (f.kind == FilterKind::ClassTree) {
            // Read-only: the box shows only the picked class's name, while the condition uses
            // classCode_.
            box->setReadOnly(true);
            out = new QWidget(parent);
            auto* h = new QHBoxLayout(out);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(0);
            // Moved into the wrapper so the box and its clear button sit side by side. editors_
            // still maps the filter's name to the box itself.
            box->setParent(out);
            h->addWidget(box);
            auto* clear = new QToolButton(out);
            clear->setObjectName(f.name + QStringLiteral("Clear"));
            clear->setText(QStringLiteral("X"));
            h->addWidget(clear);
            editors_.insert(clear->objectName(), clear);
            connect(clear, &QToolButton::clicked, this, [this, box] {
                classCode_.clear();
                box->clear();
                emit queryRequested();
            });
        } else {
            connect(box, &QLineEdit::returnPressed, this, &TQueryFilterPanel::queryRequested);
        }
        break;
    }
    case FilterKind::Equals: {
        QComboBox* c = comboOf({QString()});
        connect(c, &QComboBox::activated, this, &TQueryFilterPanel::queryRequested);
        out = c;
        break;
    }
    case FilterKind::Choice:
    case FilterKind::Condition: {
        QComboBox* c = comboOf(f.items);
        connect(c, &QComboBox::activated, this, &TQueryFilterPanel::queryRequested);
        // A closed combo lets Enter pass by; these reload on it as a text box does.
        if (f.enterQueries) c->installEventFilter(this);
        out = c;
        break;
    }
    case FilterKind::Kind: {
        QStringList items{QString()};
        for (const QueryKind& k : def_.family.kinds) items << k.entry;
        QComboBox* c = comboOf(items);
        // A kind choice goes to kindChosen instead of queryRequested, which leaves the reaction to
        // the owner.
        connect(c, &QComboBox::activated, this, &TQueryFilterPanel::kindChosen);
        out = c;
        break;
    }
    case FilterKind::Check: {
        auto* box = new QCheckBox(f.caption, parent);
        box->setObjectName(f.name);
        editors_.insert(f.name, box);
        connect(box, &QCheckBox::clicked, this, &TQueryFilterPanel::queryRequested);
        out = box;
        break;
    }
    case FilterKind::Approval: {
        out = new QWidget(parent);
        auto* h = new QHBoxLayout(out);
        h->setContentsMargins(0, 0, 0, 0);
        // Position 1 is 已审核 and position 2 is 未审核. The combo is registered under the filter's
        // name, and the date boxes under the fixed names that values() reads.
        QComboBox* c = comboOf({QString(), QStringLiteral("已审核"), QStringLiteral("未审核")});
        c->setParent(out);
        h->addWidget(c);
        auto* pnl = new QWidget(out);
        pnl->setObjectName(QStringLiteral("pnl_SH"));
        auto* ph = new QHBoxLayout(pnl);
        ph->setContentsMargins(0, 0, 0, 0);
        auto* b = new TOptionalDateEdit(pnl);
        auto* e = new TOptionalDateEdit(pnl);
        b->setObjectName(QStringLiteral("dt_SHBegin"));
        e->setObjectName(QStringLiteral("dt_SHEnd"));
        ph->addWidget(new QLabel(QStringLiteral("审核日期："), pnl));
        ph->addWidget(b);
        ph->addWidget(new QLabel(QStringLiteral("至"), pnl));
        ph->addWidget(e);
        h->addWidget(pnl);
        h->addStretch();
        // Hidden until 已审核 is chosen, yet values() reads its dates even while it is hidden.
        pnl->hide();
        editors_.insert(pnl->objectName(), pnl);
        editors_.insert(b->objectName(), b);
        editors_.insert(e->objectName(), e);
        // The approval dates show exactly while 已审核 is chosen.
        connect(c, &QComboBox::activated, this, [this, pnl](int p) {
            pnl->setVisible(p == 1);
            emit queryRequested();
        });
        break;
    }
    }
    return out;
}

bool TQueryFilterPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* combo = qobject_cast<QComboBox*>(watched);
        // Only combos with enterQueries install this filter. While the popup is open, Enter still
        // reaches the combo to choose an entry. While it is closed, Enter reloads and is consumed.
        if (combo && (key == Qt::Key_Return || key == Qt::Key_Enter) && !combo->view()->isVisible()) {
            emit queryRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQueryFilterPanel::pick(const QueryFilter& f, QLineEdit* box) {
    TRefer refer(ctx_, this);
    // Anything but Ok leaves the box, classCode_ and the rows unchanged.
    if (refer.SelectRecord(f.picker, pickFilterOf(f)) != TModalResult::Ok) return;
    // The class box keeps the picked code for the condition; other boxes keep only the name, as
    // typed text.
    if (f.kind == FilterKind::ClassTree) classCode_ = refer.Code;
    box->setText(refer.Name);
    emit queryRequested();
}

PickFilter TQueryFilterPanel::pickFilterOf(const QueryFilter& f) const {
    PickFilter pick = f.pick;
    if (f.narrowBy.isEmpty()) return pick;
    const auto* box = editor<QLineEdit>(f.narrowBy);
    const QString category = box ? box->text().trimmed() : QString();
    // Entries for every category (none named) and those of the chosen one.
    if (!category.isEmpty())
        pick.extra += SqlFilter::emptyOrContainsLiteral(QStringLiteral("A.spdl"), category);
    return pick;
}

QueryFilterValues TQueryFilterPanel::values() const {
    QueryFilterValues v;
    for (const QueryFilter& f : def_.filters) {
        switch (f.kind) {
        case FilterKind::Period: {
            QDate b, e;
            if (auto* box = editor<TOptionalDateEdit>(f.name)) b = box->value();
            if (auto* box = editor<TOptionalDateEdit>(QString(f.name).replace(QStringLiteral("Begin"), QStringLiteral("End")))) e = box->value();
            // Compared by address: the first declared Period fills begin and end, and any further
            // Period goes into moreRanges under its first box's name.
            if (&f == def_.filterOf(FilterKind::Period)) {
                v.begin = b;
                v.end = e;
            } else {
                v.moreRanges.insert(f.name, {b, e});
            }
            break;
        }
        case FilterKind::Contains:
            if (auto* t = editor<QLineEdit>(f.name)) v.texts.insert(f.name, t->text());
            else if (auto* c = editor<QComboBox>(f.name)) v.texts.insert(f.name, c->currentText());
            break;
        case FilterKind::Equals:
            if (auto* c = editor<QComboBox>(f.name)) v.texts.insert(f.name, c->currentText());
            break;
        // The class condition rests on the picked code, not on the name shown in the box.
        case FilterKind::ClassTree: v.classCode = classCode_; break;
        case FilterKind::Check:
            if (auto* c = editor<QCheckBox>(f.name)) v.positions.insert(f.name, c->isChecked() ? 1 : 0);
            break;
        case FilterKind::Choice:
        case FilterKind::Condition:
        case FilterKind::Kind:
        case FilterKind::Approval:
            // Index -1 (nothing chosen yet) is stored as 0, the empty entry. A combo that was not
            // built leaves its name absent, which position() also reads as 0.
            if (auto* c = editor<QComboBox>(f.name)) v.positions.insert(f.name, std::max(0, c->currentIndex()));
            if (f.kind == FilterKind::Approval) {
                if (auto* b = editor<TOptionalDateEdit>(QStringLiteral("dt_SHBegin"))) v.approvedBegin = b->value();
                if (auto* e = editor<TOptionalDateEdit>(QStringLiteral("dt_SHEnd"))) v.approvedEnd = e->value();
            }
            break;
        }
    }
    return v;
}

int TQueryFilterPanel::kindPosition() const {
    const QueryFilter* f = def_.filterOf(FilterKind::Kind);
    const auto* c = f ? editor<QComboBox>(f->name) : nullptr;
    return c ? std::max(0, c->currentIndex()) : 0;
}

void TQueryFilterPanel::setKindPosition(int position) {
    const QueryFilter* f = def_.filterOf(FilterKind::Kind);
    // setCurrentIndex does not raise activated, so kindChosen is not emitted.
    if (auto* c = f ? editor<QComboBox>(f->name) : nullptr) c->setCurrentIndex(position);
}

QString TQueryFilterPanel::kindText() const {
    const QueryFilter* f = def_.filterOf(FilterKind::Kind);
    const auto* c = f ? editor<QComboBox>(f->name) : nullptr;
    return c ? c->currentText().trimmed() : QString();
}

bool TQueryFilterPanel::fillNameCombos(Tfm_DM& dm, QString* notice) {
    bool ok = true;
    for (const QueryFilter& f : def_.filters) {
        // Only Equals and Contains filters that have a listing statement. A Contains combo's
        // declared items are cleared here and replaced by the listed names.
        if ((f.kind != FilterKind::Equals && f.kind != FilterKind::Contains) || f.fillSql.isEmpty()) continue;
        auto* c = editor<QComboBox>(f.name);
        if (!c) continue;
        // A typed text stays where the box takes typing.
        const QString typed = c->isEditable() ? c->currentText() : QString();
        c->clear();
        // A fixed combo gets back its empty first entry, so position 0 still means no name. An
        // editable combo gets no empty entry.
        if (!c->isEditable()) c->addItem(QString());
        try {
            const RowSet names = dm.rows(f.fillSql);
            for (int i = 0; i < names.size(); ++i) c->addItem(names.text(i, 0));
        } catch (const DbError& e) {
            // The remaining combos are still filled, and the notice holds the last failure's text.
            if (notice) *notice = ListService::readFailure(e);
            ok = false;
        }
        c->setCurrentIndex(-1);
        // Nothing is chosen afterwards, and an editable combo gets back the text typed before the
        // refill.
        if (c->isEditable()) c->setEditText(typed);
    }
    return ok;
}

}  // namespace lnjxc
