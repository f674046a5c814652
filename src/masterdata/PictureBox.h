#pragma once
#include <QByteArray>
#include <QImage>
#include <QFrame>

namespace lnjxc {

// A picture kept in a row (the goods picture): shown stretched over the box,
// stored as JPEG whatever format it was loaded from. The context menu, a
// double click or Insert loads a picture file, Delete clears it; a read-only
// box does neither.
class TPictureBox : public QFrame {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget* parent = nullptr);

    // The stored bytes (JPEG); empty for no picture. Bytes that are no picture show nothing.
    void setData(const QByteArray& bytes);
    const QByteArray& data() const { return bytes_; }
    bool hasPicture() const { return !image_.isNull(); }
    void setReadOnly(bool ro) { readOnly_ = ro; }
    bool isReadOnly() const { return readOnly_; }

    // Takes an image as the operator's choice: converted to JPEG, emits pictureEdited.
    void takeImage(const QImage& image);
    void clearPicture();
    // Asks for a picture file and takes it.
    void loadFile();

    // JPEG bytes of an image (empty for a null image).
    static QByteArray jpegOf(const QImage& image, int quality = 90);

signals:
    void pictureEdited(const QByteArray& jpeg);

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QByteArray bytes_;
    QImage image_;
    bool readOnly_ = false;
};

}  // namespace lnjxc
