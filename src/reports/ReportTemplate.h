#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace lnjxc::reports {

// Report templates: what is printed where. Every position and size is in
// tenths of a millimetre, measured from the paper's top left corner (the band
// objects from their band's top left corner). The stored form is a JSON
// document carrying a magic name and a format version (toBytes/fromBytes).

enum class BandKind {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // top of every page
    ColumnHeader,  // above the first data row and again on every page the data continues on
    MasterData,    // once per row of its data set
    DetailData,    // once per row of its data set, after each row of the master band above it
    GroupHeader,   // before the rows of a group (the group is its groupBy expression's value)
    GroupFooter,   // after the rows of the group opened by the matching header (innermost first)
    Summary,       // once, after all data
    PageFooter,    // bottom of every page
};
QString bandKindName(BandKind k);
bool bandKindFromName(const QString& name, BandKind* out);

enum class ObjectKind { Text, Line, Rect, Picture };

// Frame sides of a text or rectangle object.
enum FrameSide : int { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportFont {
    QString family;         // empty: the report's default family
    double pointSize = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    int x = 0, y = 0, width = 0, height = 0;  // 0.1 mm, relative to the band
    // Text: literal text with [expression] tags, e.g. "合计：[SUM(报表字段.金额)]".
    QString text;
    // Display format applied to every tag's value ("0.00", "#,##0.##", "yyyy年M月d日",
    // "CAPITAL"; "pos;neg;zero" sections, an empty zero section prints zero as blank).
    QString format;
    bool blankWhenZero = false;  // a tag whose value is zero prints nothing, whatever the format
    ReportFont font;
    int hAlign = 0;  // 0 left, 1 centre, 2 right
    int vAlign = 1;  // 0 top, 1 centre, 2 bottom
    bool wordWrap = true;
    bool canGrow = false;  // the text grows downwards (and its band with it) to show every line
    int frame = FrameNone;   // FrameSide bits
    double frameWidth = 1;   // 0.1 mm
    QColor color = Qt::black;
    QColor fill;             // invalid: transparent
    int padding = 5;         // 0.1 mm between the frame and the text
    // Line: from (x, y) to (x + width, y + height). Width of the pen is frameWidth.
    // Picture: the image file's bytes (JPEG or PNG), scaled into the rectangle keeping its aspect.
    QByteArray picture;
    bool operator==(const ReportObject&) const = default;
};

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    QString name;     // data bands: what the links below refer to (unique in the template)
    int height = 60;  // 0.1 mm, the designed height; can-grow texts may enlarge it
    QString dataSet;  // data bands: the data set alias ("报表字段")
    QString groupBy;  // group headers: the expression whose change starts a new group
    // Detail bands: the data band whose rows they belong to. Empty: the master
    // band above (the last master data band before it in the list).
    QString master;
    // Column headers, group headers and group footers: the data band they belong
    // to. Empty: by position (the first column header heads the report's first
    // data; a group header the next data band; a group footer the last one above).
    QString dataBand;
    // Detail bands: rows whose detailKey field equals the master row's masterKey field
    // (both empty: every row of the detail data set after each master row).
    QString masterKey;
    QString detailKey;
    bool startNewPage = false;      // begins on a new page (not on the first band of a page)
    bool printOnFirstPage = true;   // page header and footer
    bool printOnLastPage = true;    // page footer
    bool repeatOnEveryPage = true;  // column header: again on every page its data continues on
    bool reprintOnNewPage = false;  // group header: again on every page its group continues on
    bool canGrow = true;            // grows with its can-grow texts; false keeps the designed height
    std::vector<ReportObject> objects;
    bool operator==(const ReportBand&) const = default;
};

struct ReportVariable {
    QString category;  // "报表变量"
    QString name;
    QVariant sample;   // design-time value
    bool operator==(const ReportVariable&) const = default;
};

struct ReportPage {
    QString paper = QStringLiteral("A4");  // "A4", "A5" or "Custom"
    int width = 2100;                      // 0.1 mm, portrait size (Custom only; A4/A5 fixed)
    int height = 2970;
    bool landscape = false;
    int marginLeft = 100, marginTop = 100, marginRight = 100, marginBottom = 100;
    // The paper's size as printed (orientation applied), 0.1 mm.
    int paperWidth() const;
    int paperHeight() const;
    bool operator==(const ReportPage&) const = default;
};

// A whole template.
class ReportTemplate {
public:
    static constexpr const char* kMagic = "lnjxc-report-template";
    // The newest format this program reads. Files are written in the oldest
    // format that holds everything the template uses (formatVersionNeeded), so
    // programs that know only format 1 keep reading what they can print.
    static constexpr int kFormatVersion = 2;

    QString title;
    ReportPage page;
    QString fontFamily;  // empty: the program's CJK font
    std::vector<ReportVariable> variables;  // declared for the designer
    std::vector<ReportBand> bands;

    // The designer's "new empty report": one empty page, no bands.
    static ReportTemplate emptyReport();

    // 1 unless the template uses band links, band growth or last-page switches,
    // group reprints or blank zeros (format 2).
    int formatVersionNeeded() const;
    QByteArray toBytes() const;
    // Parses stored bytes. Anything that is not one of our templates (another
    // program's file, a damaged download, a newer format) returns false with
    // the notice for the operator in `error`; it never throws.
    static bool fromBytes(const QByteArray& bytes, ReportTemplate* out, QString* error);
    bool operator==(const ReportTemplate&) const = default;
};

// Objects on the clipboard: the same JSON as in a template.
QByteArray objectsToBytes(const std::vector<ReportObject>& objects);
bool objectsFromBytes(const QByteArray& bytes, std::vector<ReportObject>* out);

// The notice for bytes that are not one of our templates.
QString foreignTemplateMessage(const QString& what);

}  // namespace lnjxc::reports
