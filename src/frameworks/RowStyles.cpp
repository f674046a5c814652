/*
 * Builds row-colour functions for grids: each captures a field name and gives a colour for a row,
 * or nullopt to keep the default.
 */
#include "frameworks/RowStyles.h"

#include "frameworks/AppStyle.h"

namespace lnjxc {

RowColorFn stopRowStyle(const QString& field) {
    return [field](const Row& row) -> std::optional<QColor> {
        if (row.value(field).toString().trimmed() == QLatin1String("1")) return AppStyle::styleRed();
        return std::nullopt;
    };
}

RowColorFn unapprovedRowStyle(const QString& field) {
    return [field](const Row& row) -> std::optional<QColor> {
        // A row lacking the field keeps the default colour; only a present but blank value marks
        // it.
        if (row.has(field) && row.value(field).toString().trimmed().isEmpty()) return AppStyle::styleUnapproved();
        return std::nullopt;
    };
}

}  // namespace lnjxc
