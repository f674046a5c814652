#pragma once
#include "reports/ReportEngine.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace lnjxc::reports {

class PageView;

// Sends pages to a printer 1:1: the printer paints from the paper's corner
// (full page) on the template's paper and orientation, unless `keepLayout`
// (the operator chose another paper in the page setup).
bool printDocument(const ReportDocument& doc, QPrinter& printer, int from = 0, int to = -1, bool keepLayout = false);

// The preview: fit page, fit width and zoom, first/previous/next/last page with
// "n/m", print through the print dialog, page setup, close. `printed()` is
// emitted each time the report is really sent to the printer.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument doc, QWidget* parent = nullptr);
    ~ReportPreview() override;

    enum class Fit { None, Page, Width };
    const ReportDocument& document() const { return doc_; }
    int currentPage() const { return page_; }  // 0-based
    double zoom() const { return zoom_; }
    QString pageText() const;                  // "n/m"

    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoom(double zoom);  // 1.0 = real size on screen
    void fitPage();
    void fitWidth();
    // The print dialog, then printing; false when cancelled or failed.
    bool printWithDialog();
    // Prints on a printer set up by the caller (headless printing, tests).
    bool printTo(QPrinter& printer);
    void pageSetup();

    QToolButton* btn_First = nullptr;
    QToolButton* btn_Prior = nullptr;
    QToolButton* btn_Next = nullptr;
    QToolButton* btn_Last = nullptr;
    QToolButton* btn_Print = nullptr;
    QToolButton* btn_PageSetup = nullptr;
    QToolButton* btn_Close = nullptr;
    QComboBox* cmb_Zoom = nullptr;
    QLabel* lbl_Page = nullptr;

signals:
    void printed();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showPage(int index);
    void applyZoom();
    QPrinter& printer();

    ReportDocument doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    Fit fit_ = Fit::Width;
    bool customLayout_ = false;
    bool fitting_ = false;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace lnjxc::reports
