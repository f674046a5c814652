#pragma once
#include "data/Vocabulary.h"
#include "frameworks/LookupService.h"

#include <QLineEdit>

class QAction;

namespace lnjxc {

struct AppContext;

// An edit box with one button at its right end (the search box of the lists,
// the lookup boxes of the dialogs).
class TButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TButtonEdit(QWidget* parent = nullptr);
    QAction* button() const { return button_; }
    void setButtonVisible(bool on);

signals:
    void buttonClicked();

protected:
    // Ctrl+Enter presses the button, as it presses the goods cell's button in a line grid.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QAction* button_;
};

// A lookup box bound to a catalogue: its button opens the picker, typed text is
// resolved by a lookup when the box is left. On success the box shows the
// chosen name and emits `picked`; otherwise it puts its stored text back and
// keeps the focus. Read-only boxes neither pick nor look up. It picks in the
// context of the form it belongs to.
class TLookupEdit : public TButtonEdit {
    Q_OBJECT
public:
    explicit TLookupEdit(AppContext& ctx, QWidget* parent = nullptr);

    void setCatalogue(const QString& formName, const PickFilter& filter = {}, int mustPick = 1);
    void setFilter(const PickFilter& filter) { filter_ = filter; }
    // A choice from the picker is appended to the stored text, separated by a
    // comma (several goods categories); a typed text still replaces it.
    void setPickAppends(bool on) { pickAppends_ = on; }
    const QString& formName() const { return formName_; }

    // The value the box stands for (shown as its text).
    void setStored(TRecordId id, const QString& text);
    TRecordId storedId() const { return storedId_; }
    const QString& storedText() const { return storedText_; }
    // Puts the stored text back.
    void revert();

    // What the button and leaving the box do (public for forms and tests).
    TModalResult pick();
    TModalResult lookup();

signals:
    void picked(const lnjxc::ReferValues& values);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void accept(const ReferValues& v);
    AppContext& ctx_;
    QString formName_;
    PickFilter filter_;
    int mustPick_ = 1;
    bool pickAppends_ = false;
    TRecordId storedId_;
    QString storedText_;
    bool busy_ = false;
};

}  // namespace lnjxc
