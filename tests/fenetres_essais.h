// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window suites share: finding a control of the design by name, and reading the six
// result fields.

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>

namespace tavrune::test {

/** The result fields, in the order in which a calculation writes them. */
constexpr std::array<const char*, 6> NomsResultats{"Mens_HA",   "Cout_Interet", "Assutext",
                                                   "Mens_Assu", "Coutotal",     "Teff"};

/** Returns the control of that name and kind in fenetre; a test that names a missing one stops. */
template <class T = QWidget> T* Controle(const QWidget& fenetre, const char* nom)
{
    T* widget = fenetre.findChild<T*>(QString::fromUtf8(nom));
    if (!widget) {
        qFatal("no control %s", nom);
    }
    return widget;
}

/** Returns the texts of the six result fields. */
inline QStringList TextesResultats(const QWidget& fenetre)
{
    QStringList textes;
    for (const char* nom : NomsResultats) {
        textes << Controle<QLineEdit>(fenetre, nom)->text();
    }
    return textes;
}

/** Returns whether the six result fields are empty. */
inline bool ResultatsVides(const QWidget& fenetre)
{
    const QStringList textes = TextesResultats(fenetre);
    return std::all_of(textes.begin(), textes.end(), [](const QString& t) { return t.isEmpty(); });
}

} // namespace tavrune::test
