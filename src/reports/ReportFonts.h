#pragma once
#include "reports/ReportEngine.h"
#include "reports/ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

// Fonts and text measuring shared by the layout, the rendering and the designer.
namespace lnjxc::reports::detail {

// Layout measures text on a device of 254 dots per inch: one dot is 0.1 mm.
const QImage& measureDevice();

// The object's family, the report's, then CJK families whose PDF text
// extracts as written (searchable and copyable PDF).
QFont makeFont(const ReportFont& f, const QString& family);

// Fonts and their measures, made once per report font (a report uses a few).
class FontCache {
public:
    struct Entry {
        ReportFont spec;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };
    const Entry& get(const ReportFont& f, const QString& family);

private:
    std::vector<std::unique_ptr<Entry>> entries_;
};

// An object's drawing without its content (text lines, picture): place, frame, colours, font.
PreparedItem itemOf(const ReportObject& o);

// Breaks text into the lines that fit `width` (0.1 mm).
QStringList breakLines(const QString& text, const FontCache::Entry& fe, int width, bool wrap, int* lineHeight);

}  // namespace lnjxc::reports::detail
