// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of bench/cold-start.sh: a Qt program that shows an empty window of the main window's
// size and does nothing else, so the script can tell the toolkit's start from ours.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(726, 477);
    window.show();
    return app.exec();
}
