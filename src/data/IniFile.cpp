/*
 * Reads an INI file into one Line record per physical line, keeping each line's raw text along
 * with its section and, for key lines, the parsed key and value. Lookups scan that vector with
 * case-insensitive names. Writes replace or insert records. save() writes only the raw texts back,
 * so lines nobody touched survive as they were. lines_ starts empty and only load() fills it, so
 * reads and writes see the file only after load(); writeValue chains load, one writeString and
 * save.
 */
#include "data/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace lnjxc {

namespace {
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

QString decodeLegacyText(const QByteArray& bytes) {
    QByteArray data = bytes;
    // A UTF-8 byte-order mark would otherwise decode to a U+FEFF at the start of the first line,
    // which would then not begin with '['.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) return gb(data);
    return QString::fromLatin1(data);
}

bool saveTextFile(const QString& path, const QString& text, QString* error) {
    QSaveFile f(path);
    const QByteArray bytes = text.toUtf8();
    // The && chain skips commit after a failed open or a short write; an uncommitted QSaveFile
    // discards its temporary file, so the old file stays as it was.
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (!ok && error) *error = f.errorString();
    return ok;
}

IniFile::IniFile(const QString& path) : path_(path) {}

bool IniFile::load() {
    lines_.clear();
    error_.clear();
    QFile f(path_);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = f.errorString();
        return false;
    }
    const QString text = decodeLegacyText(f.readAll());
    QString section;
    // Splitting on '\n' and then chopping '\r' reads LF and CRLF files alike. "a=1\r\n" gives
    // ["a=1\r", ""], and the trailing empty piece is dropped so a save adds no blank line on each
    // round trip.
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        QString raw = rows[i];
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        if (i == rows.size() - 1 && raw.isEmpty()) break;  // final newline
        Line line;
        line.raw = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed();
            line.isHeader = true;
            line.section = section;
        } else {
            line.section = section;
            // Splits at the first '=', so "Path = a=b" gives key "Path" and value "a=b". eq > 0
            // leaves a line starting with '=' without a key, and ; or # comments stay raw even
            // when they hold '='.
            const int eq = raw.indexOf(QLatin1Char('='));
            if (eq > 0 && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
                line.key = raw.left(eq).trimmed();
                line.value = raw.mid(eq + 1).trimmed();
            }
        }
        lines_.push_back(line);
    }
    return true;
}

bool IniFile::save() {
    error_.clear();
    QString out;
    for (const Line& l : lines_) {
        out += l.raw;
        out += QLatin1String("\r\n");
    }
    return saveTextFile(path_, out, &error_);
}

// Returns the first match only, so a later duplicate of a key is never read or written.
int IniFile::findKey(const QString& section, const QString& key) const {
    for (int i = 0; i < int(lines_.size()); ++i) {
        const Line& l = lines_[size_t(i)];
        if (!l.isHeader && !l.key.isEmpty() && sameName(l.section, section) && sameName(l.key, key)) return i;
    }
    return -1;
}

// Covers every occurrence of the section, and trailing blank or comment lines don't count. For
// [Main], a=1, a blank line, [Other] it gives 2, so a new key lands before the blank line.
int IniFile::findSectionEnd(const QString& section) const {
    int end = -1;
    for (int i = 0; i < int(lines_.size()); ++i) {
        const Line& l = lines_[size_t(i)];
        if (sameName(l.section, section) && (l.isHeader || !l.key.isEmpty())) end = i + 1;
    }
    return end;
}

bool IniFile::contains(const QString& section, const QString& key) const { return findKey(section, key) >= 0; }

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const int i = findKey(section, key);
    return i < 0 ? def : lines_[size_t(i)].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const int i = findKey(section, key);
    if (i < 0) return def;
    bool ok = false;
    const int v = lines_[size_t(i)].value.toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    // def travels as 1 or 0; "2" reads true, while "true" is not an integer and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Line line;
    line.section = section;
    line.key = key;
    line.value = value.trimmed();
    line.raw = key + QLatin1Char('=') + line.value;
    const int i = findKey(section, key);
    // An existing key keeps the file's spelling of key and section. Its raw line is rebuilt as
    // key=value, so the original spacing and anything else on that line is lost.
    if (i >= 0) {
        line.key = lines_[size_t(i)].key;
        line.raw = line.key + QLatin1Char('=') + line.value;
        line.section = lines_[size_t(i)].section;
        lines_[size_t(i)] = line;
        return;
    }
    const int end = findSectionEnd(section);
    if (end < 0) {
        // A blank line separates the new section from the last line unless the file is empty or
        // already ends blank.
        if (!lines_.empty() && !lines_.back().raw.trimmed().isEmpty()) {
            Line blank;
            blank.section = lines_.back().section;
            lines_.push_back(blank);
        }
        Line header;
        header.isHeader = true;
        header.section = section;
        header.raw = QLatin1Char('[') + section + QLatin1Char(']');
        lines_.push_back(header);
        lines_.push_back(line);
    } else {
        line.section = lines_[size_t(end - 1)].section;
        lines_.insert(lines_.begin() + end, line);
    }
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString& section, const QString& key) {
    const int i = findKey(section, key);
    if (i >= 0) lines_.erase(lines_.begin() + i);
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : lines_)
        if (l.isHeader && !out.contains(l.section, Qt::CaseInsensitive)) out << l.section;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    for (const Line& l : lines_)
        if (!l.isHeader && !l.key.isEmpty() && sameName(l.section, section)) out << l.key;
    return out;
}

bool IniFile::writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                         QString* error) {
    // A load failure skips the save; a missing file is created holding just the new section and
    // key.
    IniFile ini(path);
    bool ok = ini.load();
    if (ok) {
        ini.writeString(section, key, value);
        ok = ini.save();
    }
    if (!ok && error) *error = ini.error();
    return ok;
}

}  // namespace lnjxc
