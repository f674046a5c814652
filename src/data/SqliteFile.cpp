/*
 * Reads the file's first 100 bytes, the SQLite header, checks the format string, then compares the
 * big-endian application id at bytes 68 to 71 with kApplicationId; any failure answers false and
 * fills why.
 */
#include "data/SqliteFile.h"

#include <QFile>

namespace lnjxc {

bool SqliteFile::isOurs(const QString& path, QString* why) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why) *why = QStringLiteral("无法读取数据库文件 %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray head = f.read(100);
    // A file shorter than a full header counts as not ours.
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        if (why) *why = QStringLiteral("文件 %1 不是本系统的数据库").arg(path);
        return false;
    }
    const auto b = reinterpret_cast<const uchar*>(head.constData());
    const quint32 appId = (quint32(b[68]) << 24) | (quint32(b[69]) << 16) | (quint32(b[70]) << 8) | quint32(b[71]);
    if (appId != kApplicationId) {
        if (why) *why = QStringLiteral("文件 %1 不是本系统的数据库").arg(path);
        return false;
    }
    return true;
}

}  // namespace lnjxc
