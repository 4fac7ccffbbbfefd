// SPDX-License-Identifier: GPL-3.0-or-later
// The steps' formulas on their own: the insurance in either mode, exactly zero at a zero rate and
// worked out from the loan's rate read again, and the payment formula on both sides of its
// cancellation threshold, held against figures worked out apart from this code.

#include "feuille_calcul.h"

#include "feuille_essais.h"

#include <gtest/gtest.h>

namespace tavrune {
namespace {

using test::AvecAssurance;
using test::Calcul;
using test::Pret;
using test::PretType;
using test::PretTypeAssure;

constexpr double Milli = 0.0005;

TEST(CalculAssurance, IsExactlyZeroAtAZeroInsuranceRate)
{
    for (const char* taux : {"", "0", "abc"}) {
        Calcul calcul(AvecAssurance(PretType, 1, taux));
        calcul.feuille.CalculMensHA();
        calcul.feuille.CalculAssurance();
        EXPECT_EQ(calcul.v().AssuranceMens, 0.0) << "«" << taux << "»";
    }
}

TEST(CalculAssurance, IgnoresTheHiddenField)
{
    Calcul tauxSeul(PretTypeAssure(1));
    tauxSeul.saisies.assucout = "30";
    Calcul montantSeul(PretTypeAssure(2));
    montantSeul.saisies.assutaux = "0.36";
    for (Calcul* calcul : {&tauxSeul, &montantSeul}) {
        calcul->feuille.CalculMensHA();
        calcul->feuille.CalculAssurance();
    }
    EXPECT_NEAR(tauxSeul.v().AssuranceMens, 18.669, Milli);
    EXPECT_EQ(montantSeul.v().AssuranceMens, 30);
    EXPECT_NEAR(tauxSeul.feuille.CoutCredit(), 43670.898, Milli);
    EXPECT_NEAR(montantSeul.feuille.MensAvecAssurance(), 609.960, Milli);
}

TEST(CalculAssurance, ReadsTheLoansRateAgain)
{
    // The rate of the loan is read again, not taken from the payment step: 0.36 % on top of
    // 4 % is 625.117 a month, 45.158 above the payment at 3.5 %.
    Calcul calcul(PretTypeAssure(1));
    calcul.feuille.CalculMensHA();
    calcul.saisies.taux = "4";
    calcul.feuille.CalculAssurance();
    EXPECT_EQ(calcul.v().TauxAnnuel, 4);
    EXPECT_NEAR(calcul.v().TauxMensuel, 0.0036333333333333333, 1e-18);
    EXPECT_NEAR(calcul.v().AssuranceMens, 45.1575864495021, 1e-9);
}

TEST(CalculMensHA, AppliesTheFormulaToANegativeDuration)
{
    Calcul calcul({"100000", "3.5", "-20"});
    calcul.feuille.CalculMensHA();
    EXPECT_EQ(calcul.feuille.Echec(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.v().NbMois, -240);
    EXPECT_NEAR(calcul.v().MensHA, -288.293, Milli);
}

TEST(Etapes, WorkOutTheFormulaAsWrittenWhereItsDenominatorDoesNotCancel)
{
    // (capital × rate) / (1 − 1 / (1 + rate)^months), and at the loan's rate plus the insurance
    // rate less the first, operation by operation in double, worked out apart from this code;
    // each payment differs in its last bits from the cancellation-free form. The last loan's
    // denominator, 5e-6, is just above the (1 + 2) × 2^-20 where that form takes over.
    struct Cas
    {
        Pret pret;
        double mensualite;
        double assurance;
    };
    const Cas cas[] = {
        {AvecAssurance({"100000", "4.2", "240", "mois"}, 1, "0.36"), 0x1.34490ddbb161dp+9,
         0x1.3526d899cee60p+4},
        {AvecAssurance({"100000", "4.07", "240", "mois"}, 1, "0.45"), 0x1.30d66d10cda19p+9,
         0x1.80de487756fa0p+4},
        {AvecAssurance({"100000", "-1", "240", "mois"}, 1, "0.3"), 0x1.7837041c6a244p+8,
         0x1.7b02bfe7414c0p+3},
        {AvecAssurance({"100000", "0.003", "2", "mois"}, 1, "0"), 0x1.86a0600057a10p+15, 0},
    };
    for (const Cas& c : cas) {
        Calcul calcul(c.pret);
        calcul.feuille.CalculMensHA();
        EXPECT_EQ(calcul.v().MensHA, c.mensualite) << c.pret.taux;
        calcul.feuille.CalculAssurance();
        EXPECT_EQ(calcul.v().AssuranceMens, c.assurance)
            << c.pret.taux << " + " << c.pret.assurance;
    }
}

TEST(CalculMensHA, KeepsEveryDigitWhereTheDenominatorCancels)
{
    // Exact payments, worked out to 30 digits; the formula as written is off by 2.8e-12 and
    // 2e-10 of them. The denominators, 2.4e-6 and 1.7e-6, lie below (1 + 2) × 2^-20, the first
    // above 2 × 2^-20.
    struct Cas
    {
        Pret pret;
        double exacte;
    };
    const Cas cas[] = {
        {{"100000", "0.001430511474609375", "2", "mois"}, 50000.089406984926643743596974},
        {{"100000", "0.001", "2", "mois"}, 50000.062500008680551938658914},
    };
    for (const Cas& c : cas) {
        Calcul calcul(c.pret);
        calcul.feuille.CalculMensHA();
        EXPECT_NEAR(calcul.v().MensHA, c.exacte, 4e-16 * c.exacte) << c.pret.taux;
    }
}

} // namespace
} // namespace tavrune
