/*
 * Builds the goods editor with a picture box added to the right of the generated field grid, and
 * builds the goods list. The picture is read from the pic field on each show and written back as
 * JPEG bytes when edited; an empty picture is stored as null.
 */
#include "masterdata/Tfm_Product.h"

#include "masterdata/Catalogues.h"
#include "masterdata/PictureBox.h"

#include <QGridLayout>
#include <QLabel>

namespace lnjxc {

Tfm_ProductEdit::Tfm_ProductEdit(AppContext& ctx, QWidget* parent)
    : Tfm_BaseSingleEdit(ctx, productEdit(), parent), img_Pic(new TPictureBox(pnl_Edit)) {
    setObjectName(QStringLiteral("fm_ProductEdit"));
    img_Pic->setObjectName(QStringLiteral("img_Pic"));
    // The picture stands right of the fields, over all their rows.
    auto* caption = new QLabel(QStringLiteral("图片"), pnl_Edit);
    caption->setBuddy(img_Pic);
    QGridLayout* grid = fieldLayout();
    const int rows = grid->rowCount();
    // The caption goes in a new column at row 0, and the picture below it spans rows-2 rows but at
    // least one: for example, 6 field rows give a span of 4 starting at row 1.
    const int column = grid->columnCount();
    grid->addWidget(caption, 0, column, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(img_Pic, 1, column, qMax(1, rows - 2), 1);
    img_Pic->setMinimumSize(200, 200);
    connect(img_Pic, &TPictureBox::pictureEdited, this, [this](const QByteArray& jpeg) {
        setField(QStringLiteral("pic"), jpeg.isEmpty() ? QVariant() : QVariant(jpeg));
    });
}

void Tfm_ProductEdit::FormShow() {
    Tfm_BaseSingleEdit::FormShow();
    img_Pic->setData(field(QStringLiteral("pic")).toByteArray());
    // The picture can only be changed outside view mode and with a loaded record.
    img_Pic->setReadOnly(OpenMode == TOpenMode::View || !loaded());
}

// A new record starts with an empty picture box.
void Tfm_ProductEdit::NewRecord() { img_Pic->setData({}); }

Tfm_Product::Tfm_Product(AppContext& ctx, QWidget* parent) : Tfm_BaseSingle(ctx, productList(), parent) {}

}  // namespace lnjxc
