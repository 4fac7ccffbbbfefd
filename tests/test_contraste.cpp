// SPDX-License-Identifier: GPL-3.0-or-later
// The colour rules of the dark theme on their own: the contrast ratio, what makes a palette
// dark, and a colour made lighter or darker until it stands out enough, each held against
// figures worked out by hand from the WCAG 2 formulas. No window.

#include "contraste.h"

#include <QColor>
#include <QPalette>
#include <QTest>

using namespace tavrune;

class TestContraste : public QObject
{
    Q_OBJECT

private slots:
    void theRatioIsTheWorkedOutOne_data();
    void theRatioIsTheWorkedOutOne();
    void aPaletteIsDarkWhenItsTextIsLighterThanItsFace();
    void aColourTooFaintIsMovedJustFarEnoughInLightness_data();
    void aColourTooFaintIsMovedJustFarEnoughInLightness();
};

void TestContraste::theRatioIsTheWorkedOutOne_data()
{
    // (L1 + 0.05) / (L2 + 0.05), the lighter first, in hundredths. Luminances: white 1, black 0,
    // red 0.2126, blue 0.0722, grey 119 ((119/255 + 0.055) / 1.055)^2.4 = 0.18445.
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<int>("centiemes");
    QTest::newRow("black on white: 1.05 / 0.05")
        << QColor(0, 0, 0) << QColor(255, 255, 255) << 2100;
    QTest::newRow("white on black, either order")
        << QColor(255, 255, 255) << QColor(0, 0, 0) << 2100;
    QTest::newRow("red on white: 1.05 / 0.2626")
        << QColor(255, 0, 0) << QColor(255, 255, 255) << 400;
    QTest::newRow("blue on white: 1.05 / 0.1222")
        << QColor(0, 0, 255) << QColor(255, 255, 255) << 859;
    QTest::newRow("grey 119 on white: 1.05 / 0.23445")
        << QColor(119, 119, 119) << QColor(255, 255, 255) << 448;
    QTest::newRow("red on black: 0.2626 / 0.05") << QColor(255, 0, 0) << QColor(0, 0, 0) << 525;
    QTest::newRow("a colour against itself") << QColor(0, 0, 255) << QColor(0, 0, 255) << 100;
}

void TestContraste::theRatioIsTheWorkedOutOne()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(int, centiemes);
    QCOMPARE(qRound(Contraste(a, b) * 100), centiemes);
}

void TestContraste::aPaletteIsDarkWhenItsTextIsLighterThanItsFace()
{
    QPalette sombre;
    sombre.setColor(QPalette::Window, QColor(32, 32, 32));
    sombre.setColor(QPalette::WindowText, QColor(255, 255, 255));
    QVERIFY(ThemeSombre(sombre));
    QPalette claire;
    claire.setColor(QPalette::Window, QColor(240, 240, 240));
    claire.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QVERIFY(!ThemeSombre(claire));
}

void TestContraste::aColourTooFaintIsMovedJustFarEnoughInLightness_data()
{
    // Lightness goes in steps of 1/255, hue and saturation kept. Blue lightened is (m, m, 255)
    // with m = 2 l - 1, so in steps of 2: 93 gives luminance 0.9278 x 0.10947 + 0.0722 = 0.17377,
    // 4.48 against black, and 95 gives 0.17839, 4.57. Red darkened is (2 l, 0, 0): 240 gives
    // 0.2126 x 0.87137 = 0.18525, 4.46 against white, and 238 gives 0.18177, 4.53.
    QTest::addColumn<QColor>("couleur");
    QTest::addColumn<QColor>("fond");
    QTest::addColumn<QColor>("attendue");
    QTest::newRow("red on black, 5.25, kept")
        << QColor(255, 0, 0) << QColor(0, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("blue on white, 8.59, kept")
        << QColor(0, 0, 255) << QColor(255, 255, 255) << QColor(0, 0, 255);
    QTest::newRow("blue on black, 2.44, lightened")
        << QColor(0, 0, 255) << QColor(0, 0, 0) << QColor(95, 95, 255);
    QTest::newRow("red on white, 4.00, darkened")
        << QColor(255, 0, 0) << QColor(255, 255, 255) << QColor(238, 0, 0);
    // Faces on either side of luminance 0.18, where lightening gives way to darkening: grey 117
    // is 0.17789, and red lightened to (255, 253, 253) stands at 4.55 against it (251: 4.49);
    // grey 119 is 0.18447, where even white reaches only 4.48, and red darkened to (24, 0, 0)
    // stands at 4.51 (26: 4.49).
    QTest::newRow("red on grey 117, just below 0.18, lightened")
        << QColor(255, 0, 0) << QColor(117, 117, 117) << QColor(255, 253, 253);
    QTest::newRow("red on grey 119, just above 0.18, darkened")
        << QColor(255, 0, 0) << QColor(119, 119, 119) << QColor(24, 0, 0);
}

void TestContraste::aColourTooFaintIsMovedJustFarEnoughInLightness()
{
    QFETCH(QColor, couleur);
    QFETCH(QColor, fond);
    QFETCH(QColor, attendue);
    QCOMPARE(CouleurLisible(couleur, fond, 4.5).toRgb(), attendue);
}

QTEST_APPLESS_MAIN(TestContraste)
#include "test_contraste.moc"
