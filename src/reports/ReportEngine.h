#pragma once
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"

#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace lnjxc::reports {

// The category of the report variables the forms hand over.
inline QString reportVariableCategory() { return QStringLiteral("报表变量"); }

// One thing to draw on a prepared page, in 0.1 mm from the paper's corner.
struct PreparedItem {
    ObjectKind kind = ObjectKind::Text;
    QRect rect;
    QStringList lines;  // text, already broken into lines
    int lineHeight = 0;
    ReportFont font;
    int hAlign = 0, vAlign = 1;
    int frame = FrameNone;
    double frameWidth = 1;
    QColor color = Qt::black;
    QColor fill;
    int padding = 0;
    QImage image;
    QString text() const { return lines.join(u'\n'); }
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

// An object as the designer shows it, at its place in its band: the text as
// written (tags and all), broken into lines as the printout breaks them.
PreparedItem designItem(const ReportObject& o, const QString& fontFamily);

// The laid-out report: pages ready to be drawn, printed or written as PDF.
class ReportDocument {
public:
    ReportPage page;
    QString fontFamily;
    QString title;
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // All text of a page, item by item (tests and searching).
    QStringList pageTexts(int index) const;

    // Page size and orientation for a printer or PDF writer, margins 0: positions
    // are measured from the paper's edge (1:1 printing on pre-printed forms).
    QPageLayout pageLayout() const;
    // Draws one page on a painter whose device has `dpi` dots per inch and whose
    // origin is the paper's top left corner.
    void renderPage(QPainter& painter, int index, double dpi) const;
    // The page as an image at `dpi` on a white background.
    QImage renderImage(int index, double dpi = 96) const;
    // Draws the pages [from, to] (0-based, inclusive; -1 = last) on a paged device
    // (a PDF writer or a printer) whose page layout was set to pageLayout().
    bool paint(QPagedPaintDevice& device, double dpi, int from = 0, int to = -1) const;
    // Writes a PDF file (written beside, then renamed into place).
    bool writePdf(const QString& path, QString* error = nullptr) const;
    QByteArray pdfBytes() const;
};

// The report engine: a template, named data sets and variables in; pages out.
class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();

    // Loads stored template bytes; foreign or damaged bytes leave the engine as
    // it was and return false with the notice in `error`.
    bool load(const QByteArray& bytes, QString* error = nullptr, const QString& fileName = {});
    bool loadFile(const QString& path, QString* error = nullptr);
    void setTemplate(ReportTemplate t) { template_ = std::move(t); }
    const ReportTemplate& reportTemplate() const { return template_; }
    ReportTemplate& reportTemplate() { return template_; }

    void clearDataSets() { dataSets_.clear(); }
    // Replaces a data set of the same alias.
    void addDataSet(ReportDataSet ds);
    const std::vector<ReportDataSet>& dataSets() const { return dataSets_; }
    const ReportDataSet* dataSet(const QString& alias) const;

    // Variables are typed values, never expression text.
    void clearVariables() { variables_.clear(); }
    void setVariable(const QString& name, const QVariant& value, const QString& category = reportVariableCategory());
    QVariant variable(const QString& name) const;
    // Declares the variables in the template too, with their current values as
    // samples (what the designer shows).
    void declareVariables();
    struct Variable {
        QString category;
        QString name;
        QVariant value;
    };
    const std::vector<Variable>& variables() const { return variables_; }

    // Lays the report out (twice when a text shows the total pages).
    ReportDocument prepare() const;

private:
    ReportTemplate template_;
    std::vector<ReportDataSet> dataSets_;
    std::vector<Variable> variables_;
};

}  // namespace lnjxc::reports
