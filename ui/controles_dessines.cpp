// SPDX-License-Identifier: GPL-3.0-or-later
#include "controles_dessines.h"

#include "contraste.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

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

} // namespace

EtiquetteCliquable::EtiquetteCliquable(QWidget* parent) : QLabel(parent)
{
    // Installed with the first clickable label, before any screen reader can ask for one.
    static const bool fabrique = (QAccessible::installFactory(&FabriqueAccessible), true);
    Q_UNUSED(fabrique);
}

void EtiquetteCliquable::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clique();
    }
}

QRect CadreDessine::Bordure() const { return rect().adjusted(0, fontMetrics().height() / 2, 0, 0); }

void CadreDessine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter peintre(this);
    qDrawShadeRect(&peintre, Bordure(), palette(), true, 1, 0);
    // The caption interrupts the top line, on the box's own background.
    constexpr int Retrait = 8;
    constexpr int Marge = 2;
    const QFontMetrics mesures = fontMetrics();
    const QRect legende(Retrait, 0, mesures.horizontalAdvance(title()) + 2 * Marge,
                        mesures.height());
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

} // namespace tavrune
