#pragma once
#include "reports/ReportDesign.h"

#include <QAbstractScrollArea>
#include <optional>

class QMimeData;

namespace lnjxc::reports {

class DesignRuler;

// The page of the designer: the paper with its margins, the bands as strips
// under labelled caption bars, rulers in millimetres, a grid, and the objects
// drawn as they print. Objects are selected by click, Shift+click and rubber
// band, moved and resized with the mouse (snapped to the grid when snapping is
// on) and with the keys: arrows move by 1 mm, Ctrl+arrows by 0.1 mm, with
// Shift they resize. A band's bottom edge drags its height. Fields dropped
// from the data tree go to ReportDesign::dropField.
class ReportDesignCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    ReportDesignCanvas(ReportDesign* design, QWidget* parent = nullptr);
    ~ReportDesignCanvas() override;

    static constexpr int kRuler = 22;  // pixels
    static constexpr int kPad = 16;    // pixels of grey around the paper

    void setZoom(double zoom);  // 1.0 = real size on this screen
    double zoom() const { return zoom_; }
    // The zoom that shows the paper's whole width in the window.
    double fitWidthZoom() const;
    void setGridStep(int step) { grid_ = qMax(1, step); viewport()->update(); }  // 0.1 mm
    int gridStep() const { return grid_; }
    void setGridVisible(bool on) { showGrid_ = on; viewport()->update(); }
    bool gridVisible() const { return showGrid_; }
    void setSnap(bool on) { snap_ = on; }
    bool snap() const { return snap_; }
    // The next press on a band places an object of this kind (dragged to size
    // or of a default size); nullopt cancels.
    void setInsertKind(std::optional<ObjectKind> kind);
    std::optional<ObjectKind> insertKind() const { return insertKind_; }

    // Pixels per 0.1 mm.
    double scale() const;
    // Viewport pixels and 0.1 mm from the paper's corner.
    QPoint toView(QPoint canvas) const;
    QPoint toCanvas(QPoint view) const;
    // A point of a band (0.1 mm from its top left) in viewport pixels.
    QPoint viewPos(int band, QPoint bandPos) const;
    int snapped(int v) const;

    // The drag data of a tree entry, and back.
    static QMimeData* fieldMime(const DesignField& f);
    static bool fieldFromMime(const QMimeData* mime, DesignField* f);

signals:
    void cursorMoved(QPoint canvas);
    void objectInserted(ObjectRef ref);  // by a press in insert mode
    void editTextRequested(ObjectRef ref);
    void contextMenuWanted(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class DesignRuler;
    enum class Drag { None, Press, Move, Resize, Rubber, BandHeight, Insert };
    void updateScrollBars();
    void rebuild();  // the objects' drawing after a change of the template
    int handleAt(QPoint view, ObjectRef* ref) const;  // 0..7 or -1
    QRect handleRect(const QRect& viewRect, int handle) const;
    QRect viewRect(const QRect& canvasRect) const;
    int bandEdgeAt(QPoint view) const;
    QRect resizedRect(QPoint canvas) const;
    int effectiveGrid() const;

    ReportDesign* design_;
    DesignRuler* top_ = nullptr;
    DesignRuler* left_ = nullptr;
    double zoom_ = 1.0;
    int grid_ = 20;
    bool showGrid_ = true;
    bool snap_ = true;
    std::optional<ObjectKind> insertKind_;
    ReportDocument drawing_;  // one page: every object at its canvas place

    Drag drag_ = Drag::None;
    QPoint pressView_, pressCanvas_, lastCanvas_;
    ObjectRef pressRef_;
    int pressBand_ = -1;
    int handle_ = -1;
    QRect startRect_;  // band-relative rectangle of the object being resized
    bool shift_ = false;
};

}  // namespace lnjxc::reports
