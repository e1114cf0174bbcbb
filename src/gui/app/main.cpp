// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Files.h"
#include "core/platform/InstallationLayout.h"
#include "gui/app/uMain.h"
#include "gui/common/ApplicationSetup.h"
#include "gui/help/HelpResources.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quorvane::gui::SetUpApplication();
    // Every window carries the program icon.
    QApplication::setWindowIcon(quorvane::gui::ProgramIcon());

    // QApplication has taken its own options out of argv; the first one left is an exchange
    // file to import, with its bytes as given.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    // Portable beside a writable set index, else installed; named after this program so that a
    // renamed copy keeps its own settings file and start page.
    const std::string program =
        quorvane::ChangeFileExtToNothing(quorvane::ExtractFileName(quorvane::ExecutablePath()));
    quorvane::gui::TfrmMain window(quorvane::ResolveInstallation(quorvane::ExecutableDirectory(), program),
                                   arguments);
    window.show();
    return app.exec();
}
