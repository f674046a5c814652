#pragma once
#include "reports/ReportData.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplate.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QUndoStack>
#include <functional>
#include <vector>

namespace lnjxc::reports {

// An object of the template: its band and its place in the band's list
// (later objects are drawn over earlier ones).
struct ObjectRef {
    int band = -1;
    int index = -1;
    auto operator<=>(const ObjectRef&) const = default;
};

// What the designer has selected: objects, or one band by its caption strip.
struct DesignSelection {
    std::vector<ObjectRef> objects;  // the first is the reference of align and same size
    int band = -1;
    bool operator==(const DesignSelection&) const = default;
};

// What the data tree offers and a drop places.
struct DesignField {
    enum class Kind { Field, Variable, System };
    Kind kind = Kind::Field;
    QString dataSet;  // Field: the data set alias
    QString name;     // Field: caption (column when it has none); Variable: its name; System: its label
    QString text;     // System: the text placed ("第[PAGE]页")
    QString format;   // display format of the value
    bool numeric = false;
};

enum class AlignKind { Left, Right, Top, Bottom, HCenter, VCenter };
enum class ObjectProp {
    X, Y, Width, Height,                                      // 位置 (0.1 mm)
    FontFamily, FontSize, Bold, Italic, Underline, Color,     // 字体
    HAlign, VAlign,
    FrameLeft, FrameTop, FrameRight, FrameBottom, FrameWidth, Fill,  // 边框
    Text, Format, BlankWhenZero, Picture,                     // 数据
    WordWrap, CanGrow, Padding,                               // 打印
};
enum class BandProp {
    Name, Height, DataSet, Master, DataBand, MasterKey, DetailKey, GroupBy,
    CanGrow, PrintOnFirstPage, PrintOnLastPage, Repeat, StartNewPage,
};

// The report designer without its window: the template being designed, the
// selection, and every change as one step of the undo stack. The window and
// the tests drive it alike. Positions are in 0.1 mm; an object's position is
// relative to its band's top left corner.
class ReportDesign : public QObject {
    Q_OBJECT
public:
    explicit ReportDesign(QObject* parent = nullptr);
    ~ReportDesign() override;

    // ---- the template
    // Starts over with `t` (no undo history, nothing modified). Data bands
    // without a name get one, so links can refer to them.
    void setTemplate(ReportTemplate t);
    const ReportTemplate& reportTemplate() const { return t_; }
    // Replaces the whole template as one undoable step ("新建").
    void replaceTemplate(ReportTemplate t, const QString& what);
    QUndoStack* undoStack() { return &undo_; }
    bool isModified() const { return !undo_.isClean(); }
    void markSaved() { undo_.setClean(); }

    // ---- the form's data
    void setData(std::vector<ReportDataSet> dataSets, std::vector<ReportEngine::Variable> variables);
    const std::vector<ReportDataSet>& dataSets() const { return dataSets_; }
    const std::vector<ReportEngine::Variable>& variables() const { return variables_; }
    const ReportDataSet* dataSet(const QString& alias) const;
    // The fields and variables the template reads that the form does not have
    // ("[报表字段.xxx]", "[某变量]"), each once.
    QStringList unknownReferences() const;
    // The system values of the data tree: page, total pages, date, time, operator, company.
    static std::vector<DesignField> systemFields();
    // Rows of made-up values for a data set without rows (preview).
    static ReportDataSet sampleData(const ReportDataSet& shape, int rows = 3);

    // ---- selection
    const DesignSelection& selection() const { return sel_; }
    void setSelection(DesignSelection s);
    void selectObjects(std::vector<ObjectRef> refs) { setSelection({std::move(refs), -1}); }
    void toggleSelected(ObjectRef ref);
    void selectBand(int band) { setSelection({{}, band}); }
    void selectAll();
    bool isSelected(ObjectRef ref) const;
    // The first selected object (the reference of align and same size); band -1 when none.
    ObjectRef firstSelected() const { return sel_.objects.empty() ? ObjectRef{} : sel_.objects.front(); }
    const ReportObject* object(ObjectRef ref) const;
    // The band new objects and pastes go to: the selected band, else the band of
    // the first selected object, else the first data band, else the first band.
    int currentBand() const;

    // ---- the bands as the designer stacks them: each under a caption strip
    static constexpr int kCaptionHeight = 45;
    static QString bandKindCaption(BandKind k);
    QString bandCaption(int band) const;  // "主数据：主数据1〔报表字段〕"
    int bandTop(int band) const;          // top of the band's area, from the paper's top
    int canvasHeight() const;
    // The band at a height from the paper's top; onCaption: in its caption strip.
    int bandAt(int y, bool* onCaption = nullptr) const;
    // An object's rectangle from the paper's corner (lines: their bounding box).
    QRect canvasRect(ObjectRef ref) const;
    // The topmost object under a point from the paper's corner (slack: 0.1 mm).
    ObjectRef objectAt(QPoint p, int slack = 0) const;
    std::vector<ObjectRef> objectsIn(const QRect& canvasArea) const;
    bool isDataBand(int band) const;
    // The column header band above a data band's rows (linked by name, or the
    // one that heads the report's first data by position); -1 when none.
    int headerOf(int dataBand) const;

    // ---- edits: each one undo step; nothing is recorded when nothing changes
    void insertObject(int band, ReportObject o, const QString& what);
    void moveSelection(int dx, int dy);
    void resizeSelection(int dw, int dh);
    // A mouse drag: moves the selection by (dx, dy); objects of `fromBand` go
    // over to `toBand` when it differs (dy is then measured on the canvas).
    void dragSelection(int dx, int dy, int fromBand, int toBand);
    void setGeometry(ObjectRef ref, const QRect& bandRect);
    void align(AlignKind kind);
    void sameWidth();
    void sameHeight();
    void distributeHorizontally();
    void distributeVertically();
    void bringToFront();
    void sendToBack();
    void deleteSelection();
    QByteArray copySelection() const;
    bool paste(const QByteArray& bytes, int band = -1);
    void setObjectProperty(ObjectProp p, const QVariant& value);
    // False (nothing changed) for a name that is empty or taken by another data band.
    bool setBandProperty(int band, BandProp p, const QVariant& value);
    int addBand(BandKind kind);
    void removeBand(int band);
    void moveBand(int band, int delta);
    void setPage(const ReportPage& page);
    // A field, variable or system value dropped at `pos` in a band: a caption
    // and the bound text, or a column (caption in the column header, bound text
    // in the rows) on a band of rows.
    void dropField(int band, QPoint pos, const DesignField& f);
    // A table: one column per field with its caption above, added to the rows
    // of `dataSet` (the band `band` when it shows them).
    void insertTable(int band, const QString& dataSet, const std::vector<DesignField>& fields);

    // The stored form, written beside and renamed into place.
    static bool writeFile(const QString& path, const ReportTemplate& t, QString* error);

signals:
    void changed();  // the template changed (an edit, undo or redo)
    void selectionChanged();

private:
    friend class TemplateCommand;
    using Change = std::function<void(ReportTemplate&, DesignSelection&)>;
    void edit(const QString& what, const Change& change);
    void restore(const ReportTemplate& t, const DesignSelection& s);
    // Objects of the selection, for an edit working on a copy of the template.
    template <typename F>
    void eachSelected(ReportTemplate& t, F f) const;

    ReportTemplate t_;
    DesignSelection sel_;
    QUndoStack undo_;
    std::vector<ReportDataSet> dataSets_;
    std::vector<ReportEngine::Variable> variables_;
};

// Names of the band kinds and the rules of bands, shared by the designer's parts.
namespace design {
bool isDataKind(BandKind k);
// Data bands without a name get "<kind caption><n>".
void nameDataBands(ReportTemplate& t);
// The band of rows a band of `dataSet` should go to, or -1.
int firstBandOf(const ReportTemplate& t, const QString& dataSet);
// The column header above a data band (see ReportDesign::headerOf).
int headerOf(const ReportTemplate& t, int dataBand);
// Whether the data tree offers a field: fields without a caption are the
// data set's own (keys and ids) unless no field of the set has a caption.
bool isOffered(const ReportDataSet& d, const ReportField& f);
// What a text says to show a field ("[报表字段.金额]"), variable or system value.
QString tagOf(const DesignField& f);
// Width in 0.1 mm a text needs in a font size, frame padding included.
int textWidth(const QString& text, double pointSize, int padding);
}  // namespace design

}  // namespace lnjxc::reports
