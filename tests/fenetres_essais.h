// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window suites share besides the hand-written tables of attendus_fenetres.h, in this
// order: finding a control by its name in a built window and reading the result fields; the
// controls of a window that the design names, and those of them that no row of its table holds;
// the picture of a widget alone; and the main window opened afresh for each test, with what a
// user does to it.

#include "about.h"
#include "attendus_fenetres.h"
#include "attente_essais.h"
#include "pret_type.h"
#include "tavrune.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <span>

namespace tavrune::test {

/** Returns the control of that name and kind in fenetre; a test that names a missing one stops. */
template <class T = QWidget> T* Controle(const QWidget& fenetre, const char* nom)
{
    T* widget = fenetre.findChild<T*>(QString::fromUtf8(nom));
    if (!widget) {
        qFatal("no control %s", nom);
    }
    return widget;
}

/** Returns the texts of the result fields, in the order of NomsResultats. */
inline QStringList TextesResultats(const QWidget& fenetre)
{
    QStringList textes;
    for (const char* nom : NomsResultats) {
        textes << Controle<QLineEdit>(fenetre, nom)->text();
    }
    return textes;
}

/** Returns whether every result field is empty. */
inline bool ResultatsVides(const QWidget& fenetre)
{
    const QStringList textes = TextesResultats(fenetre);
    return std::all_of(textes.begin(), textes.end(), [](const QString& t) { return t.isEmpty(); });
}

/** Returns the controls of a window that the design names: its named descendants, without the
 * parts that Qt makes inside its widgets. */
inline QList<QWidget*> ControlesNommes(const QWidget& fenetre)
{
    QList<QWidget*> controles;
    for (QWidget* widget : fenetre.findChildren<QWidget*>()) {
        const QString nom = widget->objectName();
        // Hidden labels that only name their buddy for screen readers are no controls.
        const auto* etiquette = qobject_cast<const QLabel*>(widget);
        if (!nom.isEmpty() && !nom.startsWith(QLatin1String("qt_")) &&
            widget->window() == &fenetre &&
            !(etiquette && etiquette->buddy() && widget->isHidden())) {
            controles << widget;
        }
    }
    return controles;
}

/** Returns the names of the controls of a window that the design names and that no row of the
 * window's table holds: a suite that walks the table would pass over them. */
inline QStringList ControlesSansLigne(const QWidget& fenetre, bool about)
{
    const std::span<const ControleAttendu> attendus = Attendus(about);
    QStringList sansLigne;
    for (const QWidget* widget : ControlesNommes(fenetre)) {
        const QByteArray nom = widget->objectName().toUtf8();
        if (std::none_of(attendus.begin(), attendus.end(),
                         [&](const ControleAttendu& attendu) { return nom == attendu.nom; })) {
            sansLigne << widget->objectName();
        }
    }
    return sansLigne;
}

/** Returns whether a user can change or press the control: it takes the focus and is no
 * read-only result field. */
inline bool ActionnableParUtilisateur(const QWidget& widget)
{
    const auto* champ = qobject_cast<const QLineEdit*>(&widget);
    return widget.focusPolicy() != Qt::NoFocus && !(champ && champ->isReadOnly());
}

/** Returns the picture of a widget alone, without its children, in device pixels. */
inline QImage Rendu(QWidget& widget)
{
    const qreal densite = widget.devicePixelRatioF();
    QImage image(widget.size() * densite, QImage::Format_ARGB32);
    image.setDevicePixelRatio(densite);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

/** The main window, opened afresh for each test, and what a user does to it. A suite calls
 * ouvrir() from its init() and fermer() from its cleanup(). */
class EssaiFenetre
{
protected:
    void ouvrir()
    {
        m_fenetre = std::make_unique<Tavrune>();
        m_fenetre->show();
        m_fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get(), test::kAttente));
    }
    void fermer()
    {
        if (About* about = About::Ouverte()) {
            about->close();
        }
        m_fenetre.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T = QWidget> T* controle(const char* nom) const
    {
        return Controle<T>(*m_fenetre, nom);
    }
    void saisir(const char* nom, const QString& texte) { QTest::keyClicks(controle(nom), texte); }
    /** Types the type loan, with its insurance in the mode that is selected. */
    void saisirPretType()
    {
        const bool modeTaux = controle<QRadioButton>("Option1_1")->isChecked();
        saisir("Emprunt", QString::fromStdString(PretType.capital));
        saisir("Pret", QString::fromStdString(PretType.taux));
        saisir("Duree", QString::fromStdString(PretType.duree));
        saisir(modeTaux ? "Assutaux" : "Assucout",
               QString::fromStdString(modeTaux ? AssuranceTauxType : AssuranceMontantType));
    }
    void calculer() { QTest::mouseClick(controle<QPushButton>("Calculer"), Qt::LeftButton); }
    QStringList textesResultats() const { return TextesResultats(*m_fenetre); }
    bool resultatsVides() const { return ResultatsVides(*m_fenetre); }

    std::unique_ptr<Tavrune> m_fenetre;
};

} // namespace tavrune::test
