// SPDX-License-Identifier: GPL-3.0-or-later
#include "about.h"

#include "construction.h"

#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace tavrune {

namespace {

QPointer<About>& Instance()
{
    static QPointer<About> instance;
    return instance;
}

} // namespace

About* About::Afficher()
{
    QPointer<About>& instance = Instance();
    if (!instance) {
        instance = new About;
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

About* About::Ouverte() { return Instance(); }

About::About()
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QHash<QString, QWidget*> controles =
        ConstruireFenetre(*this, QStringLiteral("About"), QStringLiteral("A Propos de Tavrune"),
                          LargeurAbout, HauteurAbout, ControlesAbout);

    auto* image = ControleNomme<QLabel>(controles, "Picture1");
    // The picture at its natural size, drawn at twice its pixels for a high-density screen.
    const bool dense = devicePixelRatioF() > 1;
    QPixmap billet(dense ? QStringLiteral(":/tavrune/billet@2x.jpg") : QStringLiteral(":/tavrune/billet.jpg"));
    billet.setDevicePixelRatio(dense ? 2 : 1);
    image->setPixmap(billet);
    image->setAutoFillBackground(true);
    image->setBackgroundRole(QPalette::Base);

    // Over the address the pointer is the program icon, its hot spot in the middle.
    auto* adresse = ControleNomme<EtiquetteCliquable>(controles, "Label5");
    QPixmap pointeur = IconeProgramme().pixmap(QSize(32, 32), devicePixelRatioF());
    adresse->setCursor(QCursor(pointeur, 16, 16));
    adresse->setAccessibleDescription(QStringLiteral("Écrire à l'auteur"));
    connect(adresse, &EtiquetteCliquable::clique, this, &About::Label5_Click);

    connect(ControleNomme<QPushButton>(controles, "CommandOK"), &QPushButton::clicked, this,
            &About::CommandOK_Click);
}

void About::CommandOK_Click() { close(); }

void About::Label5_Click()
{
    // The desktop opens the link with the user's mail program. Where none opens, as without
    // xdg-open or a mail program, the user still learns where to write, in a text to copy.
    const QString adresse = QString::fromUtf8(AdresseContact);
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + adresse))) {
        return;
    }
    QMessageBox* boite = MontrerMessage(
        *this, QMessageBox::Information, QStringLiteral("MessageMessagerie"),
        QStringLiteral("Aucune messagerie n'a pu être ouverte : écrivez à %1").arg(adresse));
    boite->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace tavrune
