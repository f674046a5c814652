#pragma once
#include "data/Rights.h"

#include <QString>

namespace lnjxc {

class Notifier;
class Shell;
class Tfm_DM;
struct Session;

// What every form is handed when it is created: the connection it reads and
// writes on, the login values, the notifier for its messages and questions,
// and the shell that opens other windows. Forms reach nothing else; the
// services they call take the connection as a parameter.
struct AppContext {
    Tfm_DM& dm;
    const Session& session;
    Notifier& notifier;
    Shell& shell;

    // The logged-in operator holds the code (administrators hold every code).
    bool hasRight(const QString& code) const;
    bool hasRight(const QString& prefix, TRightOp op) const { return hasRight(rightCode(prefix, op)); }

    // The program's own context: the data module, the login values, the
    // notifier installed at the time of each message, and the main window's shell.
    static AppContext& program();
};

}  // namespace lnjxc
