/*
 * Implements the picture box. setData holds the stored bytes and the image decoded from them, and
 * paintEvent draws that image. takeImage and clearPicture change both through setData and then
 * emit pictureEdited with the new bytes. loadFile, the context menu, double click and the keys all
 * lead into those two methods, and readOnly_ blocks every change path but not the display.
 */
#include "masterdata/PictureBox.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace lnjxc {

TPictureBox::TPictureBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(160, 120);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("右键或 Insert 键载入图片, Delete 键清除"));
}

// Gives empty bytes either for a null image or when the JPEG save fails.
QByteArray TPictureBox::jpegOf(const QImage& image, int quality) {
    if (image.isNull()) return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency: flatten onto white first.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, which completes the drawing
    // before flat is saved.
    QPainter(&flat).drawImage(0, 0, image);
    if (!flat.save(&buffer, "JPEG", quality)) return {};
    return out;
}

void TPictureBox::setData(const QByteArray& bytes) {
    bytes_ = bytes;
    // Bytes that fail to decode leave image_ null while bytes_ keeps them, so data() still returns
    // them but hasPicture() is false.
    image_ = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    update();
}

void TPictureBox::takeImage(const QImage& image) {
    if (readOnly_) return;
    // If the conversion gives empty bytes, the box is cleared and the signal reports empty bytes.
    setData(jpegOf(image));
    emit pictureEdited(bytes_);
}

void TPictureBox::clearPicture() {
    // Clearing a box that is already empty emits nothing.
    if (readOnly_ || bytes_.isEmpty()) return;
    setData({});
    emit pictureEdited(bytes_);
}

void TPictureBox::loadFile() {
    if (readOnly_) return;
    QStringList patterns;
    for (const QByteArray& f : QImageWriter::supportedImageFormats()) patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("载入图片"), QString(),
                                                      QStringLiteral("图片文件 (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    if (file.isEmpty()) return;
    const QImage image(file);
    // A file that cannot be read gives a null image and changes nothing.
    if (!image.isNull()) takeImage(image);
}

void TPictureBox::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(contentsRect(), image_);  // stretched over the box
}

void TPictureBox::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    QAction* load = menu.addAction(QStringLiteral("载入图片..."));
    QAction* clear = menu.addAction(QStringLiteral("清除图片"));
    load->setEnabled(!readOnly_);
    clear->setEnabled(!readOnly_ && !bytes_.isEmpty());
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen == load) loadFile();
    else if (chosen == clear) clearPicture();
}

// A read-only box is caught inside loadFile.
void TPictureBox::mouseDoubleClickEvent(QMouseEvent*) { loadFile(); }

void TPictureBox::keyPressEvent(QKeyEvent* e) {
    // Keys other than Insert and Delete go to QFrame.
    if (e->key() == Qt::Key_Insert) loadFile();
    else if (e->key() == Qt::Key_Delete) clearPicture();
    else QFrame::keyPressEvent(e);
}

}  // namespace lnjxc
