/*
 * Keeps a map from class name to form factory and a single Shell that opens forms by those names.
 * Child forms are looked up by object name formName + "child" before any is created, so each opens
 * once; with an MDI area set they go into a maximized subwindow, without one they open as ordinary
 * windows. Document forms are created anew on each call and, when they implement IDocumentForm,
 * told their mode and record. The window list holds QPointers and drops an entry once its window
 * is destroyed.
 */
#include "frameworks/Shell.h"

#include "data/Rights.h"
#include "frameworks/AppContext.h"
#include "frameworks/DocumentForm.h"
#include "frameworks/Notifier.h"
#include "frameworks/QueryTexts.h"

#include <QDialog>

#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace lnjxc {

namespace {
QMap<QString, FormRegistry::Factory>& factories() {
    // A function-local static is constructed on first use, so registrars running during static
    // initialization in other source files find the map ready.
    static QMap<QString, FormRegistry::Factory> map;
    return map;
}
}  // namespace

// Registering a name again replaces its earlier factory.
void FormRegistry::registerForm(const QString& className, Factory factory) { factories().insert(className, std::move(factory)); }
void FormRegistry::unregisterForm(const QString& className) { factories().remove(className); }
bool FormRegistry::contains(const QString& className) { return factories().contains(className); }
QWidget* FormRegistry::create(const QString& className, AppContext& ctx, QWidget* parent) {
    const auto it = factories().constFind(className);
    return it == factories().constEnd() ? nullptr : (*it)(ctx, parent);
}
QStringList FormRegistry::classNames() { return factories().keys(); }

Shell& Shell::instance() {
    // Allocated on the first call and not freed here, so it stays alive until the program ends.
    static Shell* shell = new Shell;
    return *shell;
}

void Shell::setMdiArea(QMdiArea* area) { mdi_ = area; }

// With an MDI area only its subwindows are searched and the window list is ignored; without one
// the window list is searched. Object names are trimmed before comparing.
QWidget* Shell::findChild(const QString& childName) const {
    if (mdi_) {
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            if (sub->widget() && sub->widget()->objectName().trimmed() == childName) return sub->widget();
        return nullptr;
    }
    for (const WindowEntry& e : entries_)
        if (e.window && e.window->objectName().trimmed() == childName) return e.window;
    return nullptr;
}

QWidget* Shell::ShowChildForm(const std::function<QWidget*()>& create, const QString& formName) {
    // For formName "Tfm_Dept" the child is named "Tfm_Deptchild".
    const QString childName = formName + QStringLiteral("child");
    QWidget* form = findChild(childName);
    if (!form) {
        form = create();
        if (!form) return nullptr;
        form->setObjectName(childName);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (mdi_) {
            // Plain widget flags let the form sit inside the subwindow instead of opening as a
            // top-level window.
            form->setWindowFlags(Qt::Widget);
            QMdiSubWindow* sub = mdi_->addSubWindow(form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setWindowIcon(form->windowIcon());
            // When the form is destroyed its subwindow is closed, and that frees the subwindow
            // through its own delete-on-close flag.
            QObject::connect(form, &QObject::destroyed, sub, [sub] { sub->close(); });
        }
    }
    if (mdi_) {
        // A form found already open sits in its subwindow, so the same path brings it forward.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
            sub->showMaximized();
            mdi_->setActiveSubWindow(sub);
        }
        form->show();
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
    return form;
}

QWidget* Shell::ShowChildForm(AppContext& ctx, const QString& className, const QString& formName) {
    if (!FormRegistry::contains(className)) return nullptr;
    // The factory runs, if at all, within this call, while ctx and className are still alive.
    return ShowChildForm([&ctx, &className] { return FormRegistry::create(className, ctx); }, formName);
}

namespace {

// A document form created by class name, told its mode and record, freed when
// closed and shown in front of its owner: modeless and on top, or modal.
QWidget* openDocumentForm(AppContext& ctx, const QString& className, TOpenMode openMode, TRecordId billId, QWidget* owner, bool modal) {
    QWidget* form = FormRegistry::create(className, ctx, owner);
    if (!form) return nullptr;
    // Forms that are not IDocumentForm are shown without a mode or record id.
    if (auto* doc = dynamic_cast<IDocumentForm*>(form)) {
        doc->setOpenMode(openMode);
        doc->setBillID(billId);
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Owned by its opener, it stays in front of it; no stay-on-top flag, so the
    // pickers, boxes and previews it opens come up in front of it in turn.
    form->setWindowFlags((form->windowFlags() & ~Qt::WindowStaysOnTopHint) | Qt::Window);
    // A QDialog's own modal flag is cleared so modality comes only from setWindowModality below.
    if (auto* dlg = qobject_cast<QDialog*>(form)) dlg->setModal(false);
    form->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

}  // namespace

QWidget* Shell::OpenDocument(AppContext& ctx, const QString& className, TOpenMode openMode, TRecordId billId, QWidget* owner) {
    return openDocumentForm(ctx, className, openMode, billId, owner, false);
}

QWidget* Shell::OpenModalDocument(AppContext& ctx, const QString& className, TOpenMode openMode, TRecordId billId, QWidget* owner) {
    return openDocumentForm(ctx, className, openMode, billId, owner, true);
}

QWidget* Shell::OpenRowDocument(AppContext& ctx, const QString& className, const QString& right, const QString& caption,
                                TOpenMode openMode, TRecordId billId, QWidget* owner) {
    // The right is checked before anything is created; without it only the notice appears.
    if (!ctx.hasRight(right)) {
        ctx.notifier.showInfo(owner, noRightMessage());
        return nullptr;
    }
    // An unregistered class and a failed creation both end in the same notice naming the caption.
    QWidget* form = FormRegistry::contains(className) ? OpenDocument(ctx, className, openMode, billId, owner) : nullptr;
    if (!form) ctx.notifier.showInfo(owner, queryText::noDocumentForm(caption));
    return form;
}

// Returns -1 for an unregistered class, 0 for a non-dialog form (shown without waiting), otherwise
// the dialog's exec result after the dialog is deleted.
int Shell::ShowModalForm(AppContext& ctx, const QString& className, QWidget* owner) {
    QWidget* form = FormRegistry::create(className, ctx, owner);
    if (!form) return -1;
    auto* dlg = qobject_cast<QDialog*>(form);
    if (!dlg) {
        // Not a dialog: shown application-modal, frees itself when closed.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowFlags(form->windowFlags() | Qt::Window);
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
        return 0;
    }
    const int result = dlg->exec();
    delete dlg;
    return result;
}

void Shell::addWindowEntry(QWidget* window, const QString& caption) {
    if (!window) return;
    // A window already listed only gets its caption updated, so no second destroyed connection is
    // made for it.
    for (WindowEntry& e : entries_)
        if (e.window == window) {
            e.caption = caption;
            emit windowListChanged();
            return;
        }
    entries_.push_back({window, caption});
    // Connected with this as context, so the slot is dropped if the Shell goes away first.
    QObject::connect(window, &QObject::destroyed, this, [this] {
        // A destroyed window leaves a null pointer behind: drop those entries.
        std::erase_if(entries_, [](const WindowEntry& e) { return e.window.isNull(); });
        emit windowListChanged();
    });
    emit windowListChanged();
}

void Shell::removeWindowEntry(QWidget* window) {
    // Entries whose window is already gone are removed at the same time.
    std::erase_if(entries_, [window](const WindowEntry& e) { return e.window == window || e.window.isNull(); });
    emit windowListChanged();
}

// Returns a copy without entries whose window has been destroyed.
std::vector<Shell::WindowEntry> Shell::windowEntries() const {
    std::vector<WindowEntry> out;
    for (const WindowEntry& e : entries_)
        if (e.window) out.push_back(e);
    return out;
}

void Shell::activate(QWidget* window) {
    if (!window) return;
    // A window inside an MDI subwindow is brought forward by maximizing and activating that
    // subwindow; any other window is shown and raised.
    if (mdi_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            sub->showMaximized();
            mdi_->setActiveSubWindow(sub);
            return;
        }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lnjxc
