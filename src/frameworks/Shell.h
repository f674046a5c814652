#pragma once
#include "data/Vocabulary.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class QMdiArea;

namespace lnjxc {

struct AppContext;

// Forms are reached by class name ("Tfm_Dept"), so the main window, the
// navigation desktop and the pickers open forms that are built elsewhere.
// An action whose form has not registered stays disabled. A form is created
// with the application context it will work in.
class FormRegistry {
public:
    using Factory = std::function<QWidget*(AppContext& ctx, QWidget* parent)>;
    static void registerForm(const QString& className, Factory factory);
    static bool contains(const QString& className);
    // Removes a class (tests that stand in for forms built elsewhere).
    static void unregisterForm(const QString& className);
    // A new instance, or nullptr when the class is not registered.
    static QWidget* create(const QString& className, AppContext& ctx, QWidget* parent = nullptr);
    static QStringList classNames();
};

// Registers a form class at start-up: `static FormRegistrar<Tfm_Dept> reg("Tfm_Dept");`
// in the form's source file. Forms live in static libraries, so each subsystem
// also calls its registerForms() from the program start.
template <class Form>
struct FormRegistrar {
    explicit FormRegistrar(const char* className) {
        FormRegistry::registerForm(QString::fromLatin1(className),
                                   [](AppContext& ctx, QWidget* parent) -> QWidget* { return new Form(ctx, parent); });
    }
};

// What the main window offers to the forms: its child-window area and the
// window list 【窗口列表】. Without a main window (tests, pickers) the list is kept
// all the same and child forms open as ordinary windows.
class Shell : public QObject {
    Q_OBJECT
public:
    static Shell& instance();

    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return mdi_; }

    // Opens a list, query or report form as a child window named formName + "child",
    // or brings forward the one already open. The factory runs only when none is open.
    QWidget* ShowChildForm(const std::function<QWidget*()>& create, const QString& formName);
    // The same by registered class name, created in `ctx`; nullptr when the class is not registered.
    QWidget* ShowChildForm(AppContext& ctx, const QString& className, const QString& formName);
    // A document form by registered class name: owned by `owner`, given the open
    // mode and record id (none for a new document), shown modeless and on top,
    // freed when closed. Several may be open at once. nullptr when the class is
    // not registered.
    QWidget* OpenDocument(AppContext& ctx, const QString& className, TOpenMode openMode, TRecordId billId, QWidget* owner);
    // The same shown modally (application-modal, over `owner`), freed when
    // closed; returns once it is shown. nullptr when the class is not registered.
    QWidget* OpenModalDocument(AppContext& ctx, const QString& className, TOpenMode openMode, TRecordId billId, QWidget* owner);
    // The document of a list's or a ledger's row: without the operation's
    // right (`right`, the whole code) the rights notice; a form this
    // installation has not registered: "对不起,<caption>的单据窗体尚未安装,不能
    // 打开!". The one opener every row of every list uses.
    QWidget* OpenRowDocument(AppContext& ctx, const QString& className, const QString& right, const QString& caption, TOpenMode openMode,
                             TRecordId billId, QWidget* owner);
    // A modal dialog by registered class name: created with `owner`, shown
    // modally and freed when it returns. -1 when the class is not registered.
    int ShowModalForm(AppContext& ctx, const QString& className, QWidget* owner);
    // The open child window of that name (formName + "child"), or nullptr.
    QWidget* findChild(const QString& childName) const;

    // The window list: list and query windows add themselves when shown as a
    // child window and remove themselves when destroyed.
    void addWindowEntry(QWidget* window, const QString& caption);
    void removeWindowEntry(QWidget* window);
    struct WindowEntry {
        QPointer<QWidget> window;
        QString caption;
    };
    std::vector<WindowEntry> windowEntries() const;
    // Brings an entry's window to the front.
    void activate(QWidget* window);

signals:
    void windowListChanged();

private:
    Shell() = default;
    QMdiArea* mdi_ = nullptr;
    std::vector<WindowEntry> entries_;
};

}  // namespace lnjxc
