// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Files.h"
#include "core/platform/InstallationLayout.h"
#include "gui/app/SingleWindow.h"
#include "gui/app/WindowCommandLine.h"
#include "gui/app/uMain.h"
#include "gui/common/AfterFirstPaint.h"
#include "gui/common/ApplicationSetup.h"
#include "gui/help/HelpResources.h"

#include <QApplication>
#include <QCoreApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The help and the version need no display, so they are answered before the window's
    // application exists; with Qt's own options among them, they are answered below instead.
    if (quorvane::gui::AsksForInformation(argc, argv)) {
        QCoreApplication core(argc, argv);
        quorvane::gui::SetUpApplication();
        if (const std::optional<int> answered = quorvane::gui::AnswerCommandLine(core.arguments(), false))
            return *answered;
    }
    QApplication app(argc, argv);
    quorvane::gui::SetUpApplication();
    // QApplication has taken its own options out of argv and arguments().
    if (const std::optional<int> answered = quorvane::gui::AnswerCommandLine(app.arguments()))
        return *answered;
    // Every window carries the program icon. Decoding it and handing it to the window system
    // would hold up the first sight of a window, which does not show it: it follows the first
    // paint of any (the main window's, or a message's that start-up shows before it).
    quorvane::gui::AfterFirstPaint(&app, [] { QApplication::setWindowIcon(quorvane::gui::ProgramIcon()); });

    // The first file left is an exchange file to import, with its bytes as given.
    const std::vector<std::string> arguments = quorvane::gui::FileArguments(argc, argv);

    // Portable beside a writable set index, else installed; named after this program so that a
    // renamed copy keeps its own settings file and start page.
    const std::string program =
        quorvane::ChangeFileExtToNothing(quorvane::ExtractFileName(quorvane::ExecutablePath()));
    const quorvane::InstallationLayout layout =
        quorvane::ResolveInstallation(quorvane::ExecutableDirectory(), program);
    quorvane::gui::SetUpApplication(layout.Mode);
    // One window per user and installation: a window already open takes the file and comes
    // to the front, and this start ends.
    const QString name = quorvane::gui::SingleWindow::ServerName(layout);
    const std::string file =
        arguments.empty() ? std::string() : quorvane::gui::AbsoluteFilePath(arguments.front());
    quorvane::gui::SingleWindow single;
    if (single.HandOverOrListen(name, file))
        return 0;
    quorvane::gui::TfrmMain window(layout, arguments);
    QObject::connect(&single, &quorvane::gui::SingleWindow::FileHandedOver, &window,
                     &quorvane::gui::TfrmMain::OpenHandedFile);
    single.DeliverHandedFiles();
    window.show();
    return app.exec();
}
