// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's own translations, which make the fields' context menus and the standard buttons speak
// the user's language.

#include <QLocale>

class QTranslator;

namespace tavrune {

/** Loads and installs Qt's own translations for the language of locale, from Qt's translations
 * folder, so that context menus and standard buttons speak it. Returns the translator, owned by
 * the application, or nullptr where Qt has no catalogue for that language. */
QTranslator* ChargerTraductionsQt(const QLocale& locale = QLocale::system());

} // namespace tavrune
