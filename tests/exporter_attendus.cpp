// SPDX-License-Identifier: GPL-3.0-or-later
// Writes on standard output, as JSON, what the window suites hold by hand and the desktop tests
// in Python read too: each window's table of controls (name, class, container, text, the row that
// names it, tab stop and its insurance mode) in the order of its rows, and the type loan with its
// result texts by result field. So each of those facts stands once, in attendus_fenetres.h and
// tests/commun/pret_type.h.

#include "attendus_fenetres.h"
#include "pret_type.h"
#include "tavrune.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace tavrune;
using namespace tavrune::test;

namespace {

QJsonArray Lignes(bool about)
{
    QJsonArray lignes;
    for (const ControleAttendu& attendu : Attendus(about)) {
        QJsonObject ligne{
            {"nom", QString::fromUtf8(attendu.nom)},
            {"classe", QString::fromUtf8(attendu.classe)},
            {"texte", Texte(attendu)},
            {"arret", attendu.arret},
            {"mode", attendu.mode == Mode::Taux      ? "taux"
                     : attendu.mode == Mode::Montant ? "montant"
                                                     : "les2"},
        };
        if (attendu.conteneur) {
            ligne.insert("conteneur", QString::fromUtf8(attendu.conteneur));
        }
        if (attendu.nommePar) {
            ligne.insert("nommePar", QString::fromUtf8(attendu.nommePar));
        }
        lignes.append(ligne);
    }
    return lignes;
}

QString Q(const std::string& texte) { return QString::fromStdString(texte); }

} // namespace

int main()
{
    if (TextesTypeMontant.size() != NomsResultats.size()) {
        std::fprintf(stderr, "pret_type.h has %zu texts for %zu result fields\n",
                     TextesTypeMontant.size(), NomsResultats.size());
        return 1;
    }
    QJsonObject resultats;
    for (std::size_t i = 0; i < NomsResultats.size(); ++i) {
        resultats.insert(QString::fromUtf8(NomsResultats[i]), Q(TextesTypeMontant[i]));
    }
    const QJsonObject pretType{
        {"saisies", QJsonObject{{"Emprunt", Q(PretType.capital)},
                                {"Pret", Q(PretType.taux)},
                                {"Duree", Q(PretType.duree)},
                                {"Assucout", Q(AssuranceMontantType)}}},
        {"resultats", resultats},
    };
    const QJsonObject tout{
        {"Tavrune", Lignes(false)},
        {"About", Lignes(true)},
        {"pretType", pretType},
    };
    const QByteArray json = QJsonDocument(tout).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    return 0;
}
