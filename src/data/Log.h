#pragma once
#include <QString>

namespace lnjxc {

// The program's log file, log/lnjxc.log in the program folder: one UTF-8 line per
// entry with its time and source. When the file grows past the size limit it
// becomes lnjxc.log.1 (older files move on to .2 and .3; the oldest is dropped).
class Log {
public:
    static constexpr int kKeptFiles = 3;

    // Appends one entry; line breaks inside the text are kept readable as " | ".
    // Failing to write the log never disturbs the program.
    static void write(const QString& source, const QString& text);
    // The current file.
    static QString path();
    // The size at which the file is rotated (1 MiB unless changed).
    static void setMaxBytes(qint64 bytes);
    static qint64 maxBytes();
    // Sends Qt's warnings and errors (the data module's failed statements among
    // them) to the log as well as to the console.
    static void installMessageHandler();
};

}  // namespace lnjxc
