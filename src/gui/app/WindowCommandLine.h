// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::gui {

// The window program's command line: --help, --version and one exchange file.
// Told an argument list (without Qt's own options), returns the exit status when the program
// has answered and should end: 0 after the help or the version, 2 after a usage error, each
// printed; nullopt when the window should start. Without reportErrors a usage error is left
// unsaid and gives nullopt.
std::optional<int> AnswerCommandLine(const QStringList& arguments, bool reportErrors = true);
// True when argv asks for the help or the version, which need no display.
bool AsksForInformation(int argc, char** argv);
// The file arguments of argv, with their bytes as given: what is neither "--" nor an option
// before it.
std::vector<std::string> FileArguments(int argc, char** argv);
// path made absolute from the current folder, so that another process can open it.
std::string AbsoluteFilePath(const std::string& path);

} // namespace quorvane::gui
