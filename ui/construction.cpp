// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tavrune {

namespace {

/** What a screen reader finds of a clickable label: its text, and a press action that does what
 * a left click does, though the label takes no focus and so stays out of the tab order. */
class AccessibleEtiquetteCliquable : public QAccessibleWidget
{
public:
    explicit AccessibleEtiquetteCliquable(EtiquetteCliquable* etiquette)
        : QAccessibleWidget(etiquette, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            emit static_cast<EtiquetteCliquable*>(widget())->clique();
        }
    }

    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }
};

QAccessibleInterface* FabriqueAccessible(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("tavrune::EtiquetteCliquable") && objet && objet->isWidgetType()) {
        return new AccessibleEtiquetteCliquable(static_cast<EtiquetteCliquable*>(objet));
    }
    return nullptr;
}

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
        if (controle.genre == Genre::Lien) {
            static const bool fabrique = (QAccessible::installFactory(&FabriqueAccessible), true);
            Q_UNUSED(fabrique);
        }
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

double Luminance(const QColor& couleur)
{
    const auto lineaire = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = couleur.toRgb();
    return 0.2126 * lineaire(rgb.redF()) + 0.7152 * lineaire(rgb.greenF()) +
           0.0722 * lineaire(rgb.blueF());
}

/** Returns the WCAG 2 contrast ratio of two colours, from 1 to 21. */
double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** Returns whether a palette is a dark theme's: its texts lighter than the faces behind them. */
bool ThemeSombre(const QPalette& palette)
{
    return Luminance(palette.color(QPalette::Window)) <
           Luminance(palette.color(QPalette::WindowText));
}

/** Returns couleur as it is, or, where it stands at less than seuil against fond, of the same
 * hue made lighter (on a dark fond) or darker (on a light one) just enough to reach it. */
QColor CouleurLisible(const QColor& couleur, const QColor& fond, double seuil)
{
    if (Contraste(couleur, fond) >= seuil) {
        return couleur;
    }
    // Lightness in steps of 1/255, hue and saturation kept, until the ratio is reached; white
    // or black at the end, which reach it against any face that a readable theme has. Below a
    // luminance of 0.18 white stands out more than black does.
    const bool eclaircir = Luminance(fond) < 0.18;
    float teinte = 0;
    float saturation = 0;
    float clarte = 0;
    couleur.toHsl().getHslF(&teinte, &saturation, &clarte);
    for (int pas = qRound(clarte * 255); pas >= 0 && pas <= 255; pas += eclaircir ? 1 : -1) {
        const QColor essai = QColor::fromHslF(teinte, saturation, pas / 255.0F).toRgb();
        if (Contraste(essai, fond) >= seuil) {
            return essai;
        }
    }
    return eclaircir ? QColor(Qt::white) : QColor(Qt::black);
}

/** Keeps a design colour readable: as the design gives it on a light theme, and on a dark one
 * made lighter, hue kept, until it stands at 4.5:1 against the face behind it. It follows the
 * theme when the desktop changes it while the window is open. */
class CouleurDesign : public QObject
{
public:
    CouleurDesign(QWidget& widget, const QColor& couleur) : QObject(&widget), m_couleur(couleur)
    {
        widget.installEventFilter(this);
        Appliquer(widget);
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::PaletteChange) {
            Appliquer(*static_cast<QWidget*>(objet));
        }
        return false;
    }

private:
    void Appliquer(QWidget& widget) const
    {
        // The theme is the container's palette: the widget's own has the colour set.
        const QPalette theme = widget.parentWidget() ? widget.parentWidget()->palette()
                                                     : QApplication::palette(&widget);
        const QColor voulue = ThemeSombre(theme)
                                  ? CouleurLisible(m_couleur, theme.color(QPalette::Window), 4.5)
                                  : m_couleur;
        if (widget.palette().color(QPalette::WindowText) != voulue) {
            QPalette palette = widget.palette();
            palette.setColor(QPalette::WindowText, voulue);
            widget.setPalette(palette);
        }
    }

    QColor m_couleur;
};

bool PrendLeFocus(Genre genre)
{
    return genre == Genre::Champ || genre == Genre::Resultat || genre == Genre::Liste ||
           genre == Genre::Bouton || genre == Genre::Option;
}

} // namespace

QRect CadreDessine::Bordure() const
{
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

void CadreDessine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter peintre(this);
    qDrawShadeRect(&peintre, Bordure(), palette(), true, 1, 0);
    // The caption interrupts the top line, on the box's own background.
    constexpr int Retrait = 8;
    constexpr int Marge = 2;
    const QFontMetrics mesures = fontMetrics();
    const QRect legende(Retrait, 0, mesures.horizontalAdvance(title()) + 2 * Marge, mesures.height());
    peintre.fillRect(legende, palette().window());
    style()->drawItemText(&peintre, legende, Qt::AlignCenter | Qt::TextHideMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

void OptionDessinee::paintEvent(QPaintEvent* event)
{
    QRadioButton::paintEvent(event);
    const QPalette& theme = palette();
    if (!ThemeSombre(theme)) {
        return;
    }
    // Styles draw the circle in a shade of the face, which a dark face swallows. A ring goes
    // over the style's outline, in the theme's mid shade, or its highlight colour while the
    // keyboard has brought the focus here, made lighter where needed to stand at 3.5:1 against
    // the face, some margin over the 3:1 that a control's outline needs.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRectF cercle =
        QRectF(style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this))
            .adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor face = theme.color(QPalette::Window);
    const bool focusClavier = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    QColor anneau = focusClavier ? theme.color(QPalette::Highlight) : theme.color(QPalette::Mid);
    anneau = CouleurLisible(anneau, face, 3.5);
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(anneau, 1.5));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawEllipse(cercle);
}

void EtiquetteCliquable::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clique();
    }
}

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

/** Builds the controls of a table into fenetre: each at its box, named after the design, with
 * its text, font and colour, in the design's tab order. Returns the controls by name. */
QHash<QString, QWidget*> ConstruireControles(QWidget& fenetre, std::span<const Controle> controles)
{
    QHash<QString, QWidget*> parNom;
    std::vector<std::pair<int, QWidget*>> ordreTab;
    for (const Controle& controle : controles) {
        QWidget* conteneur = &fenetre;
        if (controle.conteneur) {
            // Built row by row: a container whose row comes later would leave the control a
            // stray top-level window.
            if (!parNom.contains(QString::fromUtf8(controle.conteneur))) {
                qFatal("Tavrune: %s is placed in %s, which no earlier row of the window's table "
                       "builds",
                       controle.nom, controle.conteneur);
            }
            conteneur = ControleNomme<CadreDessine>(parNom, controle.conteneur);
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
            if (!parNom.contains(QString::fromUtf8(controle.etiquette))) {
                qFatal("Tavrune: %s is labelled by %s, which no earlier row of the window's table "
                       "builds",
                       controle.nom, controle.etiquette);
            }
            auto* etiquette = ControleNomme<QLabel>(parNom, controle.etiquette);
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
    std::sort(ordreTab.begin(), ordreTab.end(),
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

QMessageBox* MontrerMessage(QWidget& fenetre, QMessageBox::Icon icone, const QString& nom,
                            const QString& texte)
{
    auto* boite = new QMessageBox(icone, fenetre.windowTitle(), texte, QMessageBox::Ok, &fenetre);
    boite->setObjectName(nom);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setWindowModality(Qt::WindowModal);
    boite->show();
    return boite;
}

} // namespace tavrune
