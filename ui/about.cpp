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

    auto* image = qobject_cast<QLabel*>(controles.value(QStringLiteral("Picture1")));
    // The picture at its natural size, drawn at twice its pixels for a high-density screen.
    ChargerRessources();
    const bool dense = devicePixelRatioF() > 1;
    QPixmap billet(dense ? QStringLiteral(":/tavrune/billet@2x.jpg") : QStringLiteral(":/tavrune/billet.jpg"));
    billet.setDevicePixelRatio(dense ? 2 : 1);
    image->setPixmap(billet);
    image->setAutoFillBackground(true);
    image->setBackgroundRole(QPalette::Base);

    // Over the address the pointer is the program icon, its hot spot in the middle.
    auto* adresse = qobject_cast<EtiquetteCliquable*>(controles.value(QStringLiteral("Label5")));
    QPixmap pointeur = IconeProgramme().pixmap(QSize(32, 32), devicePixelRatioF());
    adresse->setCursor(QCursor(pointeur, 16, 16));
    adresse->setAccessibleDescription(QStringLiteral("Écrire à l'auteur"));
    connect(adresse, &EtiquetteCliquable::clique, this, &About::Label5_Click);

    connect(qobject_cast<QPushButton*>(controles.value(QStringLiteral("CommandOK"))),
            &QPushButton::clicked, this, &About::CommandOK_Click);
}

void About::CommandOK_Click() { close(); }

void About::Label5_Click()
{
    // The desktop opens the link with the user's mail program; when it cannot, it tells the
    // user itself, and the window stays as it was.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(AdresseContact)));
}

} // namespace tavrune
