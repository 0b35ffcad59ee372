/*
 * Draws backgrounds, pictures and icons with QPainter commands. The functions that receive a
 * painter draw into the caller's device, while the others paint a pixmap of their own and return
 * it as a brush, a pixmap or an icon. The small helpers set the pen and brush they need and leave
 * them changed, so the code after a helper call sets its own again. Icons are laid out on a grid
 * of 24 units, the start menu's picture on one of 100 units scaled to the side requested.
 */
#include "ui/Disegni.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace disegni {

namespace {

// QColor needs no running application, so these can be built at program start; a QPixmap could
// not.
const QColor kRosso(196, 38, 30);
const QColor kBlu(28, 78, 160);
const QColor kBluScuro(16, 40, 92);
const QColor kGrigio(96, 104, 116);

// Round caps carry a line half the pen width past each end: a pipe 6 wide reaches 3 further.
QPen Penna(const QColor& colore, double spessore) {
    return QPen(colore, spessore, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A radiator of n sections standing on the base line, with its feet.
void Radiatore(QPainter& p, const QRectF& r, int sezioni, const QColor& colore) {
    // The sections share the width equally: 120 over 12 gives steps of 10, each with a body of 8
    // and a margin of 1 on either side. sezioni must be above zero and the step wider than 2.
    const double passo = r.width() / sezioni;
    p.setPen(Penna(colore.darker(140), 1.2));
    for (int i = 0; i < sezioni; ++i) {
        // Each section has its own gradient, light on the left and dark on the right, which makes
        // it look rounded.
        QLinearGradient g(r.left() + i * passo, 0, r.left() + (i + 1) * passo, 0);
        g.setColorAt(0, colore.lighter(135));
        g.setColorAt(0.5, colore);
        g.setColorAt(1, colore.darker(125));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(r.left() + i * passo + 1, r.top(), passo - 2, r.height()), 3, 3);
    }
}

// A wavy line of rising heat from (x, y) upwards.
void Calore(QPainter& p, double x, double y, double altezza, const QColor& colore) {
    // Four curves, each ending back on x, with control points 7 to the right and 7 to the left in
    // turn. With altezza 32 the first goes from y to y - 8 with its control point at (x + 7, y -
    // 4). Up is towards smaller y.
    QPainterPath onda(QPointF(x, y));
    const int tratti = 4;
    const double h = altezza / tratti;
    for (int i = 0; i < tratti; ++i) {
        const double s = (i % 2 == 0) ? 7 : -7;
        onda.quadTo(QPointF(x + s, y - h * (i + 0.5)), QPointF(x, y - h * (i + 1)));
    }
    p.setPen(Penna(colore, 2.5));
    // drawPath also fills, so a brush left by the caller would colour the inside of the wave.
    p.setBrush(Qt::NoBrush);
    p.drawPath(onda);
}

} // namespace

// The tile must join itself at its edges: the horizontal pipes run the full width from 0 to 64,
// and the branches start on the return pipe at 30 and end at the lower edge.
QBrush SfondoPiastrellato() {
    QPixmap piastrella(64, 64);
    piastrella.fill(QColor(226, 233, 243));
    QPainter p(&piastrella);
    p.setRenderHint(QPainter::Antialiasing);
    // A faint pair of pipes, supply and return, crossing each tile.
    p.setPen(Penna(QColor(206, 188, 196), 3));
    p.drawLine(QPointF(0, 22), QPointF(64, 22));
    p.setPen(Penna(QColor(188, 200, 222), 3));
    p.drawLine(QPointF(0, 30), QPointF(64, 30));
    p.setPen(Penna(QColor(210, 218, 232), 1));
    p.drawLine(QPointF(16, 30), QPointF(16, 64));
    p.drawLine(QPointF(48, 30), QPointF(48, 64));
    return QBrush(piastrella);
}

// The caller's pen, brush and render hints are put back at the end.
void DisegnaTestata(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The stops at 0.45 and 0.55 squeeze the change from warm to cold into a narrow band around
    // the middle.
    QLinearGradient cielo(r.topLeft(), r.topRight());
    cielo.setColorAt(0, QColor(150, 28, 24));
    cielo.setColorAt(0.45, QColor(214, 108, 54));
    cielo.setColorAt(0.55, QColor(112, 140, 196));
    cielo.setColorAt(1, kBluScuro);
    p.fillRect(r, cielo);

    // Supply (red) and return (blue) pipes along the bottom, with the radiator between them.
    const double base = r.bottom() - 14;
    p.setPen(Penna(QColor(250, 214, 200), 6));
    // The two pipes lie 8 apart and are 6 wide, which leaves a gap of 2 between them.
    p.drawLine(QPointF(r.left(), base - 8), QPointF(r.right(), base - 8));
    p.setPen(Penna(QColor(200, 218, 250), 6));
    p.drawLine(QPointF(r.left(), base), QPointF(r.right(), base));
    const double larghezza = r.width() * 0.36;
    const double cima = r.top() + 46;
    // The radiator takes 36% of the width, centred, from 46 below the top to 18 above the return
    // pipe. QRect::bottom() is top + height - 1, so a rectangle 200 high gives 199 - 14 - 18 - 46
    // = 121 for its height; one of 79 or less would leave none.
    const QRectF radiatore(r.center().x() - larghezza / 2, cima, larghezza, base - 18 - cima);
    p.setPen(Penna(QColor(250, 214, 200), 4));
    // The supply pipe rises on the left and enters near the top; the return leaves near the bottom
    // on the right and drops to the lower pipe.
    p.drawLine(QPointF(radiatore.left() - 10, base - 8),
               QPointF(radiatore.left() - 10, radiatore.top() + 10));
    p.drawLine(QPointF(radiatore.left() - 10, radiatore.top() + 10),
               QPointF(radiatore.left(), radiatore.top() + 10));
    p.setPen(Penna(QColor(200, 218, 250), 4));
    p.drawLine(QPointF(radiatore.right() + 10, base),
               QPointF(radiatore.right() + 10, radiatore.bottom() - 8));
    p.drawLine(QPointF(radiatore.right() + 10, radiatore.bottom() - 8),
               QPointF(radiatore.right(), radiatore.bottom() - 8));
    // Painted after the connecting pipes, so that it covers their round ends.
    Radiatore(p, radiatore, 12, QColor(240, 240, 244));
    // The waves stand at 10, 30, 50, 70 and 90% of the radiator's width. They start 6 above it and
    // are 32 high, so they end 8 below the upper edge of r.
    for (int i = 0; i < 5; ++i)
        Calore(p, radiatore.left() + radiatore.width() * (0.1 + 0.2 * i), radiatore.top() - 6, 32,
               QColor(255, 236, 214, 200));
    p.restore();
}

// Coordinates are hundredths of the side: with lato 200, u is 2 and the boiler measures 72 by 116.
// The thin outlines and the sway of the heat waves are in pixels and do not scale.
QPixmap FiguraBenvenuto(int lato) {
    QPixmap figura(lato, lato);
    // A new pixmap has undefined content, so it is cleared before painting.
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = lato / 100.0;
    // The boiler.
    QLinearGradient corpo(10 * u, 0, 44 * u, 0);
    corpo.setColorAt(0, QColor(250, 250, 252));
    corpo.setColorAt(1, QColor(200, 206, 216));
    p.setPen(Penna(kGrigio, 1.5));
    p.setBrush(corpo);
    p.drawRoundedRect(QRectF(8 * u, 14 * u, 36 * u, 58 * u), 4 * u, 4 * u);
    p.setBrush(QColor(250, 170, 40));
    p.setPen(Qt::NoPen);
    // Two curves, up to the tip and back to the starting point, close the flame; with no pen just
    // the fill shows.
    QPainterPath fiamma(QPointF(26 * u, 60 * u));
    fiamma.cubicTo(QPointF(16 * u, 52 * u), QPointF(24 * u, 44 * u), QPointF(26 * u, 36 * u));
    fiamma.cubicTo(QPointF(30 * u, 44 * u), QPointF(36 * u, 52 * u), QPointF(26 * u, 60 * u));
    p.drawPath(fiamma);
    // Supply and return to the manifold.
    p.setPen(Penna(kRosso, 3 * u));
    p.drawLine(QPointF(44 * u, 30 * u), QPointF(70 * u, 30 * u));
    p.setPen(Penna(kBlu, 3 * u));
    p.drawLine(QPointF(44 * u, 56 * u), QPointF(70 * u, 56 * u));
    // The manifold with its outlets.
    p.setPen(Penna(kGrigio, 1.5));
    p.setBrush(QColor(214, 170, 90));
    // Each body is centred on its pipe: 24 to 36 around the supply at 30, and 50 to 62 around the
    // return at 56.
    p.drawRoundedRect(QRectF(70 * u, 24 * u, 8 * u, 12 * u), 2 * u, 2 * u);
    p.drawRoundedRect(QRectF(70 * u, 50 * u, 8 * u, 12 * u), 2 * u, 2 * u);
    // The supply outlets lie at 26, 30 and 34 and the return ones 26 lower, at 52, 56 and 60,
    // within the two bodies.
    for (int i = 0; i < 3; ++i) {
        const double y = (26 + 4 * i) * u;
        p.setPen(Penna(kRosso, 1.5 * u));
        p.drawLine(QPointF(78 * u, y), QPointF(94 * u, y));
        p.setPen(Penna(kBlu, 1.5 * u));
        p.drawLine(QPointF(78 * u, y + 26 * u), QPointF(94 * u, y + 26 * u));
    }
    Calore(p, 20 * u, 12 * u, 10 * u, QColor(214, 108, 54));
    Calore(p, 32 * u, 12 * u, 10 * u, QColor(214, 108, 54));
    return figura;
}

// The lower strip takes what the halving leaves, so an odd height is fully covered: 25 gives 12
// and 13. The painter is not saved, and the pen of the edge line stays set for the caller.
void DisegnaStrisce(QPainter& p, const QRect& r) {
    const int meta = r.height() / 2;
    QLinearGradient alto(r.topLeft(), QPoint(r.left(), r.top() + meta));
    alto.setColorAt(0, QColor(250, 251, 253));
    alto.setColorAt(1, QColor(226, 232, 242));
    p.fillRect(QRect(r.left(), r.top(), r.width(), meta), alto);
    QLinearGradient basso(QPoint(r.left(), r.top() + meta), r.bottomLeft());
    basso.setColorAt(0, QColor(214, 222, 236));
    basso.setColorAt(1, QColor(190, 202, 222));
    p.fillRect(QRect(r.left(), r.top() + meta, r.width(), r.height() - meta), basso);
    p.setPen(QColor(160, 170, 190));
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

namespace {

// The outline cuts the upper right corner, and the open polyline then adds the folded flap.
void Foglio(QPainter& p) {
    QPolygonF foglio({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}});
    p.setPen(Penna(kGrigio, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(foglio);
    p.drawPolyline(QPolygonF({{15, 2}, {15, 7}, {20, 7}}));
}

// The back with its tab comes first and the lighter slanted front over it; both share the bottom
// edge from 2 to 21.
void Cartella(QPainter& p) {
    p.setPen(Penna(QColor(150, 110, 30), 1.2));
    p.setBrush(QColor(244, 200, 96));
    p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 20}, {2, 20}}));
    p.setBrush(QColor(252, 222, 140));
    p.drawPolygon(QPolygonF({{4, 11}, {23, 11}, {21, 20}, {2, 20}}));
}

// The handle starts at (14, 14), inside the lens of radius 7 around (10, 10), so it is drawn first
// and the filled lens hides its upper end. The horizontal stroke serves both signs, and piu adds
// the vertical one.
void Lente(QPainter& p, bool piu) {
    p.setPen(Penna(kGrigio, 2.4));
    p.drawLine(QPointF(14, 14), QPointF(21, 21));
    p.setPen(Penna(kBluScuro, 1.6));
    p.setBrush(QColor(224, 236, 252));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (piu) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

// The two heads mirror each other about x = 12. The bar starts at 18, just right of the forward
// tip at 17, so it goes with avanti.
void Freccia(QPainter& p, bool avanti, bool barra) {
    p.setPen(Penna(kBluScuro, 1.2));
    p.setBrush(kBlu);
    const QPolygonF punta =
        avanti ? QPolygonF({{7, 5}, {17, 12}, {7, 19}}) : QPolygonF({{17, 5}, {7, 12}, {17, 19}});
    p.drawPolygon(punta);
    if (barra) p.drawRect(QRectF(18, 5, 2.5, 14));
}

} // namespace

// The cases share one transparent pixmap and one antialiased painter. Within a case later shapes
// cover earlier ones, so their order matters.
QIcon IconaStrumento(Icona icona) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icona) {
    case Icona::Nuovo:
        Foglio(p);
        p.setPen(Penna(QColor(230, 170, 20), 1.6));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        break;
    case Icona::Apri:
        Cartella(p);
        break;
    case Icona::ApriImpianto:
        // The round mark overlaps the folder's lower right part and is drawn after it.
        Cartella(p);
        p.setPen(Penna(kRosso, 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 15), 4.5, 4.5);
        p.drawLine(QPointF(16, 12.5), QPointF(16, 17.5));
        break;
    case Icona::Salva:
        p.setPen(Penna(kBluScuro, 1.2));
        p.setBrush(kBlu);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(200, 210, 226));
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Icona::Calcola:
        p.setPen(Penna(kGrigio, 1.2));
        p.setBrush(QColor(236, 238, 242));
        p.drawRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
        p.setBrush(QColor(196, 226, 196));
        p.drawRect(QRectF(6.5, 4.5, 11, 5));
        p.setBrush(kGrigio);
        // Nine keys, with columns at 7, 11 and 15 and rows at 12, 15.3 and 18.6; the last row ends
        // at 20.2, inside the body's edge at 22.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(7 + c * 4, 12 + r * 3.3, 2, 1.6));
        break;
    case Icona::CalcolaTutto: {
        p.setPen(Penna(kBluScuro, 2));
        // An open line in the shape of a capital sigma.
        p.drawPolyline(QPolygonF({{18, 5}, {6, 5}, {12, 12}, {6, 19}, {18, 19}}));
        break;
    }
    case Icona::Distinta:
        Foglio(p);
        p.setPen(Penna(kBlu, 1.2));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(8, 9 + 3.2 * i), QPointF(17, 9 + 3.2 * i));
        break;
    case Icona::Stampa:
        p.setPen(Penna(kGrigio, 1.2));
        // From back to front: the sheet going in, the body over its lower end, then the sheet
        // coming out over the body.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2, 10, 8));
        p.setBrush(QColor(200, 206, 216));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 15, 10, 7));
        p.setBrush(QColor(90, 190, 90));
        p.drawEllipse(QPointF(18.5, 12), 1, 1);
        break;
    case Icona::Generatore: {
        p.setPen(Penna(kGrigio, 1.2));
        p.setBrush(QColor(236, 238, 242));
        p.drawRoundedRect(QRectF(5, 3, 14, 19), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 150, 30));
        QPainterPath fiamma(QPointF(12, 19));
        fiamma.cubicTo(QPointF(7, 15), QPointF(11, 11), QPointF(12, 7));
        fiamma.cubicTo(QPointF(14, 11), QPointF(17, 15), QPointF(12, 19));
        p.drawPath(fiamma);
        break;
    }
    case Icona::Precedente:
        Freccia(p, false, false);
        break;
    case Icona::Successivo:
        Freccia(p, true, false);
        break;
    case Icona::Fine:
        Freccia(p, true, true);
        break;
    case Icona::Centra:
        p.setPen(Penna(kRosso, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        // Each tick crosses the outer ring and stops short of the inner one: the upper tick runs
        // from 1 to 6, with the rings at 5 and 9.5.
        p.drawLine(QPointF(12, 1), QPointF(12, 6));
        p.drawLine(QPointF(12, 18), QPointF(12, 23));
        p.drawLine(QPointF(1, 12), QPointF(6, 12));
        p.drawLine(QPointF(18, 12), QPointF(23, 12));
        break;
    case Icona::ZoomPiu:
        Lente(p, true);
        break;
    case Icona::ZoomMeno:
        Lente(p, false);
        break;
    }
    return QIcon(pm);
}

QIcon GlifoTronco(Verso verso) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn pointing right, then turned.
    p.translate(12, 12);
    // The origin is now the centre of the icon, so the turn keeps the glyph in the middle. With y
    // pointing down a positive angle turns clockwise: 90 points down and -90 up.
    switch (verso) {
    case Verso::Su:
        p.rotate(-90);
        break;
    case Verso::Giu:
        p.rotate(90);
        break;
    case Verso::Sinistra:
        p.rotate(180);
        break;
    case Verso::Destra:
        break;
    }
    p.setPen(Penna(kBluScuro, 2.2));
    // The shaft ends at 5, under the head that spans 2 to 10, which hides its round end.
    p.drawLine(QPointF(-9, 0), QPointF(5, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(kRosso);
    const QPointF punta[] = {{10, 0}, {2, -5.5}, {2, 5.5}};
    p.drawPolygon(punta, 3);
    return QIcon(pm);
}

} // namespace disegni
