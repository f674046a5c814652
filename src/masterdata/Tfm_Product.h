#pragma once
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"

namespace lnjxc {

class TPictureBox;

// 商品信息: code, name, class, brand, grade and unit from the dictionary (a
// name typed that matches no single entry is kept as typed), limits and prices
// with four places, and one picture stored as JPEG.
class Tfm_ProductEdit : public Tfm_BaseSingleEdit {
    Q_OBJECT
public:
    explicit Tfm_ProductEdit(AppContext& ctx, QWidget* parent = nullptr);
    TPictureBox* picture() const { return img_Pic; }

    void FormShow() override;

protected:
    void NewRecord() override;

private:
    TPictureBox* img_Pic;
};

// The goods list beside the goods-class tree. As a picker it admits the goods
// kinds handed over (PickFilter types) and goods without a kind.
class Tfm_Product : public Tfm_BaseSingle {
    Q_OBJECT
public:
    explicit Tfm_Product(AppContext& ctx, QWidget* parent = nullptr);

protected:
    TEditBase* CreateEditor() override { return new Tfm_ProductEdit(ctx(), this); }
};

}  // namespace lnjxc
