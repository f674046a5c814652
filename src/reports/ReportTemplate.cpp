/*
 * Converts report templates to and from JSON. The root object holds a magic string, a format
 * version, the title, font family, page, sample variables and bands, and each band holds its
 * drawing objects. Writing runs toBytes through bandToJson, objectToJson, fontToJson and
 * variantToJson; reading runs the matching *FromJson helpers. Those fill defaults for missing
 * keys, clamp some values and reject the whole template at the first bad page, band or object.
 * formatVersionNeeded writes 1 unless a band or object uses a format-2 setting, and objectsToBytes
 * and objectsFromBytes reuse the object encoding for a compact, magic-tagged list.
 */
#include "reports/ReportTemplate.h"

#include "data/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace lnjxc::reports {

namespace {

// Pairs each band kind with the key used in files; bandKindName and bandKindFromName both search
// this one table, so the two directions always agree.
struct KindName {
    BandKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {BandKind::ReportTitle, "reportTitle"}, {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"}, {BandKind::MasterData, "masterData"},
    {BandKind::DetailData, "detailData"},   {BandKind::GroupHeader, "groupHeader"},
    {BandKind::GroupFooter, "groupFooter"}, {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"},
};

// A value outside the four enum cases falls back to "text".
const char* objectKindName(ObjectKind k) {
    switch (k) {
    case ObjectKind::Text: return "text";
    case ObjectKind::Line: return "line";
    case ObjectKind::Rect: return "rect";
    case ObjectKind::Picture: return "picture";
    }
    return "text";
}

// Reverses objectKindName by trying all four kinds; an unknown name returns false and leaves *out
// untouched.
bool objectKindFromName(const QString& n, ObjectKind* out) {
    for (ObjectKind k : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Rect, ObjectKind::Picture}) {
        if (n == QLatin1String(objectKindName(k))) {
            *out = k;
            return true;
        }
    }
    return false;
}

// Variables keep their type through the file: {"type": "...", "value": ...}.
QJsonObject variantToJson(const QVariant& v) {
    // Decimal is tested before the switch because its user type id matches no case and would land
    // in the text branch; the short string keeps the amount exact.
    QJsonObject o;
    if (v.metaType() == QMetaType::fromType<Decimal>()) {  // money: its exact text
        o[QStringLiteral("type")] = QStringLiteral("number");
        o[QStringLiteral("value")] = v.value<Decimal>().toShortString();
        return o;
    }
    switch (v.typeId()) {
    case QMetaType::UnknownType: o[QStringLiteral("type")] = QStringLiteral("null"); break;
    case QMetaType::Bool: o[QStringLiteral("type")] = QStringLiteral("bool"); o[QStringLiteral("value")] = v.toBool(); break;
    // Plain numbers are stored as text under "number" too, e.g. int 42 as "42", so reading them
    // goes through Decimal::parse like amounts.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        o[QStringLiteral("type")] = QStringLiteral("number");
        o[QStringLiteral("value")] = v.toString();
        break;
    // ISO text, which variantFromJson reads back with the same format.
    case QMetaType::QDate:
        o[QStringLiteral("type")] = QStringLiteral("date");
        o[QStringLiteral("value")] = v.toDate().toString(Qt::ISODate);
        break;
    case QMetaType::QDateTime:
        o[QStringLiteral("type")] = QStringLiteral("datetime");
        o[QStringLiteral("value")] = v.toDateTime().toString(Qt::ISODate);
        break;
    // Any other type, strings included, keeps its toString text.
    default:
        o[QStringLiteral("type")] = QStringLiteral("text");
        o[QStringLiteral("value")] = v.toString();
    }
    return o;
}

QVariant variantFromJson(const QJsonObject& o) {
    const QString t = o.value(QStringLiteral("type")).toString();
    const QJsonValue v = o.value(QStringLiteral("value"));
    // An unknown or missing type, "null" included, falls through to an invalid QVariant.
    if (t == QLatin1String("bool")) return v.toBool();
    if (t == QLatin1String("number")) {
        // Exact when it reads as a decimal in range (amounts); other numbers as written.
        Decimal d;
        return Decimal::parse(v.toString(), &d) == Decimal::Parse::Ok ? d.toVariant() : QVariant(v.toString().toDouble());
    }
    if (t == QLatin1String("date")) return QDate::fromString(v.toString(), Qt::ISODate);
    if (t == QLatin1String("datetime")) return QDateTime::fromString(v.toString(), Qt::ISODate);
    if (t == QLatin1String("text")) return v.toString();
    return {};
}

// Family and style flags are written only when set; the size always is.
QJsonObject fontToJson(const ReportFont& f) {
    QJsonObject o;
    if (!f.family.isEmpty()) o[QStringLiteral("family")] = f.family;
    o[QStringLiteral("size")] = f.pointSize;
    if (f.bold) o[QStringLiteral("bold")] = true;
    if (f.italic) o[QStringLiteral("italic")] = true;
    if (f.underline) o[QStringLiteral("underline")] = true;
    return o;
}

ReportFont fontFromJson(const QJsonObject& o) {
    ReportFont f;
    f.family = o.value(QStringLiteral("family")).toString();
    // A missing size reads as 10 points, and any size outside (0, 500] is reset to 10.
    f.pointSize = o.value(QStringLiteral("size")).toDouble(10);
    if (f.pointSize <= 0 || f.pointSize > 500) f.pointSize = 10;
    f.bold = o.value(QStringLiteral("bold")).toBool();
    f.italic = o.value(QStringLiteral("italic")).toBool();
    f.underline = o.value(QStringLiteral("underline")).toBool();
    return f;
}

// Text settings are written only for text objects and the picture, as base64, only for pictures;
// geometry, frame and colour are written for every kind.
QJsonObject objectToJson(const ReportObject& ob) {
    QJsonObject o;
    o[QStringLiteral("type")] = QLatin1String(objectKindName(ob.kind));
    if (!ob.name.isEmpty()) o[QStringLiteral("name")] = ob.name;
    o[QStringLiteral("x")] = ob.x;
    o[QStringLiteral("y")] = ob.y;
    o[QStringLiteral("width")] = ob.width;
    o[QStringLiteral("height")] = ob.height;
    if (ob.kind == ObjectKind::Text) {
        o[QStringLiteral("text")] = ob.text;
        if (!ob.format.isEmpty()) o[QStringLiteral("format")] = ob.format;
        if (ob.blankWhenZero) o[QStringLiteral("blankWhenZero")] = true;
        o[QStringLiteral("font")] = fontToJson(ob.font);
        o[QStringLiteral("hAlign")] = ob.hAlign;
        o[QStringLiteral("vAlign")] = ob.vAlign;
        o[QStringLiteral("wordWrap")] = ob.wordWrap;
        o[QStringLiteral("canGrow")] = ob.canGrow;
        o[QStringLiteral("padding")] = ob.padding;
    }
    if (ob.kind == ObjectKind::Picture) o[QStringLiteral("picture")] = QString::fromLatin1(ob.picture.toBase64());
    o[QStringLiteral("frame")] = ob.frame;
    o[QStringLiteral("frameWidth")] = ob.frameWidth;
    o[QStringLiteral("color")] = ob.color.name();
    // An invalid fill means no fill and is left out; objectFromJson sets fill only when the key
    // exists.
    if (ob.fill.isValid()) o[QStringLiteral("fill")] = ob.fill.name();
    return o;
}

// Reads every key whatever the kind, with defaults for missing ones: hAlign 0 and vAlign 1, both
// clamped to 0..2, word wrap on, padding 5, frame width 1. An unknown type fails at once; a
// negative width or height fails any kind except a line, after *ob is filled.
bool objectFromJson(const QJsonObject& o, ReportObject* ob) {
    if (!objectKindFromName(o.value(QStringLiteral("type")).toString(), &ob->kind)) return false;
    ob->name = o.value(QStringLiteral("name")).toString();
    ob->x = o.value(QStringLiteral("x")).toInt();
    ob->y = o.value(QStringLiteral("y")).toInt();
    ob->width = o.value(QStringLiteral("width")).toInt();
    ob->height = o.value(QStringLiteral("height")).toInt();
    ob->text = o.value(QStringLiteral("text")).toString();
    ob->format = o.value(QStringLiteral("format")).toString();
    ob->blankWhenZero = o.value(QStringLiteral("blankWhenZero")).toBool(false);
    ob->font = fontFromJson(o.value(QStringLiteral("font")).toObject());
    ob->hAlign = qBound(0, o.value(QStringLiteral("hAlign")).toInt(0), 2);
    ob->vAlign = qBound(0, o.value(QStringLiteral("vAlign")).toInt(1), 2);
    ob->wordWrap = o.value(QStringLiteral("wordWrap")).toBool(true);
    ob->canGrow = o.value(QStringLiteral("canGrow")).toBool(false);
    ob->padding = o.value(QStringLiteral("padding")).toInt(5);
    ob->picture = QByteArray::fromBase64(o.value(QStringLiteral("picture")).toString().toLatin1());
    // Masking with FrameAll drops any frame bits outside it.
    ob->frame = o.value(QStringLiteral("frame")).toInt() & FrameAll;
    ob->frameWidth = o.value(QStringLiteral("frameWidth")).toDouble(1);
    // A missing colour reads as black, and an unparsable one is also reset to black.
    ob->color = QColor(o.value(QStringLiteral("color")).toString(QStringLiteral("#000000")));
    if (!ob->color.isValid()) ob->color = Qt::black;
    if (o.contains(QStringLiteral("fill"))) ob->fill = QColor(o.value(QStringLiteral("fill")).toString());
    // Negative sizes would make the layout run backwards.
    return (ob->width >= 0 && ob->height >= 0) || ob->kind == ObjectKind::Line;
}

// Kind, height, the three format-1 flags and the objects are always written; names and data links
// only when not empty.
QJsonObject bandToJson(const ReportBand& b) {
    QJsonObject o;
    o[QStringLiteral("kind")] = bandKindName(b.kind);
    if (!b.name.isEmpty()) o[QStringLiteral("name")] = b.name;
    o[QStringLiteral("height")] = b.height;
    if (!b.dataSet.isEmpty()) o[QStringLiteral("dataSet")] = b.dataSet;
    if (!b.groupBy.isEmpty()) o[QStringLiteral("groupBy")] = b.groupBy;
    if (!b.masterKey.isEmpty()) o[QStringLiteral("masterKey")] = b.masterKey;
    if (!b.detailKey.isEmpty()) o[QStringLiteral("detailKey")] = b.detailKey;
    if (!b.master.isEmpty()) o[QStringLiteral("master")] = b.master;
    if (!b.dataBand.isEmpty()) o[QStringLiteral("dataBand")] = b.dataBand;
    o[QStringLiteral("startNewPage")] = b.startNewPage;
    o[QStringLiteral("printOnFirstPage")] = b.printOnFirstPage;
    o[QStringLiteral("repeatOnEveryPage")] = b.repeatOnEveryPage;
    // Format 2 keys are written only when they differ from format 1's behaviour.
    if (!b.printOnLastPage) o[QStringLiteral("printOnLastPage")] = false;
    if (b.reprintOnNewPage) o[QStringLiteral("reprintOnNewPage")] = true;
    if (!b.canGrow) o[QStringLiteral("canGrow")] = false;
    QJsonArray objs;
    for (const ReportObject& ob : b.objects) objs.append(objectToJson(ob));
    o[QStringLiteral("objects")] = objs;
    return o;
}

// The -1 default makes a missing height fail like a negative one. Missing flags keep the format-1
// behaviour: printed on first and last page, repeated on every page, able to grow, no new page, no
// reprint.
bool bandFromJson(const QJsonObject& o, ReportBand* b) {
    if (!bandKindFromName(o.value(QStringLiteral("kind")).toString(), &b->kind)) return false;
    b->name = o.value(QStringLiteral("name")).toString();
    b->height = o.value(QStringLiteral("height")).toInt(-1);
    if (b->height < 0) return false;
    b->dataSet = o.value(QStringLiteral("dataSet")).toString();
    b->groupBy = o.value(QStringLiteral("groupBy")).toString();
    b->masterKey = o.value(QStringLiteral("masterKey")).toString();
    b->detailKey = o.value(QStringLiteral("detailKey")).toString();
    b->master = o.value(QStringLiteral("master")).toString();
    b->dataBand = o.value(QStringLiteral("dataBand")).toString();
    b->printOnLastPage = o.value(QStringLiteral("printOnLastPage")).toBool(true);
    b->reprintOnNewPage = o.value(QStringLiteral("reprintOnNewPage")).toBool(false);
    b->canGrow = o.value(QStringLiteral("canGrow")).toBool(true);
    b->startNewPage = o.value(QStringLiteral("startNewPage")).toBool();
    b->printOnFirstPage = o.value(QStringLiteral("printOnFirstPage")).toBool(true);
    b->repeatOnEveryPage = o.value(QStringLiteral("repeatOnEveryPage")).toBool(true);
    // One bad or non-object entry fails the whole band; fromBytes then discards the band.
    for (const QJsonValue& v : o.value(QStringLiteral("objects")).toArray()) {
        ReportObject ob;
        if (!v.isObject() || !objectFromJson(v.toObject(), &ob)) return false;
        b->objects.push_back(std::move(ob));
    }
    return true;
}

// Missing keys give A4 portrait with zero margins. Only A4, A5 and Custom are accepted, and width
// and height count only for Custom, since paperWidth and paperHeight replace them for the named
// papers.
bool pageFromJson(const QJsonObject& o, ReportPage* p) {
    p->paper = o.value(QStringLiteral("paper")).toString(QStringLiteral("A4"));
    p->width = o.value(QStringLiteral("width")).toInt(2100);
    p->height = o.value(QStringLiteral("height")).toInt(2970);
    p->landscape = o.value(QStringLiteral("landscape")).toBool();
    p->marginLeft = o.value(QStringLiteral("marginLeft")).toInt(0);
    p->marginTop = o.value(QStringLiteral("marginTop")).toInt(0);
    p->marginRight = o.value(QStringLiteral("marginRight")).toInt(0);
    p->marginBottom = o.value(QStringLiteral("marginBottom")).toInt(0);
    if (p->paper != QLatin1String("A4") && p->paper != QLatin1String("A5") && p->paper != QLatin1String("Custom"))
        return false;
    // A page must leave room to print on (0.5 m is far beyond any office printer).
    if (p->paperWidth() < 100 || p->paperHeight() < 100 || p->paperWidth() > 5000 || p->paperHeight() > 5000) return false;
    // Margins must be non-negative and leave paper between them; e.g. on A4 portrait, 2100 wide,
    // left 1000 plus right 1100 fails because 2100 is not less than 2100.
    for (int m : {p->marginLeft, p->marginTop, p->marginRight, p->marginBottom})
        if (m < 0) return false;
    return p->marginLeft + p->marginRight < p->paperWidth() && p->marginTop + p->marginBottom < p->paperHeight();
}

}  // namespace

// A kind missing from kKinds gives an empty string.
QString bandKindName(BandKind k) {
    for (const KindName& kn : kKinds)
        if (kn.kind == k) return QLatin1String(kn.name);
    return {};
}

bool bandKindFromName(const QString& name, BandKind* out) {
    for (const KindName& kn : kKinds) {
        if (name == QLatin1String(kn.name)) {
            *out = kn.kind;
            return true;
        }
    }
    return false;
}

// Named papers ignore width and height, and landscape swaps the two; e.g. A5 landscape is 2100
// wide and 1480 high.
int ReportPage::paperWidth() const {
    int w = width, h = height;
    if (paper == QLatin1String("A4")) w = 2100, h = 2970;
    else if (paper == QLatin1String("A5")) w = 1480, h = 2100;
    return landscape ? h : w;
}

int ReportPage::paperHeight() const {
    int w = width, h = height;
    if (paper == QLatin1String("A4")) w = 2100, h = 2970;
    else if (paper == QLatin1String("A5")) w = 1480, h = 2100;
    return landscape ? w : h;
}

ReportTemplate ReportTemplate::emptyReport() {
    ReportTemplate t;
    return t;
}

// Returns 2 as soon as a band has a master or dataBand link, printOnLastPage or canGrow off, or
// reprintOnNewPage on, or an object sets blankWhenZero. bandToJson and objectToJson write exactly
// these keys only in those cases, so the version matches the keys present.
int ReportTemplate::formatVersionNeeded() const {
    for (const ReportBand& b : bands) {
        if (!b.master.isEmpty() || !b.dataBand.isEmpty() || !b.printOnLastPage || b.reprintOnNewPage || !b.canGrow) return 2;
        for (const ReportObject& o : b.objects)
            if (o.blankWhenZero) return 2;
    }
    return 1;
}

// Tagged with the template magic so objectsFromBytes can tell this data from other bytes.
QByteArray objectsToBytes(const std::vector<ReportObject>& objects) {
    QJsonArray objs;
    for (const ReportObject& ob : objects) objs.append(objectToJson(ob));
    QJsonObject root;
    root[QStringLiteral("magic")] = QLatin1String(ReportTemplate::kMagic);
    root[QStringLiteral("objects")] = objs;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// All or nothing: *out is replaced only when every entry parses, so on failure the caller's vector
// is unchanged.
bool objectsFromBytes(const QByteArray& bytes, std::vector<ReportObject>* out) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject() || doc.object().value(QStringLiteral("magic")).toString() != QLatin1String(ReportTemplate::kMagic)) return false;
    std::vector<ReportObject> objs;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("objects")).toArray()) {
        ReportObject ob;
        if (!v.isObject() || !objectFromJson(v.toObject(), &ob)) return false;
        objs.push_back(std::move(ob));
    }
    *out = std::move(objs);
    return true;
}

QByteArray ReportTemplate::toBytes() const {
    QJsonObject root;
    root[QStringLiteral("magic")] = QLatin1String(kMagic);
    root[QStringLiteral("formatVersion")] = formatVersionNeeded();
    root[QStringLiteral("title")] = title;
    root[QStringLiteral("fontFamily")] = fontFamily;
    QJsonObject p;
    // The page is written raw, paper name with its own width and height, so Custom sizes survive
    // the round trip.
    p[QStringLiteral("paper")] = page.paper;
    p[QStringLiteral("width")] = page.width;
    p[QStringLiteral("height")] = page.height;
    p[QStringLiteral("landscape")] = page.landscape;
    p[QStringLiteral("marginLeft")] = page.marginLeft;
    p[QStringLiteral("marginTop")] = page.marginTop;
    p[QStringLiteral("marginRight")] = page.marginRight;
    p[QStringLiteral("marginBottom")] = page.marginBottom;
    root[QStringLiteral("page")] = p;
    QJsonArray vars;
    for (const ReportVariable& v : variables) {
        QJsonObject o;
        o[QStringLiteral("category")] = v.category;
        o[QStringLiteral("name")] = v.name;
        o[QStringLiteral("sample")] = variantToJson(v.sample);
        vars.append(o);
    }
    root[QStringLiteral("variables")] = vars;
    QJsonArray bs;
    for (const ReportBand& b : bands) bs.append(bandToJson(b));
    root[QStringLiteral("bands")] = bs;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Builds the message with the file named by what; fromBytes does not use it and reports short
// English details instead.
QString foreignTemplateMessage(const QString& what) {
    return QStringLiteral("对不起,报表文件〔%1〕不是本系统的报表模板或已损坏,请重新下载!").arg(what);
}

// Checks in order: JSON object, magic, version in 1..kFormatVersion, page, then each band. At the
// first failure it sets *error, when given, and returns false with *out untouched; variables are
// never rejected, and a malformed one gets empty strings and an invalid sample.
bool ReportTemplate::fromBytes(const QByteArray& bytes, ReportTemplate* out, QString* error) {
    auto fail = [&](const QString& detail) {
        if (error) *error = detail;
        return false;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) return fail(QStringLiteral("not a JSON document"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("magic")).toString() != QLatin1String(kMagic)) return fail(QStringLiteral("no template magic"));
    // A missing version reads as -1 and so fails the range check.
    const int fv = root.value(QStringLiteral("formatVersion")).toInt(-1);
    if (fv < 1 || fv > kFormatVersion) return fail(QStringLiteral("unsupported format version %1").arg(fv));
    ReportTemplate t;
    t.title = root.value(QStringLiteral("title")).toString();
    // A missing fontFamily keeps ReportTemplate's default rather than an empty string.
    t.fontFamily = root.value(QStringLiteral("fontFamily")).toString(t.fontFamily);
    if (!pageFromJson(root.value(QStringLiteral("page")).toObject(), &t.page)) return fail(QStringLiteral("bad page"));
    for (const QJsonValue& v : root.value(QStringLiteral("variables")).toArray()) {
        const QJsonObject o = v.toObject();
        t.variables.push_back({o.value(QStringLiteral("category")).toString(), o.value(QStringLiteral("name")).toString(),
                               variantFromJson(o.value(QStringLiteral("sample")).toObject())});
    }
    for (const QJsonValue& v : root.value(QStringLiteral("bands")).toArray()) {
        ReportBand b;
        if (!v.isObject() || !bandFromJson(v.toObject(), &b)) return fail(QStringLiteral("bad band"));
        t.bands.push_back(std::move(b));
    }
    *out = std::move(t);
    // Clears any earlier message, so success leaves *error empty.
    if (error) error->clear();
    return true;
}

}  // namespace lnjxc::reports
