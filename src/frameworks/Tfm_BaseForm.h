#pragma once
#include "frameworks/AppContext.h"

#include <QDialog>
#include <QObject>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace lnjxc {

// Keyboard navigation shared by every base form: Enter moves to the next
// control (Tab in grids and multi-line editors) and presses a focused button,
// Up and Down move to the previous or next control except in controls where
// the arrows have a meaning of their own (grids, lists, trees, combo boxes).
// The key is not consumed (the focused control receives it too), except by a
// button it pressed. Installed once on the application.
class KeyNavigator : public QObject {
    Q_OBJECT
public:
    static void install();
    // A window whose keys must not be handled (the navigation desktop; the
    // document forms while their line grid has the focus).
    static void exclude(QWidget* window, bool excluded = true);
    // What the navigation does for a key in `focus`; true when it moved the focus
    // or forwarded a Tab (exposed for tests and for forms that call it themselves).
    static bool navigate(QWidget* focus, int key);
    // Set on a control that takes Enter as its own choice (a picker's list).
    static const char* enterPicksProperty() { return "lnjxcEnterPicks"; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Base of every form but the main window: common look, keyboard navigation,
// children of the main window free themselves on close. Every form is handed
// the application context when it is created and reaches the connection, the
// login values, the notifier and the shell only through it.
class Tfm_BaseForm : public QDialog {
    Q_OBJECT
public:
    explicit Tfm_BaseForm(AppContext& ctx, QWidget* parent = nullptr, Qt::WindowFlags f = {});

    AppContext& ctx() const { return ctx_; }
    // A notice (caption "提示") and a Yes/No question (caption "确认") through the context's notifier.
    void info(const QString& text);
    bool confirm(const QString& text, bool withIcon = true);

    // The common styling (run on every show): grid headers centred, panels and
    // labels in the form's colour, buttons never default buttons.
    virtual void FormShow();
    // Applies the styling to one widget tree (also used by forms not derived from here).
    static void applyStyling(QWidget* root);
    // No push button of the tree is a default button (Enter never reaches one).
    static void noDefaultButtons(QWidget* root);
    // The line editors of the tree show the beginning of the values the program puts in them.
    static void showFromStart(QWidget* root);
    // A push button with its object name and caption.
    static QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption);
    // A dialog's last row: the buttons at the right.
    static QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

protected:
    void showEvent(QShowEvent* e) override;
    // Esc closes through close(), so the form's close handling decides.
    void keyPressEvent(QKeyEvent* e) override;

private:
    AppContext& ctx_;
};

}  // namespace lnjxc
