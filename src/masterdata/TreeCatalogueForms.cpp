/*
 * Adapts a TreeCatalogue's edit and list settings to the tree-list base forms, pairing each list
 * with its own edit dialog.
 */
#include "masterdata/TreeCatalogueForms.h"

namespace lnjxc {

TTreeCatalogueEdit::TTreeCatalogueEdit(AppContext& ctx, const TreeCatalogue& catalogue, QWidget* parent)
    : Tfm_BaseTreeListEdit(ctx, catalogue.edit, parent) {
    // mid(4) drops the first four characters of the class name, e.g. "Tfm_DeptEdit" leaves
    // "DeptEdit".
    setObjectName(QStringLiteral("fm_") + catalogue.editClassName.mid(4));  // "fm_DeptEdit"
}

TTreeCatalogueList::TTreeCatalogueList(AppContext& ctx, const TreeCatalogue& catalogue, QWidget* parent)
    : Tfm_BaseTreeList(ctx, catalogue.list, parent), catalogue_(catalogue) {}

TEditBase* TTreeCatalogueList::CreateEditor() { return new TTreeCatalogueEdit(ctx(), catalogue_, this); }

}  // namespace lnjxc
