// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window suites share: finding a control of the design by name, and reading the result
// fields.

#include "tavrune.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>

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

} // namespace tavrune::test
