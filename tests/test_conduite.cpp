// SPDX-License-Identifier: GPL-3.0-or-later
// A random drive of both windows with a fixed seed: texts typed and pasted into any field, the
// unit and the insurance mode changed, "Calculer !" pressed, the About window opened and
// closed, warning boxes dismissed, the main window closed and opened again. After every event
// the windows must keep their promises, and by the end every control that a user can change or
// press must have been reached, so that a control no event reaches fails; a drive of a few dozen
// events is too short for that. Offscreen.
//
//   TAVRUNE_CONDUITE_EVENEMENTS  number of events (default 2000)
//   TAVRUNE_CONDUITE_SECONDES    or drive for this long instead, for a long run by hand; past
//                                five minutes, raise QTEST_FUNCTION_TIMEOUT (in milliseconds)
//   TAVRUNE_CONDUITE_GRAINE      the seed (default 20091001)

#include "about.h"
#include "fenetres_essais.h"
#include "tavrune.h"
#include "verification.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include <array>
#include <memory>
#include <random>

using namespace tavrune;

namespace {

/** The events of the drive, each with its weight in the draw. */
enum class Evenement
{
    Saisie,
    Collage,
    Effacement,
    Unite,
    Assurance,
    Calcul,
    About,
    Reouverture
};
constexpr std::array<std::pair<Evenement, int>, 8> Poids{{
    {Evenement::Saisie, 30},
    {Evenement::Collage, 6},
    {Evenement::Effacement, 10},
    {Evenement::Unite, 8},
    {Evenement::Assurance, 6},
    {Evenement::Calcul, 25},
    {Evenement::About, 4},
    {Evenement::Reouverture, 1},
}};

int Entier(const char* variable, int defaut)
{
    bool ok = false;
    const int valeur = qEnvironmentVariableIntValue(variable, &ok);
    return ok ? valeur : defaut;
}

} // namespace

/** What an event leaves for the checks to look at. */
enum class Suite
{
    /** Nothing that the checks do not always look at. */
    Rien,
    /** The results must be empty: a field's text changed, the unit or the insurance mode was
     * picked, or the window was opened afresh. */
    ResultatsVides,
    /** « Calculer ! » was pressed. */
    Calcul
};

class TestConduite : public QObject
{
    Q_OBJECT

private slots:
    void randomEventsKeepEveryPromiseOfTheWindows();

private:
    template <class T = QWidget> T* controle(const char* nom) const
    {
        return test::Controle<T>(*m_fenetre, nom);
    }
    int tirer(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_generateur); }
    QString texteAuHasard(int longueur);
    QLineEdit* champAuHasard();
    void ouvrir();
    void fermer();
    QMessageBox* boiteOuverte() const;
    bool resultatsVides() const { return test::ResultatsVides(*m_fenetre); }

    Evenement tirerEvenement();
    Suite jouer(Evenement evenement);
    Suite taper(QLineEdit* champ);
    Suite coller(QLineEdit* champ);
    Suite effacer(QLineEdit* champ);
    Suite changerUnite();
    Suite changerAssurance();
    Suite calculer();
    Suite ouvrirOuFermerAbout();
    Suite rouvrir();
    Suite fermerBoite();

    void verifier(Suite suite);
    void verifierPromessesPermanentes();
    void verifierCalcul();
    QStringList jamaisAtteints();

    std::mt19937 m_generateur;
    std::unique_ptr<Tavrune> m_fenetre;
    bool m_aboutOuverte = false;
    int m_calculs = 0;
    int m_echecs = 0;
    /** The controls that the events have acted on. */
    QSet<QString> m_atteints;
};

QString TestConduite::texteAuHasard(int longueur)
{
    // Half the time a number as a user types one, so that many calculations go through.
    if (tirer(2) == 0) {
        QString nombre = QString::number(tirer(200000));
        if (tirer(2) == 0) {
            nombre += (tirer(2) == 0 ? QLatin1Char(',') : QLatin1Char('.')) +
                      QString::number(tirer(1000));
        }
        return nombre.left(std::max(longueur, 1));
    }
    // Digits and separators most often, then what a user may also type or paste.
    static const QString ordinaires = QStringLiteral("0123456789012345678901234567890.,. -+");
    static const QString autres =
        QStringLiteral("abcemoxEZ€é%*/()'\t\u00A0\u202F\u2009\u00B2\U0001F4B6");
    QString texte;
    for (int i = 0; i < longueur; ++i) {
        const QString& source = tirer(6) == 0 ? autres : ordinaires;
        const int indice = tirer(static_cast<int>(source.size()));
        // Keep surrogate pairs whole.
        if (source.at(indice).isHighSurrogate() && indice + 1 < source.size()) {
            texte += source.mid(indice, 2);
        } else if (!source.at(indice).isLowSurrogate()) {
            texte += source.at(indice);
        }
    }
    return texte;
}

QLineEdit* TestConduite::champAuHasard()
{
    // The insurance field that the mode shows; the other cannot be reached.
    const char* assurance =
        controle<QRadioButton>("Option1_1")->isChecked() ? "Assutaux" : "Assucout";
    const std::array<const char*, 4> champs{"Emprunt", "Pret", "Duree", assurance};
    return controle<QLineEdit>(champs[static_cast<std::size_t>(tirer(4))]);
}

void TestConduite::ouvrir()
{
    m_fenetre = std::make_unique<Tavrune>();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get(), test::kAttente));
}

void TestConduite::fermer()
{
    m_fenetre->close();
    m_fenetre.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QMessageBox* TestConduite::boiteOuverte() const
{
    auto* boite = m_fenetre->findChild<QMessageBox*>(QStringLiteral("MessageEchec"));
    return boite && boite->isVisible() ? boite : nullptr;
}

Evenement TestConduite::tirerEvenement()
{
    int totalPoids = 0;
    for (const auto& [evenement, poids] : Poids) {
        totalPoids += poids;
    }
    int tirage = tirer(totalPoids);
    for (const auto& [evenement, poids] : Poids) {
        if (tirage < poids) {
            return evenement;
        }
        tirage -= poids;
    }
    return Poids.front().first;
}

Suite TestConduite::jouer(Evenement evenement)
{
    // A field is drawn before every event, whether the event uses it or not. A seed names one
    // drive: drawing it only for the events that type would play other drives.
    QLineEdit* champ = champAuHasard();
    switch (evenement) {
    case Evenement::Saisie:
        return taper(champ);
    case Evenement::Collage:
        return coller(champ);
    case Evenement::Effacement:
        return effacer(champ);
    case Evenement::Unite:
        return changerUnite();
    case Evenement::Assurance:
        return changerAssurance();
    case Evenement::Calcul:
        return calculer();
    case Evenement::About:
        return ouvrirOuFermerAbout();
    case Evenement::Reouverture:
        return rouvrir();
    }
    return Suite::Rien;
}

Suite TestConduite::taper(QLineEdit* champ)
{
    m_atteints.insert(champ->objectName());
    champ->setFocus();
    const QString avant = champ->text();
    // Typed key by key, printable ASCII only as a keyboard would send it.
    QString texte = texteAuHasard(1 + tirer(8));
    texte.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() > 0x7E; });
    if (texte.isEmpty()) {
        texte = QStringLiteral("7");
    }
    if (tirer(2) == 0) {
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(champ, texte);
    return champ->text() != avant ? Suite::ResultatsVides : Suite::Rien;
}

Suite TestConduite::coller(QLineEdit* champ)
{
    m_atteints.insert(champ->objectName());
    champ->setFocus();
    const QString avant = champ->text();
    // Now and then a paste as long as a field takes.
    const int longueur = tirer(10) == 0 ? 1 + tirer(32767) : 1 + tirer(40);
    QGuiApplication::clipboard()->setText(texteAuHasard(longueur));
    if (tirer(2) == 0) {
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
    return champ->text() != avant ? Suite::ResultatsVides : Suite::Rien;
}

Suite TestConduite::effacer(QLineEdit* champ)
{
    m_atteints.insert(champ->objectName());
    champ->setFocus();
    const QString avant = champ->text();
    const std::array<Qt::Key, 2> touches{Qt::Key_Backspace, Qt::Key_Delete};
    QTest::keyClick(champ, tirer(2) == 0 ? Qt::Key_End : Qt::Key_Home);
    if (tirer(3) == 0) {
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClick(champ, touches[static_cast<std::size_t>(tirer(2))]);
    return champ->text() != avant ? Suite::ResultatsVides : Suite::Rien;
}

Suite TestConduite::changerUnite()
{
    auto* multi = controle<QComboBox>("Multi");
    m_atteints.insert(multi->objectName());
    multi->setFocus();
    const QString avant = multi->currentText();
    switch (tirer(4)) {
    case 0:
        QTest::keyClick(multi, tirer(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
        break;
    case 1:
        QTest::keyClick(multi, tirer(2) == 0 ? Qt::Key_End : Qt::Key_Home);
        break;
    case 2: {
        QWheelEvent molette(QPointF(5, 5), multi->mapToGlobal(QPointF(5, 5)), QPoint(),
                            QPoint(0, tirer(2) == 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
        QApplication::sendEvent(multi, &molette);
        break;
    }
    default:
        QTest::keyClick(multi, tirer(2) == 0 ? Qt::Key_M : Qt::Key_A);
        break;
    }
    // Only a change of the entry shown is sure to be a pick.
    return multi->currentText() != avant ? Suite::ResultatsVides : Suite::Rien;
}

Suite TestConduite::changerAssurance()
{
    const bool taux = controle<QRadioButton>("Option1_1")->isChecked();
    const char* option = taux ? "Option1_2" : "Option1_1";
    m_atteints.insert(QString::fromUtf8(option));
    QTest::mouseClick(controle(option), Qt::LeftButton);
    return Suite::ResultatsVides;
}

Suite TestConduite::calculer()
{
    m_atteints.insert(QStringLiteral("Calculer"));
    QTest::mouseClick(controle("Calculer"), Qt::LeftButton);
    ++m_calculs;
    m_echecs += boiteOuverte() != nullptr;
    return Suite::Calcul;
}

Suite TestConduite::ouvrirOuFermerAbout()
{
    if (About* about = About::Ouverte(); about && tirer(2) == 0) {
        m_atteints.insert(QStringLiteral("CommandOK"));
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                          Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_aboutOuverte = false;
    } else {
        m_atteints.insert(QStringLiteral("Command1"));
        QTest::mouseClick(controle("Command1"), Qt::LeftButton);
        m_aboutOuverte = true;
    }
    return Suite::Rien;
}

Suite TestConduite::rouvrir()
{
    fermer();
    ouvrir();
    return Suite::ResultatsVides;
}

Suite TestConduite::fermerBoite()
{
    QTest::mouseClick(boiteOuverte()->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Suite::Rien;
}

void TestConduite::verifier(Suite suite)
{
    switch (suite) {
    case Suite::Rien:
        break;
    case Suite::ResultatsVides:
        QVERIFY2(resultatsVides(), "an event that empties the results left some on screen");
        break;
    case Suite::Calcul:
        verifierCalcul();
        break;
    }
    // A warning box comes only from the calculation just made.
    if (suite != Suite::Calcul) {
        QVERIFY(!boiteOuverte());
    }
    QCOMPARE(About::Ouverte() != nullptr, m_aboutOuverte);
    verifierPromessesPermanentes();
}

void TestConduite::verifierPromessesPermanentes()
{
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    QVERIFY(std::count_if(fenetres.begin(), fenetres.end(), [](QWidget* w) {
                return qobject_cast<About*>(w) && w->isVisible();
            }) <= 1);
    // The unit shown is one of the units, and the one in use.
    const std::string montree = controle<QComboBox>("Multi")->currentText().toStdString();
    const auto unite = std::find_if(std::begin(Unites), std::end(Unites),
                                    [&](const Unite& u) { return u.texte == montree; });
    QVERIFY2(unite != std::end(Unites), montree.c_str());
    QCOMPARE(m_fenetre->Feuille().Variables().Multiplicateur, unite->mois);
    QVERIFY(m_fenetre->Feuille().PassesTEG() <= FeuilleCalcul::PassesMaxTEG);
    QCOMPARE(controle("Assutaux")->isVisible(), controle<QRadioButton>("Option1_1")->isChecked());
    QCOMPARE(controle("Assucout")->isVisible(), controle<QRadioButton>("Option1_2")->isChecked());
}

void TestConduite::verifierCalcul()
{
    const FeuilleCalcul& feuille = m_fenetre->Feuille();
    if (QMessageBox* boite = boiteOuverte()) {
        // One box, naming the cause, and nothing shown.
        QCOMPARE(m_fenetre->findChildren<QMessageBox*>().size(), 1);
        const std::string_view message = MessageEchec(feuille.Echec());
        QVERIFY(!message.empty());
        QCOMPARE(boite->text(),
                 QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        QVERIFY(resultatsVides());
        return;
    }
    QCOMPARE(feuille.Echec(), EchecCalcul::Aucun);
    const QStringList textes = test::TextesResultats(*m_fenetre);
    std::array<std::string, NbResultats> enUtf8;
    std::transform(textes.begin(), textes.end(), enUtf8.begin(),
                   [](const QString& texte) { return texte.toStdString(); });
    const std::size_t faux = verification::PremierResultatNonConforme(
        feuille, enUtf8, QLocale::system().decimalPoint().toStdString());
    if (faux != NbResultats) {
        QFAIL(qPrintable(QStringLiteral("%1 shows «%2»")
                             .arg(QString::fromUtf8(NomsResultats[faux]),
                                  textes.value(static_cast<qsizetype>(faux)))));
    }
}

QStringList TestConduite::jamaisAtteints()
{
    // What a user can change or press takes the focus, but for the result fields, which are
    // read-only; the About window is opened for the look if it is closed.
    const bool ouverte = About::Ouverte() != nullptr;
    About* about = About::Afficher();
    QStringList jamais;
    for (const QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(about)}) {
        for (const QWidget* widget : test::ControlesNommes(*fenetre)) {
            if (test::ActionnableParUtilisateur(*widget) &&
                !m_atteints.contains(widget->objectName())) {
                jamais << widget->objectName();
            }
        }
    }
    if (!ouverte) {
        about->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return jamais;
}

void TestConduite::randomEventsKeepEveryPromiseOfTheWindows()
{
    m_generateur.seed(
        static_cast<std::mt19937::result_type>(Entier("TAVRUNE_CONDUITE_GRAINE", 20091001)));
    const int evenements = Entier("TAVRUNE_CONDUITE_EVENEMENTS", 2000);
    const qint64 secondes = Entier("TAVRUNE_CONDUITE_SECONDES", 0);
    ouvrir();
    QElapsedTimer chrono;
    chrono.start();
    int fait = 0;
    for (; secondes > 0 ? chrono.elapsed() < secondes * 1000 : fait < evenements; ++fait) {
        // A warning box is modal to the main window: dismissing it is all the user can do there.
        verifier(boiteOuverte() ? fermerBoite() : jouer(tirerEvenement()));
        if (QTest::currentTestFailed()) {
            qWarning("failed at event %d", fait);
            return;
        }
    }
    qInfo("%d events, %d calculations of which %d failed with a cause, in %.1f s", fait, m_calculs,
          m_echecs, static_cast<double>(chrono.elapsed()) / 1000);
    // A control that no event reaches is never driven.
    const QStringList jamais = jamaisAtteints();
    if (About* about = About::Ouverte()) {
        about->close();
    }
    fermer();
    QVERIFY2(jamais.isEmpty(), qPrintable(QStringLiteral("never reached by the drive: %1")
                                              .arg(jamais.join(QStringLiteral(", ")))));
}

QTEST_MAIN(TestConduite)
#include "test_conduite.moc"
