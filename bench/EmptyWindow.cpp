// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of bench/cold-start.sh: an empty window of the main window's kind and size, with
// nothing of ours in it: a menu bar, a button and a text view showing one line, so the toolkit
// starts what such a window needs (fonts, text layout, the menu bar's style) and the script can
// tell that from our own start. With --bare, a window with nothing at all, for reference.
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    if (argc < 2 || std::strcmp(argv[1], "--bare") != 0) {
        auto* root = new QVBoxLayout(&window);
        auto* menu = new QMenuBar(&window);
        menu->addMenu("&File")->addAction("&Quit");
        root->setMenuBar(menu);
        root->addWidget(new QPushButton("&Generate"));
        auto* view = new QTextBrowser;
        view->setHtml("<p>An empty window.</p>");
        root->addWidget(view, 1);
    }
    window.resize(726, 477);
    window.show();
    return app.exec();
}
