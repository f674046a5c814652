/*
 * Line edits with a trailing button. TLookupEdit uses it to pick a catalogue record through
 * TRefer, either from the button or by resolving typed text. It keeps the last accepted id and
 * text, so unchanged text does nothing and a failed lookup restores it; busy_ keeps a pick and a
 * lookup from overlapping.
 */
#include "frameworks/ButtonEdit.h"

#include "frameworks/Refer.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

namespace lnjxc {

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent) {
    button_ = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    button_->setObjectName(QStringLiteral("button"));
    connect(button_, &QAction::triggered, this, &TButtonEdit::buttonClicked);
}

void TButtonEdit::setButtonVisible(bool on) { button_->setVisible(on); }

void TButtonEdit::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter presses the button, but only while it is shown and enabled; plain Enter goes on
    // to returnPressed.
    if (enter && (e->modifiers() & Qt::ControlModifier) && button_->isVisible() && button_->isEnabled()) {
        e->accept();
        button_->trigger();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

TLookupEdit::TLookupEdit(AppContext& ctx, QWidget* parent) : TButtonEdit(parent), ctx_(ctx) {
    connect(this, &TButtonEdit::buttonClicked, this, [this] {
        if (!isReadOnly()) pick();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // Enter resolves the text only when it differs from the accepted text.
        if (!isReadOnly() && text() != storedText_) lookup();
    });
}

void TLookupEdit::setCatalogue(const QString& formName, const PickFilter& filter, int mustPick) {
    formName_ = formName;
    filter_ = filter;
    mustPick_ = mustPick;
}

void TLookupEdit::setStored(TRecordId id, const QString& text) {
    storedId_ = id;
    storedText_ = text;
    setText(text);
}

void TLookupEdit::revert() { setText(storedText_); }

void TLookupEdit::accept(const ReferValues& v) {
    storedId_ = v.AutoID;
    storedText_ = v.Name;
    setText(v.Name);
    emit picked(v);
}

TModalResult TLookupEdit::pick() {
    // While a pick or lookup runs, the dialog can move focus away and so reach focusOutEvent.
    // busy_ makes that nested call return Cancel.
    if (busy_) return TModalResult::Cancel;
    busy_ = true;
    TRefer refer(ctx_, this);
    const TModalResult r = refer.SelectRecord(formName_, filter_);
    if (r == TModalResult::Ok) {
        ReferValues v = refer.values();
        // In appending mode the picked name joins the existing text: stored "A" and pick "B" give
        // "A,B".
        if (pickAppends_ && !storedText_.trimmed().isEmpty()) v.Name = storedText_.trimmed() + QLatin1Char(',') + v.Name;
        accept(v);
    }
    refer.CloseRefer(formName_);
    busy_ = false;
    setFocus();
    return r;
}

TModalResult TLookupEdit::lookup() {
    if (busy_) return TModalResult::Cancel;
    busy_ = true;
    TRefer refer(ctx_, this);
    const TModalResult r = refer.LookupRecord(formName_, text(), filter_, mustPick_);
    if (r == TModalResult::Ok) {
        accept(refer.values());
    } else {
        // A lookup that is cancelled or finds nothing restores the accepted text and returns the
        // focus to the box.
        revert();
        setFocus();
    }
    refer.CloseRefer(formName_);
    busy_ = false;
    return r;
}

void TLookupEdit::focusOutEvent(QFocusEvent* e) {
    TButtonEdit::focusOutEvent(e);
    if (busy_ || isReadOnly() || text() == storedText_) return;
    // Leaving the box with typed text resolves it (not when a popup took the focus).
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    lookup();
}

}  // namespace lnjxc
