#pragma once
// What the benchmarks that need windows and a database share.
#include "app/Connection.h"
#include "app/Database.h"
#include "app/Paths.h"

#include <QApplication>
#include <QDir>
#include <stdexcept>

namespace lnjxc::bench {

// The application object the widgets need, on the offscreen platform.
inline void ensureApplication() {
    static int argc = 1;
    static char arg0[] = "lnjxc_bench";
    static char* argv[] = {arg0, nullptr};
    if (qApp) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// A new embedded database `name` in `folder` (the program folder from now on),
// with the schema and seed rows, opened on `dm`. Throws when it cannot be made.
inline void openNewDatabase(Tfm_DM& dm, const QString& folder, const QString& name) {
    Paths::overrideProgramDir(folder);
    const QString file = QDir(folder).filePath(name);
    QString error;
    if (!ConnectionService::createEmbedded(file, &error)) throw std::runtime_error(error.toStdString());
    ConnectionTarget t;
    t.engine = Engine::SQLite;
    t.sqliteFile = file;
    if (!dm.open(t, &error)) throw std::runtime_error(error.toStdString());
}

}  // namespace lnjxc::bench
