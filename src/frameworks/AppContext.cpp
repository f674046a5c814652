#include "frameworks/AppContext.h"

#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "data/Session.h"
#include "frameworks/Shell.h"

namespace lnjxc {

namespace {
// The program's notifier: whatever is installed when a message is shown (the
// message boxes, or a test's script).
class InstalledNotifier : public Notifier {
public:
    void showInfo(QWidget* parent, const QString& text) override { Notifier::current().showInfo(parent, text); }
    bool askYesNo(QWidget* parent, const QString& text, bool withIcon) override {
        return Notifier::current().askYesNo(parent, text, withIcon);
    }
};
}  // namespace

bool AppContext::hasRight(const QString& code) const { return HasRight(dm, session.OperatorCode, session.OperatorIsAdmin, code); }

AppContext& AppContext::program() {
    static InstalledNotifier notifier;
    static AppContext ctx{Tfm_DM::instance(), Session::current(), notifier, Shell::instance()};
    return ctx;
}

}  // namespace lnjxc
