#pragma once
#include <QString>

namespace lnjxc {

// Recognises the program's embedded database files: an SQLite file whose
// application id is ours. Files that are not ours are never opened for writing.
class SqliteFile {
public:
    static constexpr quint32 kApplicationId = 0x4C4E4A58;  // "LNJX"
    // True when `path` is an SQLite database of this program. `why` tells otherwise.
    static bool isOurs(const QString& path, QString* why = nullptr);
};

}  // namespace lnjxc
