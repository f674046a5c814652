/*
 * Supplies the text measuring that report layout rests on. It keeps a 1×1 image whose resolution
 * makes every metric come out in 0.1 mm units, and builds unhinted fonts with a fixed fallback
 * chain. A cache makes each distinct ReportFont's QFont and metrics once, and breakLines splits
 * text with them. itemOf copies an object's place and style into a PreparedItem, which the layout
 * then fills with lines or an image.
 */
#include "reports/ReportFonts.h"

#include <QTextLayout>
#include <cmath>

namespace lnjxc::reports::detail {

const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 10000 dots per metre is 254 per inch, so one dot is 0.1 mm.
        i.setDotsPerMeterX(10000);
        i.setDotsPerMeterY(10000);
        return i;
    }();
    return img;
}

QFont makeFont(const ReportFont& f, const QString& family) {
    QStringList families;
    // The object's own family comes first, then the report's; empty names are left out of the
    // list.
    if (!f.family.isEmpty()) families << f.family;
    if (!family.isEmpty()) families << family;
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Droid Sans Fallback") << QStringLiteral("SimSun")
             << QStringLiteral("Noto Sans CJK SC");
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Unhinted metrics are the same at every resolution, so the lines broken
    // here fit on screen, paper and PDF alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const FontCache::Entry& FontCache::get(const ReportFont& f, const QString& family) {
    // Linear search on equal specs. On a hit `family` is ignored, so the first family passed for a
    // spec is the one kept.
    for (const auto& e : entries_)
        if (e->spec == f) return *e;
    // Entries are held by unique_ptr, so returned references stay valid as the vector grows.
    auto e = std::make_unique<Entry>();
    e->spec = f;
    e->font = makeFont(f, family);
    e->metrics = std::make_unique<QFontMetricsF>(e->font, &measureDevice());
    entries_.push_back(std::move(e));
    return *entries_.back();
}

QStringList breakLines(const QString& text, const FontCache::Entry& fe, int width, bool wrap, int* lineHeight) {
    const QFont& font = fe.font;
    const QFontMetricsF& fm = *fe.metrics;
    *lineHeight = int(std::ceil(fm.height()));
    QStringList lines;
    const QStringList paras = text.split(u'\n');
    for (const QString& raw : paras) {
        QString para = raw;
        if (para.endsWith(u'\r')) para.chop(1);
        // Lines stay whole when wrapping is off, the width is not positive, the paragraph is empty
        // or it fits, even if wider than the box.
        if (!wrap || width <= 0 || para.isEmpty() || fm.horizontalAdvance(para) <= width) {
            lines << para;
            continue;
        }
        QTextLayout tl(para, font, &measureDevice());
        QTextOption opt;
        // Breaks at word boundaries, else anywhere, so CJK text without spaces and overlong words
        // still wrap.
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        while (true) {
            QTextLine l = tl.createLine();
            if (!l.isValid()) break;
            l.setLineWidth(width);
            // Trimmed, so spaces left at a break do not shift aligned text.
            lines << para.mid(l.textStart(), l.textLength()).trimmed();
        }
        tl.endLayout();
    }
    return lines;
}

PreparedItem itemOf(const ReportObject& o) {
    PreparedItem it;
    it.kind = o.kind;
    it.rect = QRect(o.x, o.y, o.width, o.height);
    it.frame = o.frame;
    it.frameWidth = o.frameWidth;
    it.color = o.color;
    it.fill = o.fill;
    // Only text objects carry font, alignment and padding.
    if (o.kind == ObjectKind::Text) {
        it.font = o.font;
        it.hAlign = o.hAlign;
        it.vAlign = o.vAlign;
        it.padding = o.padding;
    }
    return it;
}

}  // namespace lnjxc::reports::detail
