// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: its command line, the display check, and what the application carries
// for the desktop, held against the files that the package installs.

#include "attente_essais.h"
#include "demarrage.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QIcon>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

using namespace tavrune;

namespace {

/** Returns the text of a file of the source tree. */
QString Source(const QString& chemin)
{
    // TAVRUNE_SOURCE_DIR is compiled in, so chemin is relative to the root of the source tree and
    // the test can run from any working directory.
    QFile fichier(QStringLiteral(TAVRUNE_SOURCE_DIR "/") + chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        // A file that cannot be read aborts the whole run: an empty text returned here would
        // surface later as a puzzling mismatch in a comparison.
        qFatal("cannot read %s", qPrintable(chemin));
    }
    return QString::fromUtf8(fichier.readAll());
}

/** Returns the first capture of motif in texte, or an empty text. */
QString Capture(const QString& texte, const QString& motif)
{
    // The multiline option lets ^ and $ match at every line, so a pattern is found anywhere in the
    // file. Only the first match counts, which in the changelog is the topmost entry.
    return QRegularExpression(motif, QRegularExpression::MultilineOption).match(texte).captured(1);
}

/** A temporary file standing for the terminal, read back as text. */
class Terminal
{
public:
    // tmpfile opens for both writing and reading, which lets texte() read back what the program
    // wrote through the same stream.
    Terminal() : m_fichier(std::tmpfile()) {}
    // Closing the stream also deletes the temporary file.
    ~Terminal() { std::fclose(m_fichier); }
    // A copy would hold the same stream and close it a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    std::FILE* fichier() const { return m_fichier; }
    QString texte() const
    {
        // C requires a flush or a repositioning between writing and reading on one stream. The
        // rewind also makes each call read from the start, whatever was read before.
        std::fflush(m_fichier);
        std::rewind(m_fichier);
        QByteArray octets;
        char morceau[256];
        // The loop ends when fread returns 0, at the end of the file. A text of 300 bytes comes as
        // pieces of 256 and 44.
        while (const std::size_t lus = std::fread(morceau, 1, sizeof morceau, m_fichier)) {
            octets.append(morceau, static_cast<qsizetype>(lus));
        }
        // Decoded once all the bytes are together, since a character of several bytes may lie
        // across two pieces.
        return QString::fromLocal8Bit(octets);
    }

private:
    std::FILE* m_fichier;
};

/** Leaves the process with none of the variables through which Qt finds a display. */
void SansAffichage()
{
    // QT_QPA_PLATFORM goes too, because a platform such as offscreen needs no display server. The
    // change holds for the whole process, so a test that wants one of these variables sets it
    // after this call.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        qunsetenv(variable);
    }
}

} // namespace

class TestDemarrage : public QObject
{
    Q_OBJECT

private slots:
    void aDisplayIsNamedByAnyOfThreeVariables_data();
    void aDisplayIsNamedByAnyOfThreeVariables();
    void withoutADisplayTheProgramEndsWithOneLineSayingWhy();
    void aNamedDisplayThatNoPlatformStartsOnIsNamedInTheLine_data();
    void aNamedDisplayThatNoPlatformStartsOnIsNamedInTheLine();
    void helpAndVersionAnswerWithoutADisplay_data();
    void helpAndVersionAnswerWithoutADisplay();
    // The only test that expects an application object. It comes last, as Qt Test runs the slots
    // in the order of their declaration.
    void underTheOffscreenPlatformTheProgramOpensItsWindowAndCarriesWhatThePackageInstalls();
};

void TestDemarrage::aDisplayIsNamedByAnyOfThreeVariables_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("plateforme");
    QTest::addColumn<bool>("affichage");
    // A null text: the variable is not set at all.
    QTest::newRow("none") << QString() << QString() << QString() << false;
    // Unlike a null text, an empty one sets the variable, to nothing; that counts as no display.
    QTest::newRow("all three empty") << ""
                                     << ""
                                     << "" << false;
    QTest::newRow("X11 only") << ":0" << QString() << QString() << true;
    QTest::newRow("Wayland only") << QString() << "wayland-0" << QString() << true;
    QTest::newRow("offscreen only") << QString() << QString() << "offscreen" << true;
    // An empty variable must not hide another one that names a display.
    QTest::newRow("empty X11, Wayland") << ""
                                        << "wayland-0"
                                        << "" << true;
    QTest::newRow("X11 and Wayland") << ":1"
                                     << "wayland-1" << QString() << true;
}

void TestDemarrage::aDisplayIsNamedByAnyOfThreeVariables()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, plateforme);
    QFETCH(bool, affichage);
    // Starts empty rather than as a copy of the process's environment, so the result does not
    // depend on the session that runs the test.
    QProcessEnvironment environnement;
    environnement.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    const std::pair<const char*, QString> variables[] = {
        {"DISPLAY", display}, {"WAYLAND_DISPLAY", wayland}, {"QT_QPA_PLATFORM", plateforme}};
    for (const auto& [nom, valeur] : variables) {
        // isNull, not isEmpty: an empty text still has to be inserted.
        if (!valeur.isNull()) {
            environnement.insert(QString::fromLatin1(nom), valeur);
        }
    }
    const QString absence = AbsenceAffichage(environnement);
    // An empty answer means that a display is named; otherwise the answer is the message for the
    // user.
    QCOMPARE(absence.isEmpty(), affichage);
    if (!affichage) {
        // One line that tells the user what is missing.
        QVERIFY(!absence.contains(QLatin1Char('\n')));
        QVERIFY(absence.contains(QLatin1String("affichage")));
        QVERIFY(absence.contains(QLatin1String("DISPLAY")));
        QVERIFY(absence.contains(QLatin1String("WAYLAND_DISPLAY")));
    }
}

void TestDemarrage::withoutADisplayTheProgramEndsWithOneLineSayingWhy()
{
    SansAffichage();
    int argc = 1;
    // A writable array, since Qt takes argv as non-const and may remove the options it recognises.
    char nom[] = "tavrune";
    char* argv[] = {nom, nullptr};
    Terminal sortie;
    Terminal erreurs;
    const Demarrage demarrage = Demarrer(argc, argv, sortie.fichier(), erreurs.fichier());
    QVERIFY(!demarrage.application);
    // The check has to come before any application object is made: QApplication aborts the process
    // itself when it finds no platform to start on.
    QVERIFY(!QCoreApplication::instance());
    QCOMPARE(demarrage.statut, 1);
    QCOMPARE(sortie.texte(), QString());
    const QString message = erreurs.texte();
    // One line break in all, and at the very end: together the two checks prove exactly one
    // complete line.
    QCOMPARE(message.count(QLatin1Char('\n')), 1);
    QVERIFY(message.endsWith(QLatin1Char('\n')));
    QVERIFY(message.contains(QLatin1String("affichage")));
}

void TestDemarrage::aNamedDisplayThatNoPlatformStartsOnIsNamedInTheLine_data()
{
    // Each entry is written NAME=value and is split by the test.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ligne");
    const QString debut = QStringLiteral("tavrune : impossible d'ouvrir une fenêtre, ");
    const QString fin =
        QStringLiteral(" ; vérifiez que la session graphique est ouverte et accessible.");
    QTest::newRow("X11") << QStringList{"DISPLAY=:97"} << QStringList{}
                         << debut + "l'affichage graphique nommé est injoignable (DISPLAY=:97)" +
                                fin;
    // The empty DISPLAY is left out of the parentheses; only the variable with a value is named.
    QTest::newRow("Wayland and an empty X11")
        << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=wayland-9"} << QStringList{}
        << debut + "l'affichage graphique nommé est injoignable (WAYLAND_DISPLAY=wayland-9)" + fin;
    // Once a platform is asked for, the sentence changes and the platform is named ahead of the
    // display.
    QTest::newRow("a platform asked for")
        << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:97"} << QStringList{}
        << debut +
               "la plateforme graphique demandée ne démarre pas sur l'affichage nommé "
               "(QT_QPA_PLATFORM=xcb, DISPLAY=:97)" +
               fin;
    // Qt's options, with one dash or two, come before its variables.
    QTest::newRow("Qt's options")
        << QStringList{"QT_QPA_PLATFORM=offscreen"}
        << QStringList{"-platform", "inconnue", "--display", ":3"}
        << debut +
               "la plateforme graphique demandée ne démarre pas sur l'affichage nommé "
               "(-platform inconnue, -display :3)" +
               fin;
}

void TestDemarrage::aNamedDisplayThatNoPlatformStartsOnIsNamedInTheLine()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, ligne);
    QProcessEnvironment environnement;
    for (const QString& variable : variables) {
        // Splits at the first equals sign only: "DISPLAY=:97" gives ":97", and "DISPLAY=" gives an
        // empty value that is still inserted.
        environnement.insert(variable.section(QLatin1Char('='), 0, 0),
                             variable.section(QLatin1Char('='), 1));
    }
    // The program's name takes the first place, as in a real command line.
    arguments.prepend(QStringLiteral("tavrune"));
    // Called directly with a made-up environment and arguments, so no platform has to fail for the
    // line to be checked.
    QCOMPARE(EchecAffichage(environnement, arguments), ligne);
}

void TestDemarrage::helpAndVersionAnswerWithoutADisplay_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("version");
    QTest::newRow("--version") << QByteArrayList{"--version"} << true;
    QTest::newRow("-v") << QByteArrayList{"-v"} << true;
    QTest::newRow("--help") << QByteArrayList{"--help"} << false;
    QTest::newRow("-h") << QByteArrayList{"-h"} << false;
    // The option is found even when it is not the first argument.
    QTest::newRow("after another argument") << QByteArrayList{"pret.txt", "--version"} << true;
}

void TestDemarrage::helpAndVersionAnswerWithoutADisplay()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, version);
    SansAffichage();
    arguments.prepend("tavrune");
    std::vector<char*> argv;
    // By reference, because argv points into the arrays' own buffers: copies would be gone after
    // each turn. The list must not change from here until Demarrer returns.
    for (QByteArray& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The closing null is not counted in argc: for "tavrune pret.txt --version" argc is 3 and argv
    // holds 4 pointers.
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    Terminal sortie;
    Terminal erreurs;
    const Demarrage demarrage = Demarrer(argc, argv.data(), sortie.fichier(), erreurs.fichier());
    QVERIFY(!demarrage.application);
    QCOMPARE(demarrage.statut, 0);
    QCOMPARE(erreurs.texte(), QString());
    const QString texte = sortie.texte();
    if (version) {
        // The version of the package's newest changelog entry.
        const QString attendue = Capture(Source(QStringLiteral("packaging/changelog")),
                                         QStringLiteral("^tavrune \\(([^)]+)\\)"));
        // Without a match the capture is empty, and the comparison below would blame the program's
        // output instead of the changelog.
        QVERIFY(!attendue.isEmpty());
        QCOMPARE(texte, QStringLiteral("tavrune %1\n").arg(attendue));
    } else {
        QVERIFY(texte.startsWith(QLatin1String("Usage : tavrune")));
        for (const char* mot : {"-h, --help", "-v, --version"}) {
            QVERIFY2(texte.contains(QLatin1String(mot)), mot);
        }
    }
}

void TestDemarrage::
    underTheOffscreenPlatformTheProgramOpensItsWindowAndCarriesWhatThePackageInstalls()
{
    SansAffichage();
    // Set after SansAffichage, which would otherwise remove it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Arguments other than help and version are ignored.
    int argc = 2;
    char nom[] = "tavrune";
    char autre[] = "--pret=100000";
    char* argv[] = {nom, autre, nullptr};
    Terminal sortie;
    Terminal erreurs;
    // Not const, unlike in the other tests, because the application is released before the end.
    Demarrage demarrage = Demarrer(argc, argv, sortie.fichier(), erreurs.fichier());
    QVERIFY(demarrage.application);
    QCOMPARE(QCoreApplication::instance(), demarrage.application.get());
    QCOMPARE(sortie.texte(), QString());
    QCOMPARE(erreurs.texte(), QString());

    // The id under which the package installs the desktop entry and the metainfo.
    const QString id = Capture(Source(QStringLiteral("packaging/CMakeLists.txt")),
                               QStringLiteral("^set\\(tavrune_id (\\S+)\\)"));
    QVERIFY(!id.isEmpty());
    QCOMPARE(QGuiApplication::desktopFileName(), id);
    const QString entree = Source(QStringLiteral("packaging/%1.desktop").arg(id));
    QCOMPARE(Capture(Source(QStringLiteral("packaging/%1.metainfo.xml").arg(id)),
                     QStringLiteral("<id>([^<]+)</id>")),
             id);
    QCOMPARE(QCoreApplication::applicationName(), Capture(entree, QStringLiteral("^Name=(.+)$")));
    QCOMPARE(QCoreApplication::applicationVersion(),
             Capture(Source(QStringLiteral("packaging/changelog")),
                     QStringLiteral("^tavrune \\(([^)]+)\\)")));

    // Qt's own texts, here a text field's menu entry, speak the locale's language: the French
    // one that the test is given whole (tests/CMakeLists.txt), since Qt reads it as it starts.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Annuler"));

    const QIcon icone = QApplication::windowIcon();
    QVERIFY(!icone.isNull());
    // QIcon does not enlarge a picture beyond its source, so this size proves that the icon has
    // one of at least 32 pixels.
    QCOMPARE(icone.pixmap(QSize(32, 32)).size(), QSize(32, 32));

    // The windows' default face, the classic dialog face at 8.25 pt: 11 pixels at 96 dots per
    // inch, regular; where it is missing, the metric-compatible Liberation Sans.
    const QFont police = QApplication::font();
    // QFont answers -1 here when its size was set in points, so the size must have been given in
    // pixels.
    QCOMPARE(police.pixelSize(), 11);
    QCOMPARE(police.weight(), QFont::Normal);
    QVERIFY(!police.italic());
    // QFontInfo tells the face actually found on the system, where QFont would only repeat the one
    // requested.
    const QString famille = QFontInfo(police).family();
    QVERIFY2(famille == QLatin1String("MS Sans Serif") ||
                 famille == QLatin1String("Liberation Sans"),
             qPrintable(famille));

    // The main window is open, and closing it ends the event loop and destroys it.
    QWidgetList fenetres = QApplication::topLevelWidgets();
    // topLevelWidgets also lists hidden windows, which do not count as open.
    fenetres.removeIf([](const QWidget* w) { return !w->isVisible(); });
    QCOMPARE(fenetres.size(), 1);
    // Becomes null when the window is destroyed, which is what the end of the test checks.
    QPointer<QWidget> fenetre = fenetres.first();
    QCOMPARE(fenetre->objectName(), QStringLiteral("Tavrune"));
    QVERIFY(QTest::qWaitForWindowExposed(fenetre, test::kAttente));
    // Queued rather than called, so that the window closes while the event loop is running and can
    // end it.
    QTimer::singleShot(0, fenetre, &QWidget::close);
    // A safety net: the loop would otherwise run for ever if closing did not end it.
    bool filet = false;
    QTimer::singleShot(10000, qApp, [&] {
        filet = true;
        QCoreApplication::quit();
    });
    // quit() gives 0 as well, so only filet tells a normal end from the safety net's.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!filet);
    // A deletion requested as the loop ended may still be pending; it is carried out here, before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fenetre);
    // Destroyed while argc, argv and both streams still exist, as Qt requires of the first two.
    // The safety net's timer, which refers to a local variable, can no longer fire after this.
    demarrage.application.reset();
    qunsetenv("QT_QPA_PLATFORM");
}

// This variant of main makes no application object: Demarrer makes its own, and Qt allows only one
// at a time.
QTEST_APPLESS_MAIN(TestDemarrage)
#include "test_demarrage.moc"
