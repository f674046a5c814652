#pragma once
#include <QString>

namespace lnjxc {

// Every file the program uses lives in the program folder: the folder of the
// executable, or LNJXC_HOME when that is set (tests, read-only installs).
class Paths {
public:
    // The program folder, without a trailing separator.
    static QString programDir();
    // A path inside the program folder.
    static QString file(const QString& relative);
    // A sub-folder of the program folder; created when `create` is set.
    static QString dir(const QString& name, bool create = false);
    // Tests point the program folder elsewhere; empty restores the default.
    static void overrideProgramDir(const QString& dir);
};

}  // namespace lnjxc
