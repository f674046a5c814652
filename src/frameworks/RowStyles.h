#pragma once
#include "frameworks/GridColumn.h"

namespace lnjxc {

// Stopped catalogue rows: text in AppStyle::styleRed() when `field` reads "1".
RowColorFn stopRowStyle(const QString& field = QStringLiteral("stop"));
// Unapproved documents of the query lists: text in AppStyle::styleUnapproved()
// (174, 0, 174) when `field` is empty.
RowColorFn unapprovedRowStyle(const QString& field = QStringLiteral("SHDate"));

}  // namespace lnjxc
