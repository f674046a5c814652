/*
 * Reads, writes and merges per-column grid layouts kept as INI files under the program folder.
 * save writes width, position and visibility into one section per column; read returns what a file
 * holds for the named columns; merge lays those values over the design layout and renumbers
 * positions. Grid and tree layouts differ in their key names and section names.
 */
#include "frameworks/GridLayout.h"

#include "data/IniFile.h"
#include "data/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lnjxc {

namespace {
struct Keys {
    const char* width;
    const char* index;
};
// Grid files use Width and Index, tree files RealWidth and ColIndex; Visible is shared.
Keys keysOf(GridLayoutFile::Kind kind) {
    return kind == GridLayoutFile::Kind::Grid ? Keys{"Width", "Index"} : Keys{"RealWidth", "ColIndex"};
}
}  // namespace

QString GridLayoutFile::path(const QString& fileName) {
    return Paths::programDir() + QStringLiteral("/GridStorage/") + fileName;
}

QString GridLayoutFile::sectionName(Kind kind, const QString& owner, const QString& view, const QString& column) {
    if (kind == Kind::Grid) return owner + QLatin1Char('.') + view + QLatin1Char('/') + column + QStringLiteral(": TcxGridDBColumn");
    // The tree form repeats view in place of owner; owner is not used for a tree.
    return view + QLatin1Char('.') + view + QLatin1Char('/') + column + QStringLiteral(": TcxDBTreeListColumn");
}

bool GridLayoutFile::save(const QString& fileName, Kind kind, const QString& owner, const QString& view,
                          const std::vector<ColumnLayout>& columns, QString* error) {
    const QString dir = Paths::programDir() + QStringLiteral("/GridStorage");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        if (error) *error = QStringLiteral("无法创建目录 ") + QDir::toNativeSeparators(dir);
        return false;
    }
    IniFile ini(path(fileName));
    ini.load();  // an unreadable old file is replaced
    const Keys k = keysOf(kind);
    // Only the listed columns' sections are written; other sections loaded from the file stay.
    for (const ColumnLayout& c : columns) {
        const QString section = sectionName(kind, owner, view, c.name);
        ini.writeInteger(section, QLatin1String(k.width), c.width);
        ini.writeInteger(section, QLatin1String(k.index), c.index);
        ini.writeString(section, QStringLiteral("Visible"), c.visible ? QStringLiteral("True") : QStringLiteral("False"));
    }
    if (!ini.save()) {
        if (error) *error = ini.error();
        return false;
    }
    return true;
}

std::optional<std::vector<GridLayoutFile::Stored>> GridLayoutFile::read(const QString& fileName, Kind kind,
                                                                         const QString& owner, const QString& view,
                                                                         const std::vector<QString>& columnNames) {
    const QString p = path(fileName);
    const QFileInfo fi(p);
    // A missing path, a directory, or a file IniFile cannot load gives nullopt, so the caller
    // keeps the design layout.
    if (!fi.exists() || !fi.isFile()) return std::nullopt;
    IniFile ini(p);
    if (!ini.load()) return std::nullopt;
    const Keys k = keysOf(kind);
    std::vector<Stored> out;
    for (const QString& name : columnNames) {
        const QString section = sectionName(kind, owner, view, name);
        Stored s;
        s.name = name;
        // -1 marks an absent or unreadable key; any negative stored value is treated the same and
        // left unset.
        const int w = ini.readInteger(section, QLatin1String(k.width), -1);
        if (w >= 0) s.width = w;
        const int i = ini.readInteger(section, QLatin1String(k.index), -1);
        if (i >= 0) s.index = i;
        // Case is ignored; any text other than true, 1, false or 0, including none, leaves
        // visibility unset.
        const QString v = ini.readString(section, QStringLiteral("Visible")).toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1")) s.visible = true;
        if (v == QLatin1String("false") || v == QLatin1String("0")) s.visible = false;
        // A column with none of the three values stored is left out of the result.
        if (s.width || s.index || s.visible) out.push_back(s);
    }
    return out;
}

std::vector<ColumnLayout> GridLayoutFile::merge(const std::vector<ColumnLayout>& design, const std::vector<Stored>& stored) {
    std::vector<ColumnLayout> out = design;
    struct Place {
        size_t column;
        long long key;  // stored index, or the design index after every stored one
    };
    std::vector<Place> places;
    for (size_t i = 0; i < out.size(); ++i) {
        // Columns with no usable stored position get a key past every accepted stored index (those
        // are under 100000), so they follow all stored ones in design order.
        long long key = 1000000LL + out[i].index;
        for (const Stored& s : stored) {
            // Names match case-insensitively; if several stored entries match, the later ones
            // override.
            if (s.name.compare(out[i].name, Qt::CaseInsensitive) != 0) continue;
            if (s.width && *s.width >= 1 && *s.width <= 4000) out[i].width = *s.width;
            if (s.visible) out[i].visible = *s.visible;
            if (s.index && *s.index < 100000) key = *s.index;
        }
        places.push_back({i, key});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.key < b.key; });
    // Positions are renumbered 0..n-1 in sorted order, removing gaps and duplicates. Example:
    // design a0, b1, c2 with stored a→0, c→0 and nothing for b gives keys 0, 1000001, 0, sorted
    // stably to a, c, b, so a=0, c=1, b=2.
    for (size_t pos = 0; pos < places.size(); ++pos) out[places[pos].column].index = int(pos);
    return out;
}

}  // namespace lnjxc
