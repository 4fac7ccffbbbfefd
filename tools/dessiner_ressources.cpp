// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures: the money-bag icon, at any size from the same vector design,
// and the novelty banknote of the About window. Run by hand when the drawings change:
//   dessiner_ressources DOSSIER
// writes DOSSIER/icone.png (32 x 32, 256 colours, transparent), DOSSIER/icone-N.png for the
// desktop's sizes, DOSSIER/icone.svg from the same shapes, DOSSIER/billet.jpg (200 x 197,
// baseline JPEG) and DOSSIER/billet@2x.jpg for high-density screens.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

/** One shape of a drawing: its outline, stroked and filled. */
struct Forme
{
    QPainterPath chemin;
    QColor trait;
    double epaisseur = 0;
    QBrush fond;
};

/** The money bag on a 32 x 32 grid: the shapes from the back to the front. */
std::vector<Forme> FormesIcone()
{
    const QColor contour(40, 40, 40);
    std::vector<Forme> formes;

    // The belly of the bag, wider at the bottom, with light shading on its left.
    QPainterPath sac;
    sac.moveTo(12.5, 10.5);
    sac.cubicTo(4.0, 14.0, 2.0, 22.0, 4.5, 27.0);
    sac.cubicTo(7.0, 31.0, 25.0, 31.0, 27.5, 27.0);
    sac.cubicTo(30.0, 22.0, 28.0, 14.0, 19.5, 10.5);
    sac.closeSubpath();
    QLinearGradient ombre(4, 0, 28, 0);
    ombre.setColorAt(0.0, QColor(200, 200, 200));
    ombre.setColorAt(0.35, QColor(170, 170, 170));
    ombre.setColorAt(1.0, QColor(110, 110, 110));
    formes.push_back({sac, contour, 1.2, QBrush(ombre)});

    // The neck gathered above the tie, with its flaring top.
    QPainterPath col;
    col.moveTo(12.5, 10.5);
    col.cubicTo(11.0, 7.0, 8.5, 4.0, 10.0, 2.5);
    col.cubicTo(12.5, 4.0, 14.0, 2.0, 16.0, 3.0);
    col.cubicTo(18.0, 2.0, 19.5, 4.0, 22.0, 2.5);
    col.cubicTo(23.5, 4.0, 21.0, 7.0, 19.5, 10.5);
    col.closeSubpath();
    formes.push_back({col, contour, 1.2, QBrush(QColor(160, 160, 160))});

    // The cord tied round the neck.
    QPainterPath corde;
    corde.addRoundedRect(QRectF(11.0, 9.0, 10.0, 2.6), 1.2, 1.2);
    formes.push_back({corde, contour, 1.2, QBrush(QColor(120, 90, 50))});

    // A highlight on the belly.
    QPainterPath reflet;
    reflet.addEllipse(QRectF(7.0, 16.0, 3.0, 7.0));
    formes.push_back({reflet, Qt::transparent, 0, QBrush(QColor(235, 235, 235, 170))});

    // The large bright-green dollar sign.
    QFont police(QStringLiteral("Liberation Sans"));
    police.setBold(true);
    police.setPixelSize(17);
    QPainterPath dollar;
    dollar.addText(0, 0, police, QStringLiteral("$"));
    const QRectF boite = dollar.boundingRect();
    dollar.translate(16.5 - boite.center().x(), 21.0 - boite.center().y());
    formes.push_back({dollar, QColor(0, 90, 0), 0.9, QBrush(QColor(40, 220, 40))});
    return formes;
}

/** The money bag, scaled from its grid to the image. */
void DessinerIcone(QPainter& p, int taille)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 32.0, taille / 32.0);
    for (const Forme& forme : FormesIcone()) {
        p.setPen(forme.epaisseur > 0 ? QPen(forme.trait, forme.epaisseur) : QPen(Qt::NoPen));
        p.setBrush(forme.fond);
        p.drawPath(forme.chemin);
    }
}

QString CouleurSvg(const QColor& couleur)
{
    return QStringLiteral("#%1%2%3")
        .arg(couleur.red(), 2, 16, QLatin1Char('0'))
        .arg(couleur.green(), 2, 16, QLatin1Char('0'))
        .arg(couleur.blue(), 2, 16, QLatin1Char('0'));
}

/** The same shapes as a scalable SVG icon, for the desktop's icon theme. */
QString SvgIcone()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" "
                                 "height=\"32\" viewBox=\"0 0 32 32\">\n");
    int gradients = 0;
    for (const Forme& forme : FormesIcone()) {
        QString fond;
        if (const QGradient* gradient = forme.fond.gradient()) {
            const auto* lineaire = static_cast<const QLinearGradient*>(gradient);
            const QString id = QStringLiteral("g%1").arg(gradients++);
            svg += QStringLiteral("  <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                                  "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">\n")
                       .arg(id)
                       .arg(lineaire->start().x())
                       .arg(lineaire->start().y())
                       .arg(lineaire->finalStop().x())
                       .arg(lineaire->finalStop().y());
            for (const auto& [position, couleur] : gradient->stops()) {
                svg += QStringLiteral("    <stop offset=\"%1\" stop-color=\"%2\"/>\n")
                           .arg(position)
                           .arg(CouleurSvg(couleur));
            }
            svg += QStringLiteral("  </linearGradient>\n");
            fond = QStringLiteral("url(#%1)").arg(id);
        } else {
            fond =
                CouleurSvg(forme.fond.color()) +
                QStringLiteral("\" fill-opacity=\"%1").arg(forme.fond.color().alphaF(), 0, 'f', 3);
        }
        QString d;
        for (int i = 0; i < forme.chemin.elementCount(); ++i) {
            const QPainterPath::Element e = forme.chemin.elementAt(i);
            const QString point = QStringLiteral("%1 %2 ").arg(e.x, 0, 'f', 3).arg(e.y, 0, 'f', 3);
            if (e.isMoveTo()) {
                d += QStringLiteral("M") + point;
            } else if (e.isLineTo()) {
                d += QStringLiteral("L") + point;
            } else if (e.isCurveTo()) {
                d += QStringLiteral("C") + point;
            } else {
                d += point;
            }
        }
        const QString trait = forme.epaisseur > 0
                                  ? QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"")
                                        .arg(CouleurSvg(forme.trait))
                                        .arg(forme.epaisseur)
                                  : QStringLiteral("stroke=\"none\"");
        svg += QStringLiteral("  <path fill-rule=\"evenodd\" fill=\"%1\" %2 d=\"%3\"/>\n")
                   .arg(fond, trait, d.trimmed());
    }
    return svg + QStringLiteral("</svg>\n");
}

QImage Icone(int taille)
{
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DessinerIcone(p, taille);
    return image;
}

void Etoile(QPainter& p, QPointF centre, double rayon)
{
    QPolygonF etoile;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? rayon * 0.42 : rayon;
        etoile << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    p.drawPolygon(etoile);
}

/** One small flag: three stripes in the colours given. */
void Drapeau(QPainter& p, QRectF boite, QColor a, QColor b, QColor c, bool vertical)
{
    const QColor couleurs[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const QRectF bande = vertical ? QRectF(boite.x() + i * boite.width() / 3, boite.y(),
                                               boite.width() / 3, boite.height())
                                      : QRectF(boite.x(), boite.y() + i * boite.height() / 3,
                                               boite.width(), boite.height() / 3);
        p.fillRect(bande, couleurs[i]);
    }
    p.setPen(QPen(QColor(90, 60, 120), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(boite);
}

/** A hand seen from the side, its fingers pointing along +x, drawn in its own frame. */
void Main(QPainter& p, QColor peau)
{
    QPainterPath main;
    main.moveTo(-22, -7);
    main.lineTo(0, -8);
    main.cubicTo(8, -10, 16, -8, 19, -5);
    main.cubicTo(21, -3, 20, 0, 17, 0);
    main.lineTo(8, 0);
    main.cubicTo(12, 3, 12, 7, 8, 8);
    main.lineTo(-22, 7);
    main.closeSubpath();
    p.setPen(QPen(QColor(80, 40, 100), 1));
    p.setBrush(peau);
    p.drawPath(main);
    p.drawLine(QPointF(2, -3), QPointF(16, -3));
    p.drawLine(QPointF(2, 2), QPointF(9, 3));
}

/** The banknote at scale times its 200 x 197 pixels: sharp on a high-density screen too. */
QImage Billet(int echelle)
{
    QImage image(200 * echelle, 197 * echelle, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(echelle, echelle);
    const QColor violet(110, 60, 150);
    const QColor violetClair(200, 175, 225);
    const QColor violetPale(236, 226, 246);

    // The front, in the upper half.
    const QRectF recto(6, 6, 188, 88);
    p.setPen(QPen(violet, 2));
    p.setBrush(violetPale);
    p.drawRoundedRect(recto, 4, 4);
    for (int i = 0; i < 9; ++i) {
        p.setPen(QPen(violetClair, 1));
        p.drawLine(QPointF(70 + i * 13, 8), QPointF(60 + i * 13, 92));
    }
    // The euro sign inside a ring of yellow stars on blue.
    const QPointF centre(40, 50);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 51, 153));
    p.drawEllipse(centre, 29, 29);
    p.setBrush(QColor(255, 204, 0));
    for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        Etoile(p, centre + QPointF(22 * std::cos(angle), 22 * std::sin(angle)), 4.2);
    }
    QFont police(QStringLiteral("Liberation Sans"));
    police.setBold(true);
    police.setPixelSize(26);
    p.setFont(police);
    p.setPen(QColor(255, 204, 0));
    p.drawText(QRectF(centre.x() - 15, centre.y() - 16, 30, 32), Qt::AlignCenter,
               QStringLiteral("€"));
    // The amount in large figures, and the red serial number.
    police.setPixelSize(22);
    p.setFont(police);
    p.setPen(violet);
    p.drawText(QRectF(72, 14, 118, 30), Qt::AlignCenter, QStringLiteral("1 000 000"));
    police.setPixelSize(11);
    p.setFont(police);
    p.drawText(QRectF(72, 42, 118, 16), Qt::AlignCenter, QStringLiteral("EURO"));
    police.setBold(false);
    police.setPixelSize(10);
    p.setFont(police);
    p.setPen(QColor(220, 0, 0));
    p.drawText(QRectF(100, 72, 88, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("T 0 0 1 2 3 4 5 6 7"));
    police.setPixelSize(14);
    police.setBold(true);
    p.setFont(police);
    p.setPen(violet);
    p.drawText(QRectF(72, 62, 40, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1M"));

    // The back, in the lower half.
    const QRectF verso(6, 103, 188, 88);
    p.setPen(QPen(violet, 2));
    p.setBrush(violetPale);
    p.drawRoundedRect(verso, 4, 4);
    police.setPixelSize(12);
    p.setFont(police);
    p.setPen(violet);
    p.drawText(QRectF(10, 106, 180, 16), Qt::AlignCenter, QStringLiteral("ONE MILLION EURO"));
    // Columns of national flags on both sides.
    const QColor bleu(0, 60, 160), blanc(250, 250, 250), rouge(210, 20, 40), noir(20, 20, 20),
        jaune(250, 200, 0), vert(0, 140, 70), orange(240, 130, 30);
    const QColor drapeaux[][3] = {{bleu, blanc, rouge},  {noir, jaune, rouge},
                                  {vert, blanc, rouge},  {rouge, blanc, rouge},
                                  {vert, blanc, orange}, {noir, rouge, jaune}};
    for (int i = 0; i < 6; ++i) {
        const bool vertical = i % 2 == 0;
        const auto& c = drapeaux[i];
        Drapeau(p, QRectF(12, 124 + (i % 3) * 21, 20, 14).translated(i < 3 ? 0 : 22, 0), c[0], c[1],
                c[2], vertical);
        Drapeau(p, QRectF(146, 124 + (i % 3) * 21, 20, 14).translated(i < 3 ? 0 : 22, 0), c[2],
                c[1], c[0], !vertical);
    }
    // The handshake in the middle: two hands meeting, their cuffs on either side.
    p.save();
    p.translate(86, 150);
    Main(p, QColor(225, 200, 235));
    p.restore();
    p.save();
    p.translate(114, 152);
    p.scale(-1, 1);
    Main(p, QColor(190, 160, 215));
    p.restore();
    p.setPen(QPen(violet, 1));
    p.setBrush(violet);
    p.drawRect(QRectF(58, 141, 6, 18));
    p.drawRect(QRectF(136, 143, 6, 18));
    return image;
}

/** Returns the icon in at most 256 colours with a transparency mask: each pixel is either fully
 * transparent or opaque, and colours are rounded on a grid coarse enough to fit the palette. */
QImage EnPalette(const QImage& source)
{
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    for (int pas = 1;; pas *= 2) {
        QList<QRgb> palette{qRgba(0, 0, 0, 0)};
        QImage resultat(argb.size(), QImage::Format_Indexed8);
        resultat.setColorCount(256);
        bool tient = true;
        for (int y = 0; y < argb.height() && tient; ++y) {
            for (int x = 0; x < argb.width() && tient; ++x) {
                const QRgb pixel = argb.pixel(x, y);
                int index = 0;
                if (qAlpha(pixel) >= 128) {
                    const auto arrondi = [pas](int c) {
                        return std::min(255, (c + pas / 2) / pas * pas);
                    };
                    const QRgb couleur =
                        qRgb(arrondi(qRed(pixel)), arrondi(qGreen(pixel)), arrondi(qBlue(pixel)));
                    index = static_cast<int>(palette.indexOf(couleur));
                    if (index < 0) {
                        palette.append(couleur);
                        index = static_cast<int>(palette.size()) - 1;
                    }
                }
                tient = palette.size() <= 256;
                resultat.setPixel(x, y, static_cast<uint>(index));
            }
        }
        if (tient) {
            resultat.setColorTable(palette);
            return resultat;
        }
    }
}

bool Ecrire(const QImage& image, const QString& chemin, const char* format)
{
    QImageWriter writer(chemin, format);
    if (QByteArray(format) == "jpg") {
        writer.setQuality(92);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(false);
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(chemin), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DOSSIER\n", argv[0]);
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // The window icon keeps to 256 colours and a transparency mask, as the design asks.
    const QImage icone = EnPalette(Icone(32));
    ok = Ecrire(icone, dossier + QStringLiteral("/icone.png"), "png") && ok;
    for (const int taille : {16, 22, 24, 32, 48, 64, 128, 256}) {
        ok = Ecrire(Icone(taille), dossier + QStringLiteral("/icone-%1.png").arg(taille), "png") &&
             ok;
    }
    QFile svg(dossier + QStringLiteral("/icone.svg"));
    ok = svg.open(QIODevice::WriteOnly) && svg.write(SvgIcone().toUtf8()) > 0 && ok;
    ok = Ecrire(Billet(1), dossier + QStringLiteral("/billet.jpg"), "jpg") && ok;
    ok = Ecrire(Billet(2), dossier + QStringLiteral("/billet@2x.jpg"), "jpg") && ok;
    return ok ? 0 : 1;
}
