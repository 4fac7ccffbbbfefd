// SPDX-License-Identifier: GPL-3.0-or-later
#include "feuille_calcul.h"

#include "bissection.h"
#include "nombres.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

// Every figure is defined in double arithmetic, each operation rounded to a double. A compiler
// that keeps doubles wider (the x87 unit of 32-bit x86, unless SSE2 is asked for) gives other
// last digits.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "double operations must round to double: build with SSE2 arithmetic on 32-bit x86");

namespace tavrune {

namespace {

/** Turns a rate in percent per year into a fraction per month, and back. */
constexpr int PourcentParMois = 1200;

/** Works out the payment of an annuity loan: (capital × rate) / (1 − 1 / (1 + rate)^months),
 * the power first and then divided into 1. Where the denominator cancels near a zero rate, the
 * same payment is worked out from n·ln(1 + rate) instead, which keeps every digit, and at a zero
 * rate it is its limit, the capital in equal parts. Returns false when the power is 0 or beyond
 * the range of a double, or the payment is not finite. The caller makes sure that 1 + rate is
 * above 0 and that months is not 0. */
bool CalculerAnnuite(double capital, double tauxMensuel, double nbMois, double& facteurCumul,
                     double& mensualite)
{
    facteurCumul = std::pow(1 + tauxMensuel, nbMois);
    if (facteurCumul == 0 || !std::isfinite(facteurCumul)) {
        return false;
    }
    const double denominateur = 1 - 1 / facteurCumul;
    if (std::fabs(denominateur) >= (1 + std::fabs(nbMois)) * FeuilleCalcul::SeuilAnnulation) {
        mensualite = (capital * tauxMensuel) / denominateur;
    } else {
        // With x = n·ln(1 + rate), the payment is capital·rate / (1 − e^−x), grouped here as
        // (capital / n)·(rate / ln(1 + rate))·(x / (1 − e^−x)): both ratios lie near 1, so that
        // a rate small enough to make x subnormal loses no digit to it either.
        const double logTaux = std::log1p(tauxMensuel);
        const double x = nbMois * logTaux;
        mensualite = capital / nbMois;
        if (x != 0) {
            mensualite = mensualite * (tauxMensuel / logTaux) * (x / -std::expm1(-x));
        }
    }
    return std::isfinite(mensualite);
}

/** Returns whether a monthly rate is at or below −100 %, where 1 + rate has no power. */
bool TauxTropBas(double tauxMensuel) { return 1 + tauxMensuel <= 0; }

/** Returns the payment at a monthly rate where the annuity can be worked out, and elsewhere the
 * limit it tends to, for a positive number of months: 0 at or below −100 % a month and where
 * the power comes out as 0, capital × rate where the power overflows, 1 / power being 0 there,
 * and an infinity of the capital's sign where only the payment overflows. So every rate has a
 * payment, which the search for the effective rate can compare with the target. */
double AnnuiteOuLimite(double capital, double tauxMensuel, double nbMois)
{
    double facteur = 0;
    double mensualite = 0;
    if (TauxTropBas(tauxMensuel)) {
        return 0;
    }
    if (CalculerAnnuite(capital, tauxMensuel, nbMois, facteur, mensualite)) {
        return mensualite;
    }
    if (facteur == 0) {
        return 0;
    }
    return std::isfinite(facteur) ? mensualite : capital * tauxMensuel;
}

/** Returns why the payment formula cannot be worked out at this rate and duration, or Aucun. */
EchecCalcul EchecAnnuite(double tauxMensuel, double nbMois)
{
    if (nbMois == 0) {
        return EchecCalcul::DureeNulle;
    }
    if (!std::isfinite(nbMois) || std::isnan(tauxMensuel)) {
        return EchecCalcul::HorsLimites;
    }
    if (TauxTropBas(tauxMensuel)) {
        return EchecCalcul::TauxTropBas;
    }
    return EchecCalcul::Aucun;
}

} // namespace

std::string_view MessageEchec(EchecCalcul echec)
{
    switch (echec) {
    case EchecCalcul::Aucun:
        return {};
    case EchecCalcul::DureeNulle:
        return "Calcul impossible : la durée de l'emprunt est nulle.";
    case EchecCalcul::DureeNegative:
        return "Calcul impossible : la durée de l'emprunt est négative.";
    case EchecCalcul::CapitalNul:
        return "Calcul impossible : le capital emprunté est nul.";
    case EchecCalcul::TauxTropBas:
        return "Calcul impossible : le taux est inférieur ou égal à -1200 %.";
    case EchecCalcul::HorsLimites:
        break;
    }
    return "Calcul impossible : les valeurs saisies donnent un résultat hors limites.";
}

FeuilleCalcul::FeuilleCalcul(const SaisiesFenetre& saisies, std::string separateurDecimal)
    : m_saisies(saisies), m_separateur(std::move(separateurDecimal))
{
}

void FeuilleCalcul::SaisirCapital(std::string_view texte) { m_v.Capital = LireNombre(texte); }

void FeuilleCalcul::SaisirDuree(std::string_view texte) { m_v.DureeSaisie = LireNombre(texte); }

void FeuilleCalcul::ChoisirUnite(std::string_view texte)
{
    for (const Unite& unite : Unites) {
        if (texte == unite.texte) {
            m_v.Multiplicateur = unite.mois;
        }
    }
}

void FeuilleCalcul::CalculMensHA()
{
    m_echec = EchecCalcul::Aucun;
    m_v.TauxAnnuel = LireNombre(m_saisies.TexteChamp(Champ::Pret));
    m_v.TauxMensuel = m_v.TauxAnnuel / PourcentParMois;
    m_v.NbMois = m_v.DureeSaisie * m_v.Multiplicateur;
    if (const EchecCalcul echec = EchecAnnuite(m_v.TauxMensuel, m_v.NbMois);
        echec != EchecCalcul::Aucun) {
        m_echec = echec;
        return;
    }
    if (!CalculerAnnuite(m_v.Capital, m_v.TauxMensuel, m_v.NbMois, m_v.FacteurCumul, m_v.MensHA)) {
        m_echec = EchecCalcul::HorsLimites;
    }
}

void FeuilleCalcul::CalculAssurance()
{
    m_echec = EchecCalcul::Aucun;
    // All three texts are read whatever the mode, the hidden field's too.
    const double tauxAssurance = LireNombre(m_saisies.TexteChamp(Champ::Assutaux));
    const double montantAssurance = LireNombre(m_saisies.TexteChamp(Champ::Assucout));
    m_v.TauxAnnuel = LireNombre(m_saisies.TexteChamp(Champ::Pret));
    if (m_saisies.OptionChoisie(2)) {
        m_v.AssuranceMens = montantAssurance;
    }
    if (m_saisies.OptionChoisie(1)) {
        // The insurance is what a payment at the loan's rate plus the insurance rate exceeds
        // the payment without insurance by, not the insurance rate applied to the capital.
        m_v.TauxMensuel = (m_v.TauxAnnuel + tauxAssurance) / PourcentParMois;
        if (const EchecCalcul echec = EchecAnnuite(m_v.TauxMensuel, m_v.NbMois);
            echec != EchecCalcul::Aucun) {
            m_echec = echec;
            return;
        }
        double mensualite = 0;
        if (!CalculerAnnuite(m_v.Capital, m_v.TauxMensuel, m_v.NbMois, m_v.FacteurCumul,
                             mensualite)) {
            m_echec = EchecCalcul::HorsLimites;
            return;
        }
        m_v.AssuranceMens = mensualite - m_v.MensHA;
    }
}

void FeuilleCalcul::CalculTEG()
{
    m_echec = EchecCalcul::Aucun;
    m_passesTEG = 0;
    m_tegParBisection = false;
    // Over a negative duration the iteration means nothing: it may divide by zero, end on any
    // rate, or come back to an earlier estimate and repeat the same passes for ever.
    if (m_v.NbMois < 0) {
        m_echec = EchecCalcul::DureeNegative;
        return;
    }
    if (m_v.Capital == 0) {
        m_echec = EchecCalcul::CapitalNul;
        return;
    }
    m_v.MensTotale = m_v.MensHA + m_v.AssuranceMens;
    const double capitalMois = m_v.Capital * m_v.NbMois;
    // At every rate above −100 % the payment has the capital's sign, so a total payment of the
    // other sign, as a negative insurance larger than the payment gives, is met by no rate.
    if (m_v.MensTotale == 0 || std::signbit(m_v.MensTotale) != std::signbit(m_v.Capital) ||
        capitalMois == 0 || !std::isfinite(capitalMois)) {
        m_echec = EchecCalcul::HorsLimites;
        return;
    }
    // The flat rate that spreads the cost of the credit evenly over the capital and the months;
    // on an ordinary loan it lies below the effective rate, which the passes then approach.
    m_v.TauxIter = (m_v.NbMois * m_v.MensTotale - m_v.Capital) / capitalMois;

    // The passes work on locals, which the compiler keeps in registers; the worksheet's
    // variables get the values of the last pass when the loop ends.
    const double capital = m_v.Capital;
    const double nbMois = m_v.NbMois;
    const double mensTotale = m_v.MensTotale;
    double tauxIter = m_v.TauxIter;
    double mensIter = 0;
    double ecartIter = 0;
    double corrIter = 0;
    double facteur = 0;
    // The last estimate at which the payment was worked out.
    double tauxCalcule = tauxIter;
    std::int64_t passes = 0;
    bool immobile = false;
    bool defini = true;
    do {
        defini = 1 + tauxIter > 0 && CalculerAnnuite(capital, tauxIter, nbMois, facteur, mensIter);
        if (!defini) {
            break;
        }
        tauxCalcule = tauxIter;
        ecartIter = mensTotale - mensIter;
        corrIter = (tauxIter * ecartIter) / mensTotale;
        const double suivant = tauxIter + corrIter;
        // An estimate that no longer moves would repeat the same pass up to the cap.
        immobile = suivant == tauxIter;
        tauxIter = suivant;
        ++passes;
    } while (ecartIter > ToleranceTEG && passes < PassesMaxTEG && !immobile);

    m_v.TauxIter = tauxIter;
    m_v.MensIter = mensIter;
    m_v.EcartIter = ecartIter;
    m_v.CorrIter = corrIter;
    m_passesTEG = passes;
    // The loop's estimate stands only when the payment there lies within the tolerance of the
    // target. Each pass multiplies the estimate by 1 + EcartIter / MensTotale, a fixed point that
    // attracts a positive root and repels a negative one, so the loop can also end far from the
    // rate: at the cap, at an estimate that no longer moves (at exactly 0 the correction is 0
    // too), on an excess beyond the tolerance, or at an estimate where the payment cannot be
    // worked out. The payment is strictly monotone in the rate on (−100 %, +∞) a month, so
    // bisection finds the one rate that repays the loan there. It starts from the loop's last
    // estimate, or where the payment could not be worked out there, from the last estimate at
    // which it was, or the starting one.
    if (!defini || !(std::fabs(ecartIter) <= ToleranceTEG)) {
        FinirTEGParBisection(defini ? tauxIter : tauxCalcule);
        if (m_echec != EchecCalcul::Aucun) {
            return;
        }
    }
    m_v.TauxEffectif = PourcentParMois * m_v.TauxIter;
}

void FeuilleCalcul::FinirTEGParBisection(double depart)
{
    m_tegParBisection = true;
    const double capital = m_v.Capital;
    const double nbMois = m_v.NbMois;
    const double mensTotale = m_v.MensTotale;
    // The payment rises with the rate for a positive capital and falls for a negative one, so
    // this difference rises with the rate in both cases.
    const auto excedent = [&](double taux) {
        const double mensualite = AnnuiteOuLimite(capital, taux, nbMois);
        return capital > 0 ? mensualite - mensTotale : mensTotale - mensualite;
    };

    // From the start, steps that double at each try look for the other side of the root, in
    // the direction the gap points. Upwards they go up to the largest double; 2200 doublings
    // span every double, so a search that has not crossed by then never will. Downwards they
    // cross by −100 % a month at the latest, where the payment's limit, 0, falls short of every
    // target. An estimate beyond the range of a double, or below −100 %, starts from that end.
    constexpr int EssaisMax = 2200;
    depart = std::clamp(depart, -1.0, std::numeric_limits<double>::max());
    double bas = depart;
    double haut = depart;
    const double ecartDepart = excedent(depart);
    const bool montant = ecartDepart < 0;
    bool encadre = ecartDepart == 0;
    double pas = std::max(std::fabs(depart), std::numeric_limits<double>::min());
    for (int essai = 0; !encadre && essai < EssaisMax; ++essai, pas *= 2) {
        const double candidat = montant ? bas + pas : haut - pas;
        if (!std::isfinite(candidat) || candidat == (montant ? bas : haut)) {
            break;
        }
        const double valeur = excedent(candidat);
        encadre = montant ? valeur >= 0 : valeur < 0;
        // The candidate replaces the end of the bracket on its own side of the root.
        (encadre == montant ? haut : bas) = candidat;
    }
    // No double brackets the rate: it lies beyond the largest one.
    if (!encadre) {
        m_echec = EchecCalcul::HorsLimites;
        return;
    }

    // The low end is kept, the side where the payment falls short of the target in size, as the
    // loop's estimates on an ordinary loan do.
    ResserrerEncadrement(bas, haut, excedent);
    // The rate lies closer to −100 % a month than any double above −1.
    if (TauxTropBas(bas)) {
        m_echec = EchecCalcul::HorsLimites;
        return;
    }
    m_v.TauxIter = bas;
    m_v.MensIter = AnnuiteOuLimite(capital, bas, nbMois);
    m_v.EcartIter = mensTotale - m_v.MensIter;
}

void FeuilleCalcul::CalculInterets()
{
    m_echec = EchecCalcul::Aucun;
    m_v.CoutInterets = m_v.MensHA * m_v.NbMois - m_v.Capital;
}

double FeuilleCalcul::MensAvecAssurance() const { return m_v.MensHA + m_v.AssuranceMens; }

double FeuilleCalcul::CoutCredit() const
{
    return (m_v.MensHA + m_v.AssuranceMens) * m_v.NbMois - m_v.Capital;
}

EchecCalcul FeuilleCalcul::CauseSaisies() const
{
    // Checked before any formula runs, so that an overflow on the way never hides the entry
    // that is at fault: over −100000 years the power overflows long before the iteration would
    // see the negative duration.
    const double nbMois = m_v.DureeSaisie * m_v.Multiplicateur;
    if (nbMois == 0) {
        return EchecCalcul::DureeNulle;
    }
    const double taux = LireNombre(m_saisies.TexteChamp(Champ::Pret));
    if (TauxTropBas(taux / PourcentParMois) ||
        (m_saisies.OptionChoisie(1) &&
         TauxTropBas((taux + LireNombre(m_saisies.TexteChamp(Champ::Assutaux))) /
                     PourcentParMois))) {
        return EchecCalcul::TauxTropBas;
    }
    if (nbMois < 0) {
        return EchecCalcul::DureeNegative;
    }
    if (m_v.Capital == 0) {
        return EchecCalcul::CapitalNul;
    }
    return EchecCalcul::Aucun;
}

EchecCalcul FeuilleCalcul::CalculResultats(ResultatsFenetre& fenetre)
{
    m_echec = CauseSaisies();
    if (m_echec != EchecCalcul::Aucun) {
        return m_echec;
    }
    for (const auto etape : {&FeuilleCalcul::CalculMensHA, &FeuilleCalcul::CalculAssurance,
                             &FeuilleCalcul::CalculTEG, &FeuilleCalcul::CalculInterets}) {
        (this->*etape)();
        if (m_echec != EchecCalcul::Aucun) {
            return m_echec;
        }
    }

    std::array<double, NbResultats> valeurs{};
    for (std::size_t i = 0; i < NbResultats; ++i) {
        valeurs[i] = Resultats[i].valeur(*this);
        // The one check of what is shown: an amount or a rate beyond the range of a double is
        // out of range. Made before the first field is written, so that a failure leaves every
        // field empty.
        if (!std::isfinite(valeurs[i])) {
            m_echec = EchecCalcul::HorsLimites;
            return m_echec;
        }
    }
    for (std::size_t i = 0; i < NbResultats; ++i) {
        fenetre.EcrireResultat(Resultats[i].champ,
                               FormaterMotif(valeurs[i], Resultats[i].motif, m_separateur));
    }
    return EchecCalcul::Aucun;
}

} // namespace tavrune
