// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tavrune {

/** The About window: what the program is, who made it, and the author's address, whose click
 * asks the desktop to open a new mail message. It has no owner and never blocks the main window;
 * the program keeps at most one, built afresh each time it has been closed. */
class About : public QWidget
{
    Q_OBJECT

public:
    /** Shows the About window, building it first if none is open, and brings it to the front. */
    static About* Afficher();
    /** Returns the open About window, or nullptr. */
    static About* Ouverte();

private:
    About();
    void CommandOK_Click();
    void Label5_Click();
};

} // namespace tavrune
