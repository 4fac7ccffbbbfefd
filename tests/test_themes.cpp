// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows under a dark theme, every text and radio circle measured for contrast on the
// pictures they paint, and back under a light one, the design's colours and every control that
// the program draws, but for the frames, painting as the style's own. Offscreen, in a French
// locale, in the C locale and at twice the density.

#include "controles_dessines.h"
#include "fenetres_essais.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QPalette>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tavrune;
using test::Attendus;
using test::ControleAttendu;
using test::EssaiFenetre;
using test::Texte;

namespace {

/** Returns the relative luminance of a colour, as WCAG 2 defines it. */
double Luminance(QRgb couleur)
{
    const auto lineaire = [](int composante) {
        const double c = composante / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(qRed(couleur)) + 0.7152 * lineaire(qGreen(couleur)) +
           0.0722 * lineaire(qBlue(couleur));
}

/** Returns the WCAG 2 contrast ratio of two colours, from 1 to 21. */
double Contraste(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** What a region of a picture shows: its background, the most frequent colour, and the colour
 * that stands out most against it, the full colour of the text where the glyphs cover whole
 * pixels. */
struct Mesure
{
    QRgb fond = 0;
    QRgb trace = 0;
    double contraste = 1;
};

Mesure MesurerRegion(const QImage& image, const QRect& region)
{
    QHash<QRgb, int> frequences;
    const QRect dedans = region & image.rect();
    for (int y = dedans.top(); y <= dedans.bottom(); ++y) {
        for (int x = dedans.left(); x <= dedans.right(); ++x) {
            ++frequences[image.pixel(x, y) | 0xff000000];
        }
    }
    Mesure mesure;
    int plusFrequente = 0;
    for (auto it = frequences.cbegin(); it != frequences.cend(); ++it) {
        if (it.value() > plusFrequente) {
            plusFrequente = it.value();
            mesure.fond = it.key();
        }
    }
    mesure.trace = mesure.fond;
    for (auto it = frequences.cbegin(); it != frequences.cend(); ++it) {
        if (const double c = Contraste(it.key(), mesure.fond); c > mesure.contraste) {
            mesure.contraste = c;
            mesure.trace = it.key();
        }
    }
    return mesure;
}

/** A dark theme, as a dark GTK theme gives it to Qt: light texts on dark faces and fields. */
QPalette PaletteSombre()
{
    QPalette palette(QColor(53, 53, 53));
    const QColor texte(238, 238, 236);
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, texte);
    palette.setColor(QPalette::Base, QColor(45, 45, 45));
    palette.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    palette.setColor(QPalette::Text, texte);
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, texte);
    palette.setColor(QPalette::Highlight, QColor(21, 83, 158));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(146, 149, 149));
    return palette;
}

} // namespace

class TestThemes : public QObject, public EssaiFenetre
{
    Q_OBJECT

private slots:
    void init() { ouvrir(); }
    void cleanup() { fermer(); }

    void theContrastMeasureGivesThePublishedRatios();
    void everyTextAndRadioCircleStandsOutUnderADarkTheme();
    void backUnderALightThemeTheDesignsColoursAndTheStylesRadioButtonsReturn();
};

void TestThemes::theContrastMeasureGivesThePublishedRatios()
{
    // Black on white 21, red on white 4.00, blue on white 8.59.
    QCOMPARE(qRound(Contraste(qRgb(0, 0, 0), qRgb(255, 255, 255)) * 100), 2100);
    QCOMPARE(qRound(Contraste(qRgb(255, 0, 0), qRgb(255, 255, 255)) * 100), 400);
    QCOMPARE(qRound(Contraste(qRgb(0, 0, 255), qRgb(255, 255, 255)) * 100), 859);
}

void TestThemes::everyTextAndRadioCircleStandsOutUnderADarkTheme()
{
    const QPalette claire = QApplication::palette();
    const auto remettre = qScopeGuard([&] { QApplication::setPalette(claire); });
    // The main window is already open when the theme turns dark; the About window is built
    // under it.
    QApplication::setPalette(PaletteSombre());
    QCoreApplication::processEvents();
    saisirPretType();
    calculer();
    QVERIFY(!resultatsVides());
    About* about = About::Afficher();

    QStringList echecs;
    const auto verifier = [&](QWidget& fenetre, bool about) {
        const qreal densite = fenetre.devicePixelRatioF();
        const QImage image = fenetre.grab().toImage();
        const auto enPixels = [&](QWidget* widget, QRect r) {
            const QRect dansFenetre(widget->mapTo(&fenetre, r.topLeft()), r.size());
            return QRect((QPointF(dansFenetre.topLeft()) * densite).toPoint(),
                         (QSizeF(dansFenetre.size()) * densite).toSize());
        };
        // The table's rows are what is measured: a control without one would never be.
        for (const QString& nom : test::ControlesSansLigne(fenetre, about)) {
            echecs
                << QStringLiteral("%1/%2 has no row in the table").arg(fenetre.objectName(), nom);
        }
        for (const ControleAttendu& attendu : Attendus(about)) {
            // The window's own row: its face is measured behind each control.
            if (!attendu.conteneur) {
                continue;
            }
            auto* widget = fenetre.findChild<QWidget*>(QString::fromUtf8(attendu.nom));
            QVERIFY(widget);
            if (!widget->isVisible()) {
                continue;
            }
            QRect region;
            double seuil = 4.5;
            if (auto* cadre = qobject_cast<QGroupBox*>(widget)) {
                // The caption, on the top line of the frame.
                const QFontMetrics mesures(widget->font());
                region =
                    QRect(8, 0, mesures.horizontalAdvance(cadre->title()) + 4, mesures.height());
            } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
                // The ring of the circle, against the face around the button.
                QStyleOptionButton style;
                style.initFrom(option);
                const QRect cercle = option->style()->subElementRect(
                    QStyle::SE_RadioButtonIndicator, &style, option);
                const QRect cercleImage = enPixels(option, cercle);
                const Mesure face =
                    MesurerRegion(image, enPixels(option, option->rect().adjusted(-3, -3, 3, 3)));
                const QPointF centre = QRectF(cercleImage).center();
                const double rayon = cercleImage.width() / 2.0;
                double meilleur = 1;
                for (int y = cercleImage.top(); y <= cercleImage.bottom(); ++y) {
                    for (int x = cercleImage.left(); x <= cercleImage.right(); ++x) {
                        const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                        if (d >= rayon - 2 * densite && d <= rayon) {
                            meilleur = std::max(meilleur, Contraste(image.pixel(x, y), face.fond));
                        }
                    }
                }
                if (meilleur < 3) {
                    echecs << QStringLiteral("%1/%2 circle %3:1")
                                  .arg(fenetre.objectName(), attendu.nom)
                                  .arg(meilleur, 0, 'f', 2);
                }
                continue;
            } else if (qobject_cast<QLabel*>(widget)) {
                // The picture shows no text.
                if (Texte(attendu).isEmpty()) {
                    continue;
                }
                // Where the text lies, clear of a field that overlaps the label's box.
                region = QFontMetrics(widget->font())
                             .boundingRect(widget->rect(),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                           Texte(attendu)) &
                         widget->rect();
            } else if (qobject_cast<QLineEdit*>(widget)) {
                region = widget->rect().adjusted(3, 3, -3, -3);
            } else if (qobject_cast<QPushButton*>(widget)) {
                region = widget->rect().adjusted(5, 5, -5, -5);
            } else if (qobject_cast<QComboBox*>(widget)) {
                region = widget->rect().adjusted(3, 3, -widget->height(), -3);
            } else {
                echecs << QStringLiteral("%1/%2 is of no kind measured here")
                              .arg(fenetre.objectName(), attendu.nom);
                continue;
            }
            const Mesure mesure = MesurerRegion(image, enPixels(widget, region));
            if (mesure.contraste < seuil) {
                echecs << QStringLiteral("%1/%2 %3 on %4, %5:1")
                              .arg(fenetre.objectName(), attendu.nom, QColor(mesure.trace).name(),
                                   QColor(mesure.fond).name())
                              .arg(mesure.contraste, 0, 'f', 2);
            }
        }
    };
    verifier(*m_fenetre, false);
    // The other insurance field, in the other mode, with the keyboard's focus on the radio
    // group, which the style marks on the circle: its selected button, left and reached again by
    // the tab key.
    QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    saisir("Assutaux", QStringLiteral("0.36"));
    calculer();
    QVERIFY(!resultatsVides());
    QRadioButton* choisi = nullptr;
    for (QRadioButton* option : controle("Frame2")->findChildren<QRadioButton*>()) {
        if (option->isChecked()) {
            choisi = option;
        }
    }
    QVERIFY(choisi);
    choisi->setFocus();
    QTest::keyClick(choisi, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), controle("Option1_1"));
    verifier(*m_fenetre, false);
    verifier(*about, true);
    QVERIFY2(echecs.isEmpty(), qPrintable(echecs.join(QStringLiteral("; "))));
}

void TestThemes::backUnderALightThemeTheDesignsColoursAndTheStylesRadioButtonsReturn()
{
    const QPalette claire = QApplication::palette();
    const auto remettre = qScopeGuard([&] { QApplication::setPalette(claire); });
    // The main window is open when the theme turns dark, in the rate mode so that each radio
    // button has been both selected and not; the About window is built under the dark theme.
    QApplication::setPalette(PaletteSombre());
    QCoreApplication::processEvents();
    QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    About* about = About::Afficher();

    // Back on a light theme, the design's colours come back exactly: the pure red and blue are
    // painted.
    QApplication::setPalette(claire);
    QCoreApplication::processEvents();
    const QImage image = about->grab().toImage();
    for (const ControleAttendu& attendu : Attendus(true)) {
        if (!attendu.couleur.isValid()) {
            continue;
        }
        const char* nom = attendu.nom;
        auto* etiquette = about->findChild<QLabel*>(QString::fromUtf8(nom));
        const QRect texte =
            QFontMetrics(etiquette->font())
                .boundingRect(etiquette->rect(), Qt::AlignLeft | Qt::AlignTop, etiquette->text());
        const QRect region(etiquette->mapTo(about, texte.topLeft()) * about->devicePixelRatioF(),
                           texte.size() * about->devicePixelRatioF());
        const QRgb attendue = attendu.couleur.rgb();
        // The cores of the glyphs, wholly covered, show the colour itself.
        int pleins = 0;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                pleins += (image.pixel(x, y) | 0xff000000) == attendue;
            }
        }
        QVERIFY2(pleins >= 20, nom);
    }

    // And every control of a class the program draws itself, but for the frames, paints as the
    // style's own, pixel for pixel: as a stock widget of the Qt class it derives from, with the
    // same text, font, palette, size and state, both drawn without their background. A class
    // of the program's that has no stock twin here fails, so that a new one is compared too.
    controle("Emprunt")->setFocus();
    // A control that the table lacks fails the dark theme's test above, which walks the same
    // rows.
    const auto peindre = [](QWidget& w) {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QStringList echecs;
    for (QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(about)}) {
        for (const ControleAttendu& attendu : Attendus(fenetre == about)) {
            auto* widget = fenetre->findChild<QWidget*>(QString::fromUtf8(attendu.nom));
            // The window's own row, Qt's own classes, which the style paints alone, and the
            // frames, whose etched lines are the design's on every theme (the layout test
            // holds them).
            if (!widget || QByteArray(widget->metaObject()->className()).startsWith('Q') ||
                qobject_cast<CadreDessine*>(widget)) {
                continue;
            }
            std::unique_ptr<QWidget> stock;
            if (auto* option = qobject_cast<QRadioButton*>(widget)) {
                auto bouton = std::make_unique<QRadioButton>(option->text());
                bouton->setChecked(option->isChecked());
                stock = std::move(bouton);
            } else if (auto* etiquette = qobject_cast<QLabel*>(widget)) {
                auto texte = std::make_unique<QLabel>(etiquette->text());
                texte->setTextFormat(etiquette->textFormat());
                texte->setWordWrap(etiquette->wordWrap());
                texte->setAlignment(etiquette->alignment());
                stock = std::move(texte);
            } else {
                echecs << QStringLiteral("%1/%2, a %3, has no stock twin to be compared with")
                              .arg(fenetre->objectName(), attendu.nom,
                                   QString::fromLatin1(widget->metaObject()->className()));
                continue;
            }
            stock->setFont(widget->font());
            stock->setPalette(widget->palette());
            stock->resize(widget->size());
            if (peindre(*widget) != peindre(*stock)) {
                echecs << QStringLiteral("%1/%2 does not paint as the style's own")
                              .arg(fenetre->objectName(), attendu.nom);
            }
        }
    }
    QVERIFY2(echecs.isEmpty(), qPrintable(echecs.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestThemes)
#include "test_themes.moc"
