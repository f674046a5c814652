#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace lnjxc {

// Text of a file the program reads (Config.ini, the SMS templates): UTF-8
// (a byte-order mark dropped), or GB18030 when the bytes are not valid UTF-8
// (files from older installations).
QString decodeLegacyText(const QByteArray& bytes);
// Writes `text` as UTF-8, replacing the file atomically. False (with the
// reason in `error`) when it could not be written.
bool saveTextFile(const QString& path, const QString& text, QString* error = nullptr);

// A small INI reader/writer: sections and keys are matched without regard to
// case, values are trimmed, lines we do not touch are kept as they were, and
// saving replaces the file atomically. Written as UTF-8; a file whose bytes are
// not valid UTF-8 is read as GB18030 (files from older installations).
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    // Reads the file; a missing file is an empty INI. False when it exists but cannot be read.
    bool load();
    // Writes atomically. False (with error()) when the file could not be written.
    bool save();
    QString path() const { return path_; }
    QString error() const { return error_; }

    bool contains(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Whole decimal integers only ("12"); anything else gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    // An integer other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void removeKey(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // One call: load, write one value, save.
    static bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                           QString* error = nullptr);

private:
    struct Line {
        QString raw;      // the original text (kept for comments and unknown lines)
        QString section;  // section this line belongs to
        QString key;      // empty for non key lines
        QString value;
        bool isHeader = false;
    };
    int findKey(const QString& section, const QString& key) const;
    int findSectionEnd(const QString& section) const;  // index after the section's last line, -1 if none

    QString path_;
    QString error_;
    std::vector<Line> lines_;
};

}  // namespace lnjxc
