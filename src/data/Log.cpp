/*
 * Appends timestamped entries to the log file, rotating it by size, and routes Qt's warnings into
 * it. write formats the line outside the lock, then checks the size, rotates and appends under one
 * process-wide mutex, so entries from several threads don't interleave. The limit is an atomic
 * read without that lock.
 */
#include "data/Log.h"

#include "data/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace lnjxc {

namespace {

std::atomic<qint64> limit{1 << 20};

QMutex& mutex() {
    static QMutex m;
    return m;
}

QString rotated(const QString& base, int n) { return base + u'.' + QString::number(n); }

// With three kept files: .3 is removed, .2 becomes .3, .1 becomes .2 and the current file becomes
// .1.
void rotate(const QString& file) {
    QFile::remove(rotated(file, Log::kKeptFiles));
    for (int n = Log::kKeptFiles - 1; n >= 1; --n)
        if (QFile::exists(rotated(file, n))) QFile::rename(rotated(file, n), rotated(file, n + 1));
    QFile::rename(file, rotated(file, 1));
}

QtMessageHandler& previousHandler() {
    static QtMessageHandler h = nullptr;
    return h;
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A warning raised while the log itself is being written is not logged again.
    thread_local bool writing = false;
    // Debug and info messages only go on to the previous handler.
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !writing) {
        writing = true;
        Log::write(QString::fromLatin1(context.category ? context.category : "qt"), text);
        writing = false;
    }
    if (QtMessageHandler prev = previousHandler()) prev(type, context, text);
}

}  // namespace

QString Log::path() { return QDir(Paths::dir(QStringLiteral("log"))).filePath(QStringLiteral("lnjxc.log")); }

void Log::setMaxBytes(qint64 bytes) { limit = bytes > 0 ? bytes : 1 << 20; }
qint64 Log::maxBytes() { return limit; }

void Log::write(const QString& source, const QString& text) {
    QString body = text;
    // Pairs are replaced first, so a CRLF becomes one " | " rather than two.
    body.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    body.replace(QLatin1Char('\r'), QStringLiteral(" | "));
    body.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                             QStringLiteral(" [") + source + QStringLiteral("] ") + body + u'\n')
                                .toUtf8();
    QMutexLocker lock(&mutex());
    const QString file = path();
    // A folder that cannot be made drops the entry silently.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return;
    const qint64 size = QFileInfo(file).size();
    // size > 0 keeps a lone oversized entry from rotating an empty file. Rotation comes before the
    // append, so the entry opens the new file.
    if (size > 0 && size + line.size() > limit) rotate(file);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(line);
}

void Log::installMessageHandler() {
    // A second install would make messageHandler its own previous handler, and it would call
    // itself without end.
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler() = qInstallMessageHandler(&messageHandler);
}

}  // namespace lnjxc
