// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its one instance, its building, and its address handed to a mail program.

#include "about.h"

#include "construction.h"
#include "controles_dessines.h"
#include "message.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace tavrune {

namespace {

QPointer<About>& Instance()
{
    static QPointer<About> instance;
    return instance;
}

/** Tells the user where to write when the desktop could not open the link. The answer may come
 * long after the click: the box goes over the About window while it is open, else over
 * principale, so that the user still learns the address; with neither open the program is
 * ending. */
void SignalerEchecMessagerie(QWidget* principale)
{
    QWidget* fenetre = Instance();
    if (!fenetre || !fenetre->isVisible()) {
        fenetre = principale;
    }
    if (!fenetre || !fenetre->isVisible()) {
        return;
    }
    QMessageBox* boite =
        MontrerMessage(*fenetre, QMessageBox::Information, QStringLiteral("MessageMessagerie"),
                       QStringLiteral("Aucune messagerie n'a pu être ouverte : écrivez à %1")
                           .arg(QString::fromUtf8(AdresseContact)));
    boite->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

/** Asks the desktop to open lien with the user's preferred program, without waiting for it; a
 * failure is told over the About window or principale. */
void OuvrirLien(const QUrl& lien, const QPointer<QWidget>& principale)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // QDesktopServices reports success as soon as xdg-open has started, so xdg-open is run here
    // to learn how it ends: a status other than 0 means that nothing could open the link. It may
    // run as long as the mail program it starts, so it belongs to the application, not to the
    // window, and nothing waits for it. Its messages go to the program's own terminal, and no
    // pipe is left that the mail program could write into once the program has ended.
    auto* xdgOpen = new QProcess(QCoreApplication::instance());
    xdgOpen->setProcessChannelMode(QProcess::ForwardedChannels);
    xdgOpen->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(xdgOpen, &QProcess::errorOccurred, xdgOpen,
                     [xdgOpen, principale](QProcess::ProcessError erreur) {
                         if (erreur == QProcess::FailedToStart) {
                             SignalerEchecMessagerie(principale);
                             xdgOpen->deleteLater();
                         }
                     });
    QObject::connect(xdgOpen, &QProcess::finished, xdgOpen,
                     [xdgOpen, principale](int statut, QProcess::ExitStatus fin) {
                         if (fin != QProcess::NormalExit || statut != 0) {
                             SignalerEchecMessagerie(principale);
                         }
                         xdgOpen->deleteLater();
                     });
    // When the program ends first, only xdg-open goes, silently: the mail program it started
    // is its child and stays open.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, xdgOpen,
                     [xdgOpen] {
                         xdgOpen->disconnect();
                         xdgOpen->kill();
                         xdgOpen->waitForFinished(1000);
                     });
    xdgOpen->start(QStringLiteral("xdg-open"), {lien.toString(QUrl::FullyEncoded)});
#else
    if (!QDesktopServices::openUrl(lien)) {
        SignalerEchecMessagerie(principale);
    }
#endif
}

} // namespace

About* About::Afficher(QWidget* principale)
{
    QPointer<About>& instance = Instance();
    if (!instance) {
        instance = new About;
    }
    if (principale) {
        instance->m_principale = principale;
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
    // A screen reader says a window's title and then its description as the window comes up,
    // and the focus goes to OK: so the description holds every text of the window, one a line,
    // in the order of the table, which is the order on screen.
    QStringList textes;
    for (const Controle& controle : ControlesAbout) {
        if ((controle.genre == Genre::Etiquette || controle.genre == Genre::Lien) &&
            *controle.texte) {
            textes << QString::fromUtf8(controle.texte);
        }
    }
    setAccessibleDescription(textes.join(QLatin1Char('\n')));

    auto* image = ControleNomme<QLabel>(controles, "Picture1");
    // The picture at its natural size, drawn at twice its pixels for a high-density screen.
    const bool dense = devicePixelRatioF() > 1;
    QPixmap billet(dense ? QStringLiteral(":/tavrune/billet@2x.jpg")
                         : QStringLiteral(":/tavrune/billet.jpg"));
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
    OuvrirLien(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(AdresseContact)), m_principale);
}

} // namespace tavrune
