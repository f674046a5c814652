/*
 * Paints the navigation desktop's icons in code rather than loading image files. A key picks a
 * glyph and a base colour through lookFor. tile paints a rounded tile with a vertical gradient, a
 * translucent gloss band and the white glyph. drawGlyph lays each glyph out on a 48-unit grid
 * scaled to the tile, sharing the sheet, coin, arrow and gear shapes. desktopIcon renders the same
 * key at device pixel ratios 1 and 2 so the icon stays sharp on high-density screens.
 */
#include "shell/DesktopIcons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lnjxc {

namespace {

// The pictograms drawGlyph can paint. Several keys share one glyph and differ only in colour.
enum class Glyph { Cart, Bag, Boxes, Ledger, Gear, Power, Box, People, House, Person, DocAdd, DocBack, Coin, CoinIn,
                   CoinOut, Swap, Check, Tag, Key, Lock, DiskSave, DiskLoad, Chart };

// The pair lookFor returns for a key: the white pictogram, and the base colour from which tile
// derives its gradient and border shades.
struct Look {
    Glyph glyph;
    QColor color;
};

Look lookFor(const QString& key) {
    // Built once on the first call. Keys are matched exactly, including case.
    static const QHash<QString, Look> map{
        {QStringLiteral("CG"), {Glyph::Cart, QColor(0x2E, 0x7D, 0xD2)}},
        {QStringLiteral("XS"), {Glyph::Bag, QColor(0xE0, 0x6C, 0x1F)}},
        {QStringLiteral("KC"), {Glyph::Boxes, QColor(0x3A, 0x9A, 0x48)}},
        {QStringLiteral("ZW"), {Glyph::Ledger, QColor(0x8E, 0x44, 0xAD)}},
        {QStringLiteral("XT"), {Glyph::Gear, QColor(0x54, 0x6E, 0x7A)}},
        {QStringLiteral("Exit"), {Glyph::Power, QColor(0xC6, 0x28, 0x28)}},
        {QStringLiteral("act_Product"), {Glyph::Box, QColor(0xF0, 0x9A, 0x1A)}},
        {QStringLiteral("act_Unit"), {Glyph::People, QColor(0x00, 0x89, 0x7B)}},
        {QStringLiteral("act_Dic"), {Glyph::House, QColor(0x6D, 0x4C, 0x41)}},
        {QStringLiteral("act_Emp"), {Glyph::Person, QColor(0x39, 0x49, 0xAB)}},
        {QStringLiteral("act_CGGL"), {Glyph::DocAdd, QColor(0x1E, 0x88, 0xE5)}},
        {QStringLiteral("act_JHTH"), {Glyph::DocBack, QColor(0x15, 0x65, 0xC0)}},
        {QStringLiteral("act_CurKC"), {Glyph::Chart, QColor(0x43, 0xA0, 0x47)}},
        {QStringLiteral("act_CGFK"), {Glyph::CoinOut, QColor(0xD8, 0x43, 0x15)}},
        {QStringLiteral("act_LSGL"), {Glyph::DocAdd, QColor(0xEF, 0x6C, 0x00)}},
        {QStringLiteral("act_LSTH"), {Glyph::DocBack, QColor(0xE6, 0x51, 0x00)}},
        {QStringLiteral("act_XSSK"), {Glyph::CoinIn, QColor(0xF9, 0xA8, 0x25)}},
        {QStringLiteral("act_XSGL"), {Glyph::DocAdd, QColor(0xC0, 0x6A, 0x10)}},
        {QStringLiteral("act_XSTH"), {Glyph::DocBack, QColor(0xA8, 0x5A, 0x0C)}},
        {QStringLiteral("act_RKGL"), {Glyph::DocAdd, QColor(0x2E, 0x9D, 0x5A)}},
        {QStringLiteral("act_CKGL"), {Glyph::DocBack, QColor(0x1B, 0x7A, 0x43)}},
        {QStringLiteral("act_DBGL"), {Glyph::Swap, QColor(0x00, 0x83, 0x8F)}},
        {QStringLiteral("act_PDGL"), {Glyph::Check, QColor(0x55, 0x8B, 0x2F)}},
        {QStringLiteral("act_KCTJ"), {Glyph::Tag, QColor(0xAD, 0x14, 0x57)}},
        {QStringLiteral("act_QTSR"), {Glyph::CoinIn, QColor(0x7B, 0x1F, 0xA2)}},
        {QStringLiteral("act_QTZC"), {Glyph::CoinOut, QColor(0x5E, 0x35, 0xB1)}},
        {QStringLiteral("act_User"), {Glyph::Person, QColor(0x45, 0x5A, 0x64)}},
        {QStringLiteral("act_Back"), {Glyph::DiskSave, QColor(0x19, 0x76, 0xD2)}},
        {QStringLiteral("act_ChangePWD"), {Glyph::Key, QColor(0xF5, 0x7F, 0x17)}},
        {QStringLiteral("act_Restore"), {Glyph::DiskLoad, QColor(0x2E, 0x7D, 0x32)}},
        {QStringLiteral("act_SysSet"), {Glyph::Gear, QColor(0x60, 0x7D, 0x8B)}},
    };
    // Any key not in the table, an empty one included, gets the Lock glyph on a neutral fallback
    // colour instead of failing.
    return map.value(key, {Glyph::Lock, QColor(0x78, 0x90, 0x9C)});
}

// A document: a sheet with a folded corner and text lines.
void sheet(QPainter& p, QRectF r) {
    QPainterPath path;
    // The fold cuts 30% of the width off the top-right corner, so a 24-unit sheet folds 7.2 units
    // down and across. Three light lines follow at 42%, 60% and 78% of the height, inset 18% on
    // each side. The outline uses the caller's brush and pen, and the caller's pen is restored
    // afterwards.
    const qreal f = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    QPen old = p.pen();
    QPen line(QColor(255, 255, 255, 170), r.width() * 0.07, Qt::SolidLine, Qt::RoundCap);
    p.setPen(line);
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + r.height() * (0.42 + 0.18 * i);
        p.drawLine(QPointF(r.left() + r.width() * 0.18, y), QPointF(r.right() - r.width() * 0.18, y));
    }
    p.setPen(old);
}

void coin(QPainter& p, QPointF c, qreal rad) {
    // Filled with the current brush. The yen sign is sized at 1.4 times the radius, so radius 11
    // on a 48-pixel tile gives int(15.4) = 15 pixels. The pen is restored, but the painter keeps
    // the bold font.
    p.drawEllipse(c, rad, rad);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(rad * 1.4));
    p.setFont(f);
    const QPen old = p.pen();
    p.setPen(QPen(QColor(0, 0, 0, 110)));
    p.drawText(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), Qt::AlignCenter, QStringLiteral("¥"));
    p.setPen(old);
}

void arrow(QPainter& p, QPointF from, QPointF to, qreal w) {
    // save and restore wrap the white stroke so the caller's pen survives. The head is built on
    // the reversed line from to back to from: two copies shortened to 2.2 times the width and
    // turned 35 degrees each way, so width 3 gives 6.6-unit barbs.
    p.save();
    p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF l(to, from);
    QLineF a = l, b = l;
    a.setLength(w * 2.2);
    b.setLength(w * 2.2);
    a.setAngle(l.angle() + 35);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
    p.restore();
}

void gear(QPainter& p, QPointF c, qreal r) {
    // Eight rounded teeth at 45-degree steps reach from 0.55r to 1.05r out from the centre. They
    // overlap the 0.78r ring, so the union is one outline, and the 0.32r hole is subtracted last
    // so it cuts through everything.
    QPainterPath path;
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45.0);
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-r * 0.22, -r * 1.05, r * 0.44, r * 0.5), 2, 2);
        path = path.united(t.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(c, r * 0.78, r * 0.78);
    path = path.united(ring);
    QPainterPath hole;
    hole.addEllipse(c, r * 0.32, r * 0.32);
    p.drawPath(path.subtracted(hole));
}

void drawGlyph(QPainter& p, Glyph g, qreal s) {
    // Every case starts from no pen and a white brush. Cases that switch to a stroke or a dark
    // translucent brush do so only for their own shapes, since tile calls this last.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Coordinates below are grid units. At size 48 one unit is one logical pixel; at size 32 it is
    // two thirds of one.
    const qreal u = s / 48.0;  // drawn on a 48-unit grid
    auto R = [u](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * u, y * u, w * u, h * u); };
    auto P = [u](qreal x, qreal y) { return QPointF(x * u, y * u); };
    QPen stroke(Qt::white, 3.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (g) {
    case Glyph::Cart: {
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        QPainterPath b;
        b.moveTo(P(9, 12));
        b.lineTo(P(14, 12));
        b.lineTo(P(18, 30));
        b.lineTo(P(36, 30));
        b.lineTo(P(39, 17));
        b.lineTo(P(15.5, 17));
        p.drawPath(b);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(P(20, 36), 3 * u, 3 * u);
        p.drawEllipse(P(34, 36), 3 * u, 3 * u);
        break;
    }
    case Glyph::Bag:
        p.drawRoundedRect(R(11, 17, 26, 22), 3 * u, 3 * u);
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, so 0 to 180*16 is the upper half circle,
        // which forms the handle.
        p.drawArc(R(17, 9, 14, 16), 0, 180 * 16);
        break;
    case Glyph::Boxes:
    case Glyph::Box: {
        const QColor seam(0, 0, 0, 60);
        // Each box is a white rounded block with a short dark seam down the middle of its top 35%.
        auto box = [&](QRectF r) {
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(r, 1.5 * u, 1.5 * u);
            p.setPen(QPen(seam, 2 * u));
            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.35));
        };
        if (g == Glyph::Box) {
            box(R(11, 13, 26, 24));
        } else {
            box(R(9, 25, 14, 13));
            box(R(25, 25, 14, 13));
            box(R(17, 10, 14, 13));
        }
        break;
    }
    case Glyph::Ledger:
        p.drawRoundedRect(R(12, 9, 24, 30), 2 * u, 2 * u);
        p.setPen(QPen(QColor(0, 0, 0, 70), 2 * u));
        for (int i = 0; i < 4; ++i) p.drawLine(P(17, 16 + 6 * i), P(31, 16 + 6 * i));
        p.setPen(QPen(QColor(0, 0, 0, 90), 2.5 * u));
        p.drawLine(P(15, 9), P(15, 39));
        break;
    case Glyph::Gear:
        gear(p, P(24, 24), 13 * u);
        break;
    case Glyph::Power:
        p.setPen(QPen(Qt::white, 4 * u, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 120 degrees and spans 300, leaving a 60-degree gap at the top where
        // the vertical stroke goes.
        p.drawArc(R(12, 12, 24, 24), 120 * 16, 300 * 16);
        p.drawLine(P(24, 9), P(24, 23));
        break;
    case Glyph::People:
        p.drawEllipse(P(17, 17), 5 * u, 5 * u);
        p.drawEllipse(P(31, 17), 5 * u, 5 * u);
        p.drawChord(R(8, 25, 18, 18), 0, 180 * 16);
        p.drawChord(R(22, 25, 18, 18), 0, 180 * 16);
        break;
    case Glyph::Person:
        p.drawEllipse(P(24, 16), 7 * u, 7 * u);
        p.drawChord(R(11, 25, 26, 24), 0, 180 * 16);
        break;
    case Glyph::House: {
        QPainterPath roof;
        roof.moveTo(P(7, 22));
        roof.lineTo(P(24, 9));
        roof.lineTo(P(41, 22));
        roof.closeSubpath();
        p.drawPath(roof);
        p.drawRect(R(11, 22, 26, 16));
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRect(R(19, 27, 10, 11));
        break;
    }
    case Glyph::DocAdd:
    case Glyph::DocBack:
        // Both document glyphs share the sheet and a white badge at the lower right; only the mark
        // inside the badge differs.
        sheet(p, R(10, 8, 24, 32));
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0, 0, 0, 40), 1 * u));
        p.drawEllipse(P(33, 33), 8 * u, 8 * u);
        if (g == Glyph::DocAdd) {
            p.setPen(QPen(QColor(0, 0, 0, 130), 2.6 * u, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(P(33, 28.5), P(33, 37.5));
            p.drawLine(P(28.5, 33), P(37.5, 33));
        } else {
            p.setPen(QPen(QColor(0, 0, 0, 130), 2.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            // A 240-degree arc starting at the bottom, plus a short tail, forms the return mark.
            p.drawArc(R(29, 29, 8, 8), -90 * 16, 240 * 16);
            p.drawLine(P(29.5, 31.5), P(29.2, 35));
        }
        break;
    case Glyph::Coin:
        coin(p, P(24, 24), 13 * u);
        break;
    case Glyph::CoinIn:
        coin(p, P(20, 26), 11 * u);
        // CoinIn and CoinOut differ only in the arrow's direction: down for in, up for out.
        arrow(p, P(38, 8), P(38, 26), 3 * u);
        break;
    case Glyph::CoinOut:
        coin(p, P(20, 26), 11 * u);
        arrow(p, P(38, 26), P(38, 8), 3 * u);
        break;
    case Glyph::Swap:
        arrow(p, P(10, 17), P(38, 17), 3.4 * u);
        arrow(p, P(38, 31), P(10, 31), 3.4 * u);
        break;
    case Glyph::Check:
        p.drawRoundedRect(R(12, 10, 24, 30), 2.5 * u, 2.5 * u);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(R(19, 7, 10, 6), 1.5 * u, 1.5 * u);
        p.setPen(QPen(QColor(0, 0, 0, 140), 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({P(17, 26), P(22, 31), P(31, 20)}));
        break;
    case Glyph::Tag: {
        QPainterPath t;
        t.moveTo(P(9, 24));
        t.lineTo(P(22, 11));
        t.lineTo(P(38, 11));
        t.lineTo(P(38, 27));
        t.lineTo(P(25, 40));
        t.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(P(32, 17), 2.6 * u, 2.6 * u);
        p.drawPath(t.subtracted(hole));
        break;
    }
    case Glyph::Key:
        p.drawEllipse(P(16, 24), 8 * u, 8 * u);
        p.drawRect(R(22, 22, 18, 4.5));
        p.drawRect(R(33, 26, 3.5, 6));
        p.drawRect(R(27.5, 26, 3.5, 4.5));
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(P(14, 24), 2.6 * u, 2.6 * u);
        break;
    case Glyph::Lock:
        p.drawRoundedRect(R(13, 22, 22, 17), 2 * u, 2 * u);
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        p.drawArc(R(17, 11, 14, 20), 0, 180 * 16);
        break;
    case Glyph::DiskSave:
    case Glyph::DiskLoad:
        // Top ellipse, body rectangle and bottom ellipse form a cylinder, and the two dark lower
        // arcs split it into layers.
        p.drawEllipse(R(11, 8, 26, 9));
        p.drawRect(R(11, 12.5, 26, 17));
        p.drawEllipse(R(11, 25, 26, 9));
        p.setPen(QPen(QColor(0, 0, 0, 60), 1.6 * u));
        p.setBrush(Qt::NoBrush);
        p.drawArc(R(11, 16, 26, 9), 180 * 16, 180 * 16);
        p.drawArc(R(11, 21, 26, 9), 180 * 16, 180 * 16);
        p.setPen(QPen(QColor(0, 0, 0, 40), 1 * u));
        p.setBrush(Qt::white);
        p.drawEllipse(P(35, 36), 8 * u, 8 * u);
        p.setPen(QPen(QColor(0, 0, 0, 140), 2.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The badge arrow points down for save and up for load.
        if (g == Glyph::DiskSave) {
            p.drawLine(P(35, 31.5), P(35, 40));
            p.drawPolyline(QPolygonF({P(31.5, 36.5), P(35, 40), P(38.5, 36.5)}));
        } else {
            p.drawLine(P(35, 32), P(35, 40.5));
            p.drawPolyline(QPolygonF({P(31.5, 35.5), P(35, 32), P(38.5, 35.5)}));
        }
        break;
    case Glyph::Chart:
        p.drawRect(R(11, 26, 7, 12));
        p.drawRect(R(21, 18, 7, 20));
        p.drawRect(R(31, 11, 7, 27));
        // A thin base bar under the three rising bars.
        p.drawRect(R(9, 38, 31, 2.5));
        break;
    }
}

QPixmap tile(const QString& key, int size, qreal dpr) {
    const Look look = lookFor(key);
    // The pixmap holds size×dpr device pixels, while setDevicePixelRatio lets all painting use
    // logical units. So 48 at dpr 2 gives a 96-pixel image drawn with the same coordinates.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the one-pixel border is not clipped at the edges.
    const QRectF r(1, 1, size - 2, size - 2);
    QLinearGradient grad(r.topLeft(), r.bottomLeft());
    // The base colour is lightened at the top (lighter(125)) and darkened at the bottom
    // (darker(110)). The border uses the still darker darker(130).
    grad.setColorAt(0, look.color.lighter(125));
    grad.setColorAt(1, look.color.darker(110));
    p.setPen(QPen(look.color.darker(130), 1));
    p.setBrush(grad);
    // The corner radius scales with the tile: size 48 gives 9.6.
    p.drawRoundedRect(r, size * 0.2, size * 0.2);
    // A soft gloss over the upper half.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 2, r.width() - 4, r.height() * 0.45), size * 0.16, size * 0.16);
    // Drawn last so the glyph lies over the gloss band.
    drawGlyph(p, look.glyph, size);
    return pm;
}

}  // namespace

QIcon desktopIcon(const QString& key, int size) {
    QIcon icon;
    // Two renderings, 1x and 2x, let QIcon pick the one that matches the screen's pixel ratio.
    icon.addPixmap(tile(key, size, 1.0));
    icon.addPixmap(tile(key, size, 2.0));
    return icon;
}

}  // namespace lnjxc
