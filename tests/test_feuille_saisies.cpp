// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's entries without a window, through a scripted entry side: the units and the pick
// of one by its exact text, the instalments counted whatever order the duration and its unit came
// in, and the rate and the insurance read only when a calculation runs.

#include "feuille_calcul.h"

#include "feuille_essais.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

namespace tavrune {
namespace {

using test::Calcul;
using test::PretTypeAssure;

TEST(ChoisirUnite, TakesOnlyTheExactTextOfAUnit)
{
    // The units of the design, in the order of the window's list: a unit added to Unites fails
    // here until it is written here too.
    struct UniteAttendue
    {
        std::string_view texte;
        int mois;
    };
    const UniteAttendue attendues[] = {{"année", 12}, {"mois", 1}};
    ASSERT_EQ(std::size(Unites), std::size(attendues));
    for (std::size_t i = 0; i < std::size(attendues); ++i) {
        EXPECT_EQ(Unites[i].texte, attendues[i].texte);
        EXPECT_EQ(Unites[i].mois, attendues[i].mois);
    }
    // Texts near a unit's pick nothing: the unit stays as it was, whichever it was.
    const char* proches[] = {"Année", "annee", "mois ", "années", "MOIS", ""};
    for (const UniteAttendue& depuis : attendues) {
        for (const UniteAttendue& vers : attendues) {
            test::SaisiesScriptees saisies;
            FeuilleCalcul feuille(saisies, ",");
            EXPECT_EQ(feuille.Variables().Multiplicateur, attendues[0].mois);
            feuille.ChoisirUnite(depuis.texte);
            feuille.ChoisirUnite(vers.texte);
            EXPECT_EQ(feuille.Variables().Multiplicateur, vers.mois)
                << "«" << depuis.texte << "» then «" << vers.texte << "»";
        }
        for (const char* proche : proches) {
            test::SaisiesScriptees saisies;
            FeuilleCalcul feuille(saisies, ",");
            feuille.ChoisirUnite(depuis.texte);
            feuille.ChoisirUnite(proche);
            EXPECT_EQ(feuille.Variables().Multiplicateur, depuis.mois)
                << "«" << depuis.texte << "» then «" << proche << "»";
        }
    }
}

TEST(FeuilleCalcul, CountsTheInstalmentsWhateverOrderTheDurationAndUnitCameIn)
{
    test::SaisiesScriptees saisies;
    saisies.taux = "3.5";
    FeuilleCalcul uniteDabord(saisies, ",");
    uniteDabord.ChoisirUnite("mois");
    uniteDabord.SaisirDuree("18");
    FeuilleCalcul dureeDabord(saisies, ",");
    dureeDabord.SaisirDuree("18");
    dureeDabord.ChoisirUnite("mois");
    for (FeuilleCalcul* feuille : {&uniteDabord, &dureeDabord}) {
        feuille->CalculMensHA();
        EXPECT_EQ(feuille->Variables().NbMois, 18);
    }
}

TEST(FeuilleCalcul, ReadsTheRateAndInsuranceOnlyWhenTheCalculationRuns)
{
    Calcul calcul(PretTypeAssure(2));
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    const VariablesFeuille avant = calcul.v();
    const int lectures = calcul.saisies.lecturesTextes;

    calcul.saisies.taux = "9";
    calcul.saisies.assucout = "99";
    calcul.saisies.option = 1;
    EXPECT_EQ(calcul.saisies.lecturesTextes, lectures);
    EXPECT_EQ(calcul.v().MensHA, avant.MensHA);
    EXPECT_EQ(calcul.v().AssuranceMens, avant.AssuranceMens);
    EXPECT_EQ(calcul.v().TauxEffectif, avant.TauxEffectif);

    // The capital and the duration follow the edits, the derived values keep the last run's.
    calcul.feuille.SaisirCapital("5");
    calcul.feuille.SaisirDuree("2");
    EXPECT_EQ(calcul.v().Capital, 5);
    EXPECT_EQ(calcul.v().DureeSaisie, 2);
    EXPECT_EQ(calcul.v().NbMois, 240);
    EXPECT_EQ(calcul.v().CoutInterets, avant.CoutInterets);
}

} // namespace
} // namespace tavrune
