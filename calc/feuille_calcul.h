// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The loan worksheet: the state of the one loan that the main window works on.
//
// Input texts come in two ways. The capital, the duration and its unit follow the user's edits
// through SaisirCapital, SaisirDuree and ChoisirUnite. The annual rate, the two insurance entries
// and the insurance mode are read through SaisiesFenetre only when a calculation runs.
//
// CalculResultats runs the four steps in this order, each working on the variables the earlier
// ones left:
//   CalculMensHA     number of instalments and payment without insurance
//   CalculAssurance  monthly insurance, a fixed amount or the extra payment at rate + insurance
//   CalculTEG        effective global rate, by fixed-point iteration on the payment equation,
//                    finished by bisection where the passes end away from the rate
//   CalculInterets   total interest
// and then writes the texts of the table Resultats in its order, each value shaped by
// FormaterMotif with its pattern, through ResultatsFenetre. Entries on which a step would divide
// by zero, overflow or loop without end make the run fail with a cause, and then no field is
// written.
//
// This library knows no window and uses the standard library only.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace tavrune {

/** The entry fields that the steps read when a calculation runs. */
enum class Champ { Pret, Assutaux, Assucout };

/** The result fields, in the order in which a calculation writes them: that of Resultats. */
enum class ChampResultat { Mens_HA, Cout_Interet, Assutext, Mens_Assu, Coutotal, Teff };

/** Why a calculation gave no result. */
enum class EchecCalcul {
    Aucun,
    DureeNulle,
    DureeNegative,
    CapitalNul,
    TauxTropBas,
    HorsLimites,
};

/** Returns the French message that tells the user why the calculation failed, empty for Aucun. */
std::string_view MessageEchec(EchecCalcul echec);

/** The live entries of the window, read afresh at every call. */
class SaisiesFenetre
{
public:
    virtual ~SaisiesFenetre() = default;
    /** Returns the current text of the field, shown or hidden. */
    virtual std::string TexteChamp(Champ champ) const = 0;
    /** Returns whether insurance button index (1: annual rate, 2: monthly amount) is selected. */
    virtual bool OptionChoisie(int index) const = 0;
};

/** Where a calculation writes its results. */
class ResultatsFenetre
{
public:
    virtual ~ResultatsFenetre() = default;
    /** Sets the text of the result field to texte, unchanged. */
    virtual void EcrireResultat(ChampResultat champ, const std::string& texte) = 0;
};

/** A duration unit: its text in the window's list, matched exactly, and the months it counts. */
struct Unite
{
    std::string_view texte;
    int mois;
};

/** The duration units, in the order of the window's list. The first is the unit at start. */
inline constexpr Unite Unites[] = {{"année", 12}, {"mois", 1}};

/** The sixteen numbers of the worksheet. Rates in percent per year are held as typed (3.5 for
 * 3.5 %), monthly rates as plain fractions (3.5 / 1200). Each starts at 0 except Multiplicateur,
 * which starts at the months of the first unit. */
struct VariablesFeuille
{
    double Capital = 0;
    double TauxAnnuel = 0;
    double NbMois = 0;
    double AssuranceMens = 0;
    double MensTotale = 0;
    double MensHA = 0;
    double CoutInterets = 0;
    double TauxEffectif = 0;
    double TauxMensuel = 0;
    double TauxIter = 0;
    double MensIter = 0;
    double EcartIter = 0;
    double CorrIter = 0;
    double FacteurCumul = 0;
    int Multiplicateur = Unites[0].mois;
    double DureeSaisie = 0;
};

class FeuilleCalcul
{
public:
    /** The largest number of passes of the effective-rate iteration. Rates near zero over a few
     * months need millions; past this count the rate is finished by bisection, so that the
     * slowest calculation is a million passes and a bisection (bench/README.md gives its time).
     * A count, never a clock, so that a result is the same on every machine. */
    static constexpr std::int64_t PassesMaxTEG = 1'000'000;

    /** The iteration stops once the payment at its estimate falls short of the target by no more
     * than this amount of money per month, or exceeds it. Its estimate stands only where the
     * payment lies within this amount of the target, on either side. */
    static constexpr double ToleranceTEG = 0.00001;

    /** Near a zero rate the annuity's denominator 1 − 1 / (1 + rate)^months, worked out as
     * written, loses digits twice: 1 + rate drops the low bits of the rate, an error that the
     * power multiplies by the months, and the subtraction cancels. Its relative error is then
     * about (1 + months) × 2^-53 / denominator. Where that exceeds 2^-33, that is where the
     * denominator lies below (1 + months) times this threshold, the payment is worked out from
     * months × ln(1 + rate) instead, which keeps every digit. This happens at monthly rates below
     * about 1e-6 (0.0011 % a year) or over a small fraction of a month. Every other loan keeps
     * the formula as written, whose payment still carries the rounding of 1 + rate multiplied by
     * the months: about months × 2^-53 of the payment wherever the power is far from 1. That is
     * within 1e-10 of the payment up to some 900 000 months, and grows beyond (1.2e-8 at
     * 51 million years and −0.000018 %, against exact arithmetic on the same doubles). */
    static constexpr double SeuilAnnulation = 0x1p-20;

    /** separateurDecimal is the decimal separator of the user's locale, shown in every result. */
    FeuilleCalcul(const SaisiesFenetre& saisies, std::string separateurDecimal);

    void SaisirCapital(std::string_view texte);
    void SaisirDuree(std::string_view texte);
    /** Picks the duration unit whose text in Unites is exactly texte: case, accents and blanks
     * count. Any other text leaves the unit as it was. */
    void ChoisirUnite(std::string_view texte);

    /** Runs the four steps and writes the results of Resultats, or writes nothing and returns the
     * cause. */
    EchecCalcul CalculResultats(ResultatsFenetre& fenetre);

    void CalculMensHA();
    void CalculAssurance();
    void CalculTEG();
    void CalculInterets();

    /** Returns the monthly payment including insurance. */
    double MensAvecAssurance() const;
    /** Returns all payments including insurance, less the capital. */
    double CoutCredit() const;

    const VariablesFeuille& Variables() const { return m_v; }
    /** Returns why the last step, or the last CalculResultats, failed, or Aucun. */
    EchecCalcul Echec() const { return m_echec; }
    /** Returns how many passes the last CalculTEG made. */
    std::int64_t PassesTEG() const { return m_passesTEG; }
    /** Returns whether the last CalculTEG was finished by bisection: its last pass left the
     * payment beyond the tolerance of the target on either side (at the cap, at an estimate that
     * stopped moving, or on an excess), or it met an estimate where the payment cannot be worked
     * out. */
    bool TEGParBisection() const { return m_tegParBisection; }

private:
    /** Returns the first entry at fault, in this order: a zero duration, a rate at or below
     * −1200 % (alone or with the insurance rate), a negative duration, a zero capital. */
    EchecCalcul CauseSaisies() const;
    /** Finishes the effective rate by bisection on the payment equation, from the rate depart,
     * and fails out of range when no double brackets the rate. */
    void FinirTEGParBisection(double depart);

    const SaisiesFenetre& m_saisies;
    std::string m_separateur;
    VariablesFeuille m_v;
    EchecCalcul m_echec = EchecCalcul::Aucun;
    std::int64_t m_passesTEG = 0;
    bool m_tegParBisection = false;
};

/** A result: the field it is written to, the pattern that shapes it, and its value, read off
 * the worksheet once the four steps have run. */
struct Resultat
{
    ChampResultat champ;
    std::string_view motif;
    double (*valeur)(const FeuilleCalcul& feuille);
};

inline constexpr std::string_view MotifMontant = "### ### ### ##0.000";
inline constexpr std::string_view MotifCoutTotal = "#### ### ### ##0.000";
inline constexpr std::string_view MotifTaux = "###0.0000";

/** The results, in the order in which a calculation writes them and the window empties them. */
inline constexpr Resultat Resultats[] = {
    {ChampResultat::Mens_HA, MotifMontant,
     [](const FeuilleCalcul& f) { return f.Variables().MensHA; }},
    {ChampResultat::Cout_Interet, MotifMontant,
     [](const FeuilleCalcul& f) { return f.Variables().CoutInterets; }},
    {ChampResultat::Assutext, MotifMontant,
     [](const FeuilleCalcul& f) { return f.Variables().AssuranceMens; }},
    {ChampResultat::Mens_Assu, MotifMontant,
     [](const FeuilleCalcul& f) { return f.MensAvecAssurance(); }},
    {ChampResultat::Coutotal, MotifCoutTotal,
     [](const FeuilleCalcul& f) { return f.CoutCredit(); }},
    {ChampResultat::Teff, MotifTaux,
     [](const FeuilleCalcul& f) { return f.Variables().TauxEffectif; }},
};

inline constexpr std::size_t NbResultats = std::size(Resultats);

// A field's number is its row: arrays of result fields are indexed by it.
static_assert(
    [] {
        for (std::size_t i = 0; i < NbResultats; ++i) {
            if (static_cast<std::size_t>(Resultats[i].champ) != i) {
                return false;
            }
        }
        return true;
    }(),
    "Resultats lists every field of ChampResultat once, in its order");

} // namespace tavrune
