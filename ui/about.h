// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About window, built from its table in disposition.h.

#include <QPointer>
#include <QWidget>

namespace tavrune {

/** The About window: what the program is, who made it, and the author's address, whose click
 * asks the desktop to open a new mail message. It has no owner and never blocks the main window;
 * the program keeps at most one, built afresh each time it has been closed. */
class About : public QWidget
{
    Q_OBJECT

public:
    /** Shows the About window, building it first if none is open, and brings it to the front.
     * principale, where given, is the window that a message about the address goes over once
     * the About window has closed. */
    static About* Afficher(QWidget* principale = nullptr);
    /** Returns the open About window, or nullptr. */
    static About* Ouverte();

private:
    About();
    void CommandOK_Click();
    void Label5_Click();

    QPointer<QWidget> m_principale;
};

} // namespace tavrune
