// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of both windows: every control's box, caption and font held against figures worked
// out by hand from the design's twips, each window holding the controls of its table and no
// others, no control over a label's text or a frame's lines, a field above the label whose box it
// meets, each frame's top line through its caption, and nothing moved by a resize. Offscreen, in a
// French locale, in the C locale and at twice the density.

#include "fenetres_essais.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <span>

using namespace tavrune;
using test::Attendus;
using test::ControleAttendu;
using test::ControlesNommes;
using test::EssaiFenetre;
using test::Rendu;
using test::Texte;

namespace {

/** Returns the rectangle inside the lines that a group box draws, found in its picture: from the
 * middle of each side inwards, past the first run of pixels that differ from the background. */
QRect InterieurDessine(QGroupBox& cadre)
{
    // In device pixels, so that a dense screen's drawing is the one looked at.
    const qreal densite = cadre.devicePixelRatioF();
    QImage image(cadre.size() * densite, QImage::Format_ARGB32);
    image.setDevicePixelRatio(densite);
    cadre.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRgb fond = cadre.palette().color(QPalette::Window).rgb();
    const auto traverser = [&](QPoint depart, QPoint pas) {
        QPoint p = depart;
        while (image.rect().contains(p) && image.pixel(p) == fond) {
            p += pas;
        }
        while (image.rect().contains(p) && image.pixel(p) != fond) {
            p += pas;
        }
        return p;
    };
    const int x = image.width() / 2;
    const int y = image.height() / 2;
    const int haut = traverser({x, 0}, {0, 1}).y();
    const int bas = traverser({x, image.height() - 1}, {0, -1}).y();
    const int gauche = traverser({0, y}, {1, 0}).x();
    const int droite = traverser({image.width() - 1, y}, {-1, 0}).x();
    // The logical pixels wholly inside the lines.
    const auto dedans = [densite](int debut, int fin) {
        return std::pair(static_cast<int>(std::ceil(debut / densite)),
                         static_cast<int>(std::floor((fin + 1) / densite)) - 1);
    };
    const auto [x0, x1] = dedans(gauche, droite);
    const auto [y0, y1] = dedans(haut, bas);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

/** Returns the text that a control shows, whatever its kind. */
QString TexteMontre(const QWidget& widget)
{
    if (auto* cadre = qobject_cast<const QGroupBox*>(&widget)) {
        return cadre->title();
    }
    if (auto* etiquette = qobject_cast<const QLabel*>(&widget)) {
        return etiquette->text();
    }
    if (auto* bouton = qobject_cast<const QAbstractButton*>(&widget)) {
        return bouton->text();
    }
    if (auto* champ = qobject_cast<const QLineEdit*>(&widget)) {
        return champ->text();
    }
    if (auto* liste = qobject_cast<const QComboBox*>(&widget)) {
        return liste->currentText();
    }
    return {};
}

/** Returns a widget's box in its window's coordinates. */
QRect BoiteDansFenetre(const QWidget& widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

} // namespace

class TestDisposition : public QObject, public EssaiFenetre
{
    Q_OBJECT

private slots:
    void init() { ouvrir(); }
    void cleanup() { fermer(); }

    void everyControlHasTheBoxCaptionAndFontWorkedOutByHand_data();
    void everyControlHasTheBoxCaptionAndFontWorkedOutByHand();
    void resizingMovesNoControl();
    void eachWindowHoldsTheDesignsControlsAndNoOthers();
    void noControlCoversALabelsText();
    void aControlLiesAboveTheLabelWhoseBoxItMeets();
    void eachFramesTopLineRunsThroughItsCaption_data();
    void eachFramesTopLineRunsThroughItsCaption();
};

void TestDisposition::everyControlHasTheBoxCaptionAndFontWorkedOutByHand_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<int>("index");
    for (const bool about : {false, true}) {
        const std::span<const ControleAttendu> attendus = Attendus(about);
        for (std::size_t i = 0; i < attendus.size(); ++i) {
            if (attendus[i].conteneur) {
                QTest::addRow("%s/%s", attendus[0].nom, attendus[i].nom)
                    << about << static_cast<int>(i);
            } else {
                QTest::addRow("%s", attendus[i].nom) << about << static_cast<int>(i);
            }
        }
    }
}

void TestDisposition::everyControlHasTheBoxCaptionAndFontWorkedOutByHand()
{
    QFETCH(bool, about);
    QFETCH(int, index);
    const ControleAttendu& attendu = Attendus(about)[index];
    QWidget* fenetre = about ? static_cast<QWidget*>(About::Afficher()) : m_fenetre.get();
    const QString texte = Texte(attendu);

    QWidget* widget =
        attendu.conteneur ? fenetre->findChild<QWidget*>(QString::fromUtf8(attendu.nom)) : fenetre;
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), QString::fromUtf8(attendu.nom));
    QVERIFY2(widget->inherits(attendu.classe), widget->metaObject()->className());
    if (!attendu.conteneur) {
        // The window itself: its client area and its caption.
        QCOMPARE(widget->size(), attendu.boite.size());
        QCOMPARE(widget->windowTitle(), texte);
    } else {
        QCOMPARE(widget->geometry(), attendu.boite);
        const QWidget* conteneur = widget->parentWidget();
        QCOMPARE(conteneur == fenetre ? QString() : conteneur->objectName(),
                 QString::fromUtf8(attendu.conteneur));
        if (auto* cadre = qobject_cast<QGroupBox*>(widget->parentWidget())) {
            QVERIFY2(InterieurDessine(*cadre).contains(widget->geometry()),
                     qPrintable(QStringLiteral("%1 overlaps the lines of %2")
                                    .arg(widget->objectName(), cadre->objectName())));
        }
        QCOMPARE(TexteMontre(*widget), texte);
    }
    if (auto* etiquette = qobject_cast<QLabel*>(widget)) {
        // From the top-left corner of the box, wrapped at word boundaries within its width.
        QCOMPARE(etiquette->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(etiquette->wordWrap(), !texte.isEmpty());
        QCOMPARE(etiquette->focusPolicy(), Qt::NoFocus);
        // The text, wrapped as the label wraps it, is not cut off at the bottom of its box.
        const QRect besoin =
            QFontMetrics(etiquette->font())
                .boundingRect(QRect(0, 0, etiquette->width(), 10000),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texte);
        QVERIFY2(besoin.height() <= etiquette->height() && besoin.width() <= etiquette->width(),
                 qPrintable(QStringLiteral("%1 needs %2 x %3 px")
                                .arg(texte)
                                .arg(besoin.width())
                                .arg(besoin.height())));
    }
    const QFont police = widget->font();
    QCOMPARE(police.pixelSize(), attendu.police.pixels);
    QCOMPARE(police.weight(), attendu.police.gras ? QFont::Bold : QFont::Normal);
    QVERIFY(!police.italic() && !police.underline() && !police.strikeOut());
    // The design's face, or the metric-compatible face that stands in for it.
    const QString famille = QFontInfo(police).family();
    QVERIFY2(famille == QLatin1String(attendu.police.face) ||
                 famille == QLatin1String("Liberation Sans"),
             qPrintable(famille));
    const QColor couleur = attendu.couleur.isValid()
                               ? attendu.couleur
                               : QApplication::palette(widget).color(QPalette::WindowText);
    QCOMPARE(widget->palette().color(QPalette::WindowText), couleur);
}

void TestDisposition::resizingMovesNoControl()
{
    QList<QRect> avant;
    const QList<QWidget*> controles = m_fenetre->findChildren<QWidget*>();
    for (QWidget* widget : controles) {
        avant << widget->geometry();
    }
    m_fenetre->resize(1200, 900);
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < controles.size(); ++i) {
        QCOMPARE(controles[i]->geometry(), avant[i]);
    }
}

void TestDisposition::eachWindowHoldsTheDesignsControlsAndNoOthers()
{
    for (const bool about : {false, true}) {
        QWidget* fenetre = about ? static_cast<QWidget*>(About::Afficher()) : m_fenetre.get();
        QStringList construits;
        for (const QWidget* widget : ControlesNommes(*fenetre)) {
            construits << widget->objectName();
        }
        QStringList attendus;
        for (const ControleAttendu& attendu : Attendus(about)) {
            if (attendu.conteneur) {
                attendus << QString::fromUtf8(attendu.nom);
            }
        }
        construits.sort();
        attendus.sort();
        QCOMPARE(construits, attendus);
    }
}

void TestDisposition::noControlCoversALabelsText()
{
    for (QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(About::Afficher())}) {
        const QList<QWidget*> controles = ControlesNommes(*fenetre);
        for (const QWidget* widget : controles) {
            const auto* etiquette = qobject_cast<const QLabel*>(widget);
            if (!etiquette || etiquette->text().isEmpty()) {
                continue;
            }
            // The text as the label lays it out: from its top-left corner, wrapped in its width.
            const QRect texte = QFontMetrics(etiquette->font())
                                    .boundingRect(etiquette->contentsRect(),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                  etiquette->text())
                                    .translated(etiquette->mapTo(fenetre, QPoint(0, 0)));
            for (const QWidget* autre : controles) {
                if (autre == widget || qobject_cast<const QGroupBox*>(autre)) {
                    continue;
                }
                QVERIFY2(!BoiteDansFenetre(*autre).intersects(texte),
                         qPrintable(QStringLiteral("%1 covers the text of %2 (%3 px from the left)")
                                        .arg(autre->objectName(), widget->objectName())
                                        .arg(texte.left())));
            }
        }
    }
}

void TestDisposition::aControlLiesAboveTheLabelWhoseBoxItMeets()
{
    // Label2, Label3 and Label10 reach under their fields: a click or a pointer there is the
    // field's, at every start.
    int rencontres = 0;
    for (QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(About::Afficher())}) {
        const QList<QWidget*> controles = ControlesNommes(*fenetre);
        for (const QWidget* widget : controles) {
            if (!qobject_cast<const QLabel*>(widget)) {
                continue;
            }
            for (const QWidget* autre : controles) {
                if (autre == widget || autre->parentWidget() != widget->parentWidget() ||
                    !autre->isVisible() || !autre->geometry().intersects(widget->geometry())) {
                    continue;
                }
                ++rencontres;
                const QPoint milieu = autre->geometry().intersected(widget->geometry()).center();
                const QWidget* dessus = widget->parentWidget()->childAt(milieu);
                QVERIFY2(dessus && (dessus == autre || autre->isAncestorOf(dessus)),
                         qPrintable(QStringLiteral("%1 lies above %2")
                                        .arg(dessus ? dessus->objectName() : QString(),
                                             autre->objectName())));
            }
        }
    }
    QCOMPARE(rencontres, 3);
}

void TestDisposition::eachFramesTopLineRunsThroughItsCaption_data()
{
    QTest::addColumn<QString>("nom");
    for (const ControleAttendu& attendu : Attendus(false)) {
        if (qstrcmp(attendu.classe, "QGroupBox") == 0) {
            QTest::newRow(attendu.nom) << QString::fromUtf8(attendu.nom);
        }
    }
}

void TestDisposition::eachFramesTopLineRunsThroughItsCaption()
{
    QFETCH(QString, nom);
    auto* cadre = controle<QGroupBox>(nom.toUtf8().constData());
    const QImage image = Rendu(*cadre);
    const QRgb fond = cadre->palette().color(QPalette::Window).rgb();
    const auto encre = [&](int x, int y) { return image.pixel(x, y) != fond; };
    // The top line, met going down the middle of the box.
    const int milieu = image.width() / 2;
    int ligne = 0;
    while (ligne < image.height() / 2 && !encre(milieu, ligne)) {
        ++ligne;
    }
    QVERIFY(ligne < image.height() / 2);
    // The caption: whatever is drawn above that line, then its whole height.
    int gauche = image.width();
    int droite = -1;
    int haut = ligne;
    for (int y = 0; y < ligne; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (encre(x, y)) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                haut = std::min(haut, y);
            }
        }
    }
    QVERIFY2(droite >= 0, "nothing is drawn above the top line");
    int bas = -1;
    for (int y = 0; y < image.height() / 2; ++y) {
        for (int x = gauche; x <= droite; ++x) {
            if (encre(x, y)) {
                bas = y;
            }
        }
    }
    // The line meets the caption between its top and its bottom, near its middle...
    QVERIFY2(haut < ligne && ligne < bas,
             qPrintable(QStringLiteral("caption %1 to %2, line %3").arg(haut).arg(bas).arg(ligne)));
    QVERIFY2(std::abs(2 * ligne - (haut + bas)) <= (bas - haut) / 2,
             qPrintable(QStringLiteral("caption %1 to %2, line %3").arg(haut).arg(bas).arg(ligne)));
    // ...and stops short of it on both sides, past the corner, so that the caption is read
    // on the box's background.
    QVERIFY(!encre(gauche - 1, ligne));
    QVERIFY(!encre(droite + 1, ligne));
    QVERIFY(encre(gauche - 4 * cadre->devicePixelRatioF(), ligne));
    QVERIFY(encre(droite + 4 * cadre->devicePixelRatioF(), ligne));
    QVERIFY(gauche > 2 * cadre->devicePixelRatioF());
}

QTEST_MAIN(TestDisposition)
#include "test_disposition.moc"
