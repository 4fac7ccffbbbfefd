// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction.h"

#include "contraste.h"
#include "controles_dessines.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrune {

namespace {

QWidget* CreerControle(const Controle& controle, QWidget* conteneur)
{
    const QString texte = QString::fromUtf8(controle.texte);
    switch (controle.genre) {
    case Genre::Cadre:
        return new CadreDessine(texte, conteneur);
    case Genre::Etiquette:
    case Genre::Lien: {
        // Labels start at the top-left corner, wrap at word boundaries and are cut off at their
        // bottom edge; none grows to fit its text.
        QLabel* etiquette = controle.genre == Genre::Lien ? new EtiquetteCliquable(conteneur)
                                                          : new QLabel(conteneur);
        etiquette->setTextFormat(Qt::PlainText);
        etiquette->setText(texte);
        etiquette->setWordWrap(true);
        etiquette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return etiquette;
    }
    case Genre::Champ:
        return new QLineEdit(texte, conteneur);
    case Genre::Resultat: {
        // Read-only, so that no stray keystroke changes a figure; still selectable, copyable
        // and in the tab order.
        auto* resultat = new QLineEdit(texte, conteneur);
        resultat->setReadOnly(true);
        return resultat;
    }
    case Genre::Liste:
        // A plain drop-down list: the box shows only one of its entries, so that it always
        // shows the unit in use. The window adds the entries.
        return new QComboBox(conteneur);
    case Genre::Bouton: {
        auto* bouton = new QPushButton(texte, conteneur);
        bouton->setAutoDefault(false);
        return bouton;
    }
    case Genre::Option:
        return new OptionDessinee(texte, conteneur);
    case Genre::Image: {
        auto* image = new QLabel(conteneur);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return image;
    }
    }
    return nullptr;
}

bool PrendLeFocus(Genre genre)
{
    return genre == Genre::Champ || genre == Genre::Resultat || genre == Genre::Liste ||
           genre == Genre::Bouton || genre == Genre::Option;
}

} // namespace

QIcon IconeProgramme()
{
    // The 32-pixel image of the design, with sizes drawn from the same shapes beside it, so that
    // neither a title bar nor a high-density screen has to scale it.
    QIcon icone(QStringLiteral(":/tavrune/icone.png"));
    for (const int taille : {16, 24, 48, 64}) {
        icone.addFile(QStringLiteral(":/tavrune/icone-%1.png").arg(taille), QSize(taille, taille));
    }
    return icone;
}

QFont PoliceQt(const Police& police)
{
    // The design's faces are Windows faces. Where they are missing, Liberation Sans stands in:
    // it has the metrics of Arial, and, narrowed to 93 %, about those of MS Sans Serif, so that
    // every text keeps to the box the design made for it. The installed families are looked up
    // once and the stand-in named directly, which spares fontconfig an alias search per font.
    static const QStringList installees = QFontDatabase::families();
    const QString famille = QString::fromUtf8(police.famille);
    const bool presente = installees.contains(famille, Qt::CaseInsensitive);
    QFont font(presente ? famille : QStringLiteral("Liberation Sans"));
    font.setPixelSize(PointsEnPixels(police.points));
    font.setWeight(police.gras ? QFont::Bold : QFont::Normal);
    if (!presente && famille == QLatin1String("MS Sans Serif")) {
        font.setStretch(93);
    }
    return font;
}

namespace {

/** Returns the control named nom, of kind T, that an earlier row of the table has built; a row
 * that names one built by no earlier row stops the program, saying how the row uses it. */
template <class T>
T* ControlePrecedent(const QHash<QString, QWidget*>& parNom, const Controle& controle,
                     const char* relation, const char* nom)
{
    if (!parNom.contains(QString::fromUtf8(nom))) {
        qFatal("Tavrune: %s %s %s, which no earlier row of the window's table builds", controle.nom,
               relation, nom);
    }
    return ControleNomme<T>(parNom, nom);
}

/** Builds the controls of a table into fenetre: each at its box, named after the design, with
 * its text, font and colour, in the design's tab order. Returns the controls by name. */
QHash<QString, QWidget*> ConstruireControles(QWidget& fenetre, std::span<const Controle> controles)
{
    QHash<QString, QWidget*> parNom;
    std::vector<std::pair<int, QWidget*>> ordreTab;
    // The design numbers every row, labels and frames too, each with an index of its own: two
    // rows with one index leave their order to the sort, so the table stops the program.
    QHash<int, const char*> tabs;
    for (const Controle& controle : controles) {
        if (const char* autre = tabs.value(controle.tab)) {
            qFatal("Tavrune: %s has the tab index %d of %s, an earlier row of the window's table",
                   controle.nom, controle.tab, autre);
        }
        tabs.insert(controle.tab, controle.nom);
        QWidget* conteneur = &fenetre;
        if (controle.conteneur) {
            // Built row by row: a container whose row comes later would leave the control a
            // stray top-level window.
            conteneur = ControlePrecedent<CadreDessine>(parNom, controle, "is placed in",
                                                        controle.conteneur);
        }
        QLabel* nomListe = nullptr;
        if (controle.genre == Genre::Liste && controle.nomAccessible) {
            // On Linux, Qt names a combo box by the entry it shows and leaves its label to the
            // labels that name it as their buddy: a hidden one carries the list's name, so that
            // a screen reader says what the list is, then its value. Built before the list, as
            // a label comes before its field; its text has no '&', so it makes no shortcut.
            nomListe = new QLabel(QString::fromUtf8(controle.nomAccessible), conteneur);
            nomListe->setObjectName(QString::fromUtf8(controle.nom) + QStringLiteral("_Nom"));
            nomListe->setFocusPolicy(Qt::NoFocus);
            nomListe->hide();
        }
        QWidget* widget = CreerControle(controle, conteneur);
        widget->setObjectName(QString::fromUtf8(controle.nom));
        if (nomListe) {
            nomListe->setBuddy(widget);
        }
        widget->setGeometry(EnPixels(controle.gauche), EnPixels(controle.haut),
                            EnPixels(controle.largeur), EnPixels(controle.hauteur));
        // Set on every control, since a Qt child would otherwise take its group box's font.
        widget->setFont(PoliceQt(controle.police.famille ? controle.police : PoliceFenetre));
        if (controle.couleur != Couleur::Systeme) {
            new CouleurDesign(*widget, controle.couleur == Couleur::Rouge ? QColor(255, 0, 0)
                                                                          : QColor(0, 0, 255));
        }
        if (controle.etiquette) {
            // The label beside the field is "label for" it, and names it unless the row says
            // more. No label text has an '&', so the buddy makes no shortcut.
            auto* etiquette =
                ControlePrecedent<QLabel>(parNom, controle, "is labelled by", controle.etiquette);
            etiquette->setBuddy(widget);
            widget->setAccessibleName(etiquette->text());
        }
        if (controle.nomAccessible) {
            widget->setAccessibleName(QString::fromUtf8(controle.nomAccessible));
        } else if (controle.genre == Genre::Cadre) {
            // A group box inside another would otherwise take the outer one's title.
            widget->setAccessibleName(QString::fromUtf8(controle.texte));
        }
        if (PrendLeFocus(controle.genre)) {
            ordreTab.emplace_back(controle.tab, widget);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        parNom.insert(widget->objectName(), widget);
    }
    std::stable_sort(ordreTab.begin(), ordreTab.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < ordreTab.size(); ++i) {
        QWidget::setTabOrder(ordreTab[i - 1].second, ordreTab[i].second);
    }
    return parNom;
}

} // namespace

QHash<QString, QWidget*> ConstruireFenetre(QWidget& fenetre, const QString& nom,
                                           const QString& titre, int largeur, int hauteur,
                                           std::span<const Controle> controles)
{
    fenetre.setObjectName(nom);
    fenetre.setWindowTitle(titre);
    fenetre.setWindowIcon(IconeProgramme());
    fenetre.setFont(PoliceQt(PoliceFenetre));
    fenetre.resize(EnPixels(largeur), EnPixels(hauteur));
    return ConstruireControles(fenetre, controles);
}

} // namespace tavrune
