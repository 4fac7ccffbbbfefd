// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor: the smallest Qt 6 Widgets program that shows a window.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.resize(694, 326);
    fenetre.show();
    return QApplication::exec();
}
