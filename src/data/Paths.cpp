/*
 * Resolves the program folder in a fixed order: a test override, then LNJXC_HOME with its path
 * cleaned, then the executable's folder, then the working folder. file and dir join names onto
 * that folder.
 */
#include "data/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lnjxc {

namespace {
QString& overridden() {
    static QString dir;
    return dir;
}
}  // namespace

QString Paths::programDir() {
    if (!overridden().isEmpty()) return overridden();
    const QByteArray home = qgetenv("LNJXC_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(home));
    // applicationDirPath needs a live application object.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString Paths::file(const QString& relative) {
    return QDir(programDir()).filePath(relative);
}

QString Paths::dir(const QString& name, bool create) {
    const QString path = file(name);
    if (create) QDir().mkpath(path);
    return path;
}

void Paths::overrideProgramDir(const QString& dir) {
    overridden() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

}  // namespace lnjxc
