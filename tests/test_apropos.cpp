// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: one at a time, rebuilt at its size, its picture and its pointer, the address
// that opens a mail through xdg-open and the box that says when nothing opens, and the program's
// end, which waits for its last window. Offscreen, in a French locale, in the C locale and at
// twice the density.

#include "fenetres_essais.h"

#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace tavrune;
using test::Attendu;
using test::Attendus;
using test::EssaiFenetre;
using test::Rendu;
using test::Texte;

namespace {

/** The address that the About window shows. */
QString Adresse() { return Texte(Attendu(true, "Label5")); }

/** What the box says when no mail program could be opened. */
QString TexteMessagerie()
{
    return QStringLiteral("Aucune messagerie n'a pu être ouverte : écrivez à %1").arg(Adresse());
}

/** The banknote's picture at its natural size, in device-independent pixels. */
const QSize TailleBillet(200, 197);

} // namespace

class TestApropos : public QObject, public EssaiFenetre
{
    Q_OBJECT

private slots:
    void init() { ouvrir(); }
    void cleanup() { fermer(); }

    void aProposKeepsOneAboutWindow();
    void aboutIsRebuiltAtItsDesignSizeAfterClosing();
    void theIconPointerShowsOverTheAddressBoxOnly();
    void theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens_data();
    void theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens();
    void theAddressPointerIsTheIconWithItsHotSpotInTheMiddle();
    void theMailBoxTextIsSelectableByMouseAndByKeyboard();
    void thePictureIsAtItsNaturalSizeAndTwiceItsPixelsOnlyAtTwiceTheDensity();
    void aProposBringsTheOpenAboutWindowToTheFront();
    void theProgramRunsUntilItsLastWindowCloses();
};

void TestApropos::aProposKeepsOneAboutWindow()
{
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    }
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(fenetres.begin(), fenetres.end(),
                           [](QWidget* w) { return qobject_cast<About*>(w) && w->isVisible(); }),
             1);
    About* about = About::Ouverte();
    QVERIFY(about);
    QVERIFY(!about->parentWidget());
    QCOMPARE(about->windowTitle(), Texte(Attendus(true)[0]));
    // The pictures come from the resources: the banknote at its natural size, and the icon.
    const QPixmap billet = about->findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap();
    QCOMPARE(billet.deviceIndependentSize().toSize(), TailleBillet);
    QVERIFY(!about->windowIcon().isNull());
    QVERIFY(!m_fenetre->windowIcon().pixmap(32, 32).isNull());
    // Modeless: the main window still takes input.
    saisir("Emprunt", QStringLiteral("5"));
    QCOMPARE(m_fenetre->Feuille().Variables().Capital, 5.0);
}

void TestApropos::aboutIsRebuiltAtItsDesignSizeAfterClosing()
{
    for (const bool parOk : {true, false}) {
        About* about = About::Afficher();
        about->resize(800, 600);
        if (parOk) {
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                              Qt::LeftButton);
        } else {
            about->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!About::Ouverte());
        QTest::mouseClick(controle("Command1"), Qt::LeftButton);
        QVERIFY(About::Ouverte());
        QCOMPARE(About::Ouverte()->size(), Attendus(true)[0].boite.size());
        About::Ouverte()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestApropos::theIconPointerShowsOverTheAddressBoxOnly()
{
    About* about = About::Afficher();
    auto* adresse = about->findChild<QLabel*>(QStringLiteral("Label5"));
    QCOMPARE(adresse->text(), Adresse());
    QCOMPARE(adresse->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);
}

void TestApropos::theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens_data()
{
    // The stand-in xdg-open's exit status, -1 for none on PATH; whether the About window is
    // closed while xdg-open still runs; the window that shows the box, empty for none.
    QTest::addColumn<int>("statut");
    QTest::addColumn<bool>("aboutFermeAvant");
    QTest::addColumn<QString>("boiteSur");
    QTest::newRow("status 0") << 0 << false << "";
    QTest::newRow("status 3, no method") << 3 << false << "About";
    QTest::newRow("status 4, program failed") << 4 << false << "About";
    QTest::newRow("no xdg-open") << -1 << false << "About";
    QTest::newRow("status 4 after About closed") << 4 << true << "Tavrune";
    QTest::newRow("status 0 after About closed") << 0 << true << "";
}

void TestApropos::theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    QSKIP("the desktop opens links through xdg-open on Linux only");
#endif
    QFETCH(int, statut);
    QFETCH(bool, aboutFermeAvant);
    QFETCH(QString, boiteSur);
    // The stand-in notes its arguments, then waits until the test lets it end: a window that
    // waited for it would only get its click back once it had given up, after ten seconds.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.path();
    const QByteArray ancienPath = qgetenv("PATH");
    const auto remettre = qScopeGuard([&] { qputenv("PATH", ancienPath); });
    if (statut >= 0) {
        QFile script(chemin + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$*\" >> '%1/liens'\n"
                                    "i=0\n"
                                    "while [ ! -e '%1/fin' ] && [ $i -lt 200 ]; do sleep 0.05; "
                                    "i=$((i + 1)); done\n"
                                    "touch '%1/fini'\n"
                                    "exit %2\n")
                         .arg(chemin)
                         .arg(statut)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", chemin.toUtf8() + ':' + ancienPath);
    } else {
        qputenv("PATH", chemin.toUtf8());
    }
    const auto lire = [&](const char* nom) {
        QFile fichier(chemin + QLatin1Char('/') + QLatin1String(nom));
        return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
    };
    const auto boites = [] {
        QList<QMessageBox*> trouvees;
        for (QWidget* fenetre : QApplication::topLevelWidgets()) {
            if (auto* boite = qobject_cast<QMessageBox*>(fenetre);
                boite && boite->objectName() == QLatin1String("MessageMessagerie")) {
                trouvees << boite;
            }
        }
        return trouvees;
    };

    // Opened from the main window, which the box falls back on once the About window is closed.
    QTest::mouseClick(controle<QPushButton>("Command1"), Qt::LeftButton);
    About* about = About::Ouverte();
    QVERIFY(about);
    auto* adresse = about->findChild<QLabel*>(QStringLiteral("Label5"));
    // On the empty part of the box, right of the address.
    QTest::mouseClick(adresse, Qt::LeftButton, {},
                      QPoint(adresse->width() - 3, adresse->height() / 2));
    if (statut >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(lire("liens"), QStringLiteral("mailto:%1\n").arg(Adresse()),
                                  test::kAttente);
        QVERIFY(!QFile::exists(chemin + QStringLiteral("/fini")));
        QVERIFY(boites().isEmpty());
        QVERIFY(about->isVisible());
        if (aboutFermeAvant) {
            about->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!About::Ouverte());
        }
        QFile fin(chemin + QStringLiteral("/fin"));
        QVERIFY(fin.open(QIODevice::WriteOnly));
    }
    // Whatever the outcome, xdg-open is let go once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), test::kAttente);
    QCoreApplication::processEvents();

    const QList<QMessageBox*> trouvees = boites();
    if (boiteSur.isEmpty()) {
        QVERIFY(trouvees.isEmpty());
        return;
    }
    QCOMPARE(trouvees.size(), 1);
    QMessageBox* boite = trouvees.first();
    QCOMPARE(boite->parentWidget()->objectName(), boiteSur);
    QVERIFY(boite->isVisible());
    QCOMPARE(boite->windowModality(), Qt::WindowModal);
    QCOMPARE(boite->icon(), QMessageBox::Information);
    QCOMPARE(boite->text(), TexteMessagerie());
    QVERIFY(boite->textInteractionFlags() & Qt::TextSelectableByMouse);
    if (boiteSur == QLatin1String("About")) {
        // Modal to the About window only: the main window still takes input.
        saisir("Emprunt", QStringLiteral("5"));
        QCOMPARE(m_fenetre->Feuille().Variables().Capital, 5.0);
    }
    boite->close();
}

void TestApropos::theAddressPointerIsTheIconWithItsHotSpotInTheMiddle()
{
    About* about = About::Afficher();
    const QCursor pointeur = about->findChild<QLabel*>(QStringLiteral("Label5"))->cursor();
    QCOMPARE(pointeur.shape(), Qt::BitmapCursor);
    // The 32-pixel icon, drawn at the screen's density, with its hot spot at (16, 16).
    const QPixmap image = pointeur.pixmap();
    QCOMPARE(image.deviceIndependentSize().toSize(), QSize(32, 32));
    QCOMPARE(image.devicePixelRatio(), about->devicePixelRatioF());
    QCOMPARE(pointeur.hotSpot(), QPoint(16, 16));
    // Not an arrow drawn as a bitmap: the icon's own pixels, in the icon's colours.
    const QString fichier = about->devicePixelRatioF() > 1
                                ? QStringLiteral(":/tavrune/icone-64.png")
                                : QStringLiteral(":/tavrune/icone.png");
    QImage icone(fichier);
    icone.setDevicePixelRatio(about->devicePixelRatioF());
    // Both as a pixmap holds them, premultiplied by their alpha: the round trip loses a step on
    // faint pixels, by one more where Qt's conversion has no SSE2 (i386).
    QCOMPARE(image.toImage().convertToFormat(QImage::Format_ARGB32),
             QPixmap::fromImage(icone).toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestApropos::theMailBoxTextIsSelectableByMouseAndByKeyboard()
{
    // Without xdg-open on PATH nothing can open the link, and the box says where to write.
    QTemporaryDir vide;
    QVERIFY(vide.isValid());
    const QByteArray ancienPath = qgetenv("PATH");
    const auto remettre = qScopeGuard([&] { qputenv("PATH", ancienPath); });
    qputenv("PATH", vide.path().toUtf8());
    About* about = About::Afficher();
    QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QMessageBox* boite = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (boite = about->findChild<QMessageBox*>(QStringLiteral("MessageMessagerie"))),
        test::kAttente);
    QVERIFY(QTest::qWaitForWindowExposed(boite, test::kAttente));
    QLabel* texte = nullptr;
    for (QLabel* etiquette : boite->findChildren<QLabel*>()) {
        if (etiquette->text().contains(Adresse())) {
            texte = etiquette;
        }
    }
    QVERIFY(texte);
    const QString attendu = TexteMessagerie();
    QCOMPARE(texte->text(), attendu);
    // A click puts the text cursor into the text; from there the keyboard selects, then
    // copies.
    const QRect lignes =
        QFontMetrics(texte->font())
            .boundingRect(texte->contentsRect(), texte->alignment() | Qt::TextWordWrap, attendu);
    QTest::mouseClick(texte, Qt::LeftButton, {}, lignes.topLeft() + QPoint(1, 2));
    QCOMPARE(QApplication::focusWidget(), texte);
    // The text wraps: from the start of its first line to the end of its last.
    QTest::keyClick(texte, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(texte, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(texte->selectedText(), attendu);
    QTest::keyClick(texte, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), attendu);
    // The mouse selects a word with a double click.
    QTest::mouseClick(texte, Qt::LeftButton, {}, lignes.center());
    QVERIFY(texte->selectedText().isEmpty());
    QTest::mouseDClick(texte, Qt::LeftButton, {}, lignes.center());
    QVERIFY2(!texte->selectedText().isEmpty() &&
                 !texte->selectedText().contains(QLatin1Char(' ')) &&
                 attendu.contains(texte->selectedText()),
             qPrintable(texte->selectedText()));
    boite->close();
}

void TestApropos::thePictureIsAtItsNaturalSizeAndTwiceItsPixelsOnlyAtTwiceTheDensity()
{
    About* about = About::Afficher();
    auto* image = about->findChild<QLabel*>(QStringLiteral("Picture1"));
    const qreal densite = about->devicePixelRatioF();
    const bool dense = densite > 1;
    const QPixmap billet = image->pixmap();
    QCOMPARE(billet.deviceIndependentSize().toSize(), TailleBillet);
    QCOMPARE(billet.size(), TailleBillet * (dense ? 2 : 1));
    // Drawn unscaled from the top-left corner: a strip of the window-background colour one
    // pixel wide on the right and four high at the bottom.
    const QImage rendu = Rendu(*image).convertToFormat(QImage::Format_ARGB32);
    const QImage attendu = billet.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb fond = image->palette().color(QPalette::Base).rgb();
    QCOMPARE(QColor(fond), QApplication::palette().color(QPalette::Base));
    int differents = 0;
    for (int y = 0; y < rendu.height(); ++y) {
        for (int x = 0; x < rendu.width(); ++x) {
            const QRgb voulu = attendu.rect().contains(x, y) ? attendu.pixel(x, y) : fond;
            differents += rendu.pixel(x, y) != voulu;
        }
    }
    QCOMPARE(rendu.size(), Attendu(true, "Picture1").boite.size() * densite);
    QCOMPARE(differents, 0);
}

void TestApropos::aProposBringsTheOpenAboutWindowToTheFront()
{
    QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    About* about = About::Ouverte();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about, test::kAttente));
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get(), test::kAttente));
    QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    QCOMPARE(About::Ouverte(), about);
    QVERIFY(QTest::qWaitForWindowActive(about, test::kAttente));
}

void TestApropos::theProgramRunsUntilItsLastWindowCloses()
{
    QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    QPointer<About> about = About::Ouverte();
    Tavrune* fenetre = m_fenetre.release();
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    bool aboutEncoreOuvert = false;
    bool aboutFerme = false;
    QTimer::singleShot(0, fenetre, &QWidget::close);
    QTimer::singleShot(100, about, [&] {
        aboutEncoreOuvert = about && about->isVisible();
        aboutFerme = true;
        about->close();
    });
    // A safety net: the loop would otherwise run for ever if the program did not end.
    bool filet = false;
    QTimer::singleShot(10000, qApp, [&] {
        filet = true;
        QCoreApplication::quit();
    });
    QApplication::exec();
    QVERIFY(aboutEncoreOuvert);
    QVERIFY(aboutFerme);
    QVERIFY(!filet);
}

QTEST_MAIN(TestApropos)
#include "test_apropos.moc"
