#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace lnjxc {

// Width, position and visibility of one grid column, as kept in a layout file.
struct ColumnLayout {
    QString name;  // the column's component name ("gd_Listcode")
    int width = 0;
    int index = 0;  // position in the view, from 0
    bool visible = true;
    bool operator==(const ColumnLayout&) const = default;
};

// The layout files in GridStorage beside the program: one INI file per form
// instance and grid, one section per column.
class GridLayoutFile {
public:
    enum class Kind { Grid, Tree };

    // "GridStorage/<fileName>" in the program folder.
    static QString path(const QString& fileName);

    // Section of one column: grid "<owner>.<view>/<column>: TcxGridDBColumn",
    // tree "<tree>.<tree>/<column>: TcxDBTreeListColumn".
    static QString sectionName(Kind kind, const QString& owner, const QString& view, const QString& column);

    // Writes every column's keys into the file (created with its folder when
    // missing; sections of other columns are kept). False with `error` when the
    // folder or the file cannot be written.
    static bool save(const QString& fileName, Kind kind, const QString& owner, const QString& view,
                     const std::vector<ColumnLayout>& columns, QString* error = nullptr);

    // The stored layout of the given columns, in the order given, for the
    // columns the file describes; nullopt when the file is missing or cannot be
    // read. Unreadable values are left out (the column keeps its design).
    struct Stored {
        QString name;
        std::optional<int> width;
        std::optional<int> index;
        std::optional<bool> visible;
    };
    static std::optional<std::vector<Stored>> read(const QString& fileName, Kind kind, const QString& owner,
                                                   const QString& view, const std::vector<QString>& columnNames);

    // Applies stored values to a layout: widths within 1..4000, visibility, and
    // positions (stored positions order the columns; duplicates and gaps are
    // resolved so every column keeps exactly one place).
    static std::vector<ColumnLayout> merge(const std::vector<ColumnLayout>& design, const std::vector<Stored>& stored);
};

}  // namespace lnjxc
