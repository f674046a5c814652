#pragma once
// Pieces the query declarations share: filter editors, grid columns and the
// statements of the three shapes over tRKMaster (A), its lines (B), goods (C),
// store (D), partner (E), goods class (F) and receiving store (G).
#include "frameworks/QueryDefinition.h"

namespace lnjxc::queries::parts {

// A query's identity: class, form name, title and right module.
struct Names {
    const char* className;
    const char* formName;
    const char* title;
    const char* rights;
};
// A declaration of that identity and shape over the documents of `family`:
// the shape's statement head, order, reloads and row key; document and line
// rows can be deleted and approved (tRKMaster).
QueryDefinition declare(const Names& n, const QueryFamily& family, QueryShape shape);

// ---- filter editors
QueryFilter period(const QString& caption = QStringLiteral("单据日期："));
QueryFilter billNo();
QueryFilter store(const QString& column, const QString& name = QStringLiteral("edt_Store"),
                  const QString& caption = QStringLiteral("仓    库："));
QueryFilter partner(const QString& column, const QString& caption, const QStringList& types);
QueryFilter text(const QString& name, const QString& caption, const QString& column);
QueryFilter handler();
QueryFilter approval();
QueryFilter kind();
// The item source or use of other receipts and issues: the whole name.
QueryFilter sourceOrUse(const QString& caption);
// Goods code, name, pinyin, model, class, brand, and the hidden category,
// property and condition, in this order.
std::vector<QueryFilter> goods();

// ---- grid columns
GridColumn billNoColumn();
GridColumn kindColumn(const QueryFamily& family);
GridColumn dateColumn();
GridColumn textColumn(const QString& field, const QString& caption, int width);
GridColumn money(const QString& field, const QString& caption, bool sum = true, int width = 80);
GridColumn quantity(const QString& field, const QString& caption, bool sum = true, int width = 60);
GridColumn approvedAt(const QString& caption);
// SPCode ... status of a goods line (category, property and condition hidden).
std::vector<GridColumn> goodsColumns();

// ---- statements
// The header columns of a document row (without partner, source or second store).
QString documentSelect();
// The header and line columns of a line row (without partner, source or second store).
QString lineSelect();
QString lineFrom(bool partner, bool secondStore);

}  // namespace lnjxc::queries::parts
