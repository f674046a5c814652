#pragma once
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"
#include "masterdata/Catalogues.h"

namespace lnjxc {

// The edit dialog of a tree catalogue (Tfm_DeptEdit, Tfm_ProductClassEdit,
// Tfm_UnitClassEdit: one class, named by its catalogue): a new node gets the
// next id under its parent (the code starts as the id); the code is read-only
// once saved.
class TTreeCatalogueEdit : public Tfm_BaseTreeListEdit {
    Q_OBJECT
public:
    TTreeCatalogueEdit(AppContext& ctx, const TreeCatalogue& catalogue, QWidget* parent = nullptr);
};

// The list of a tree catalogue: one node at a time, added as a sibling or a
// child; a node with children, or named by the catalogue below it, stays.
class TTreeCatalogueList : public Tfm_BaseTreeList {
    Q_OBJECT
public:
    TTreeCatalogueList(AppContext& ctx, const TreeCatalogue& catalogue, QWidget* parent = nullptr);

protected:
    TEditBase* CreateEditor() override;

private:
    const TreeCatalogue& catalogue_;
};

// 部门信息
class Tfm_Dept : public TTreeCatalogueList {
    Q_OBJECT
public:
    explicit Tfm_Dept(AppContext& ctx, QWidget* parent = nullptr) : TTreeCatalogueList(ctx, deptCatalogue(), parent) {}
};

// 物品分类
class Tfm_ProductClass : public TTreeCatalogueList {
    Q_OBJECT
public:
    explicit Tfm_ProductClass(AppContext& ctx, QWidget* parent = nullptr) : TTreeCatalogueList(ctx, productClassCatalogue(), parent) {}
};

// 往来单位分类
class Tfm_UnitClass : public TTreeCatalogueList {
    Q_OBJECT
public:
    explicit Tfm_UnitClass(AppContext& ctx, QWidget* parent = nullptr) : TTreeCatalogueList(ctx, unitClassCatalogue(), parent) {}
};

}  // namespace lnjxc
