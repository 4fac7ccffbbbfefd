// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own translations, loaded for the user's locale.

#include "traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tavrune {

QTranslator* ChargerTraductionsQt(const QLocale& locale)
{
    // Qt's own texts, the fields' context menus and the standard buttons, are all in qtbase.
    // The locale's languages are tried in turn (fr_FR, then fr), so that any French locale
    // gets the French texts; where none has a catalogue Qt keeps its English texts.
    auto traducteur = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!traducteur->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    QCoreApplication::installTranslator(traducteur.get());
    return traducteur.release();
}

} // namespace tavrune
