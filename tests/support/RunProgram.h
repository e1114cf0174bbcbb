// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace quorvane::test {

inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct CliRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs a shell command line, a pipeline too (every part's output is captured), with standard
// input from the file input; its output goes to a folder of its own so that it never shows in an
// installation being compared.
inline CliRun RunShell(const std::string& command, const std::string& input = "/dev/null") {
    TempDir io;
    const std::string line = "{ " + command + "\n} >" + ShellQuote(io / "out") + " 2>" +
                             ShellQuote(io / "err") + " <" + ShellQuote(input);
    const int status = std::system(line.c_str());
    CliRun r;
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = io.Read("out");
    r.Err = io.Read("err");
    return r;
}

// Runs a program (quorvane-cli as built unless exe is given) with args, as RunShell does; exe
// may start with the variables of its environment, already quoted.
inline CliRun Cli(const std::vector<std::string>& args, const std::string& exe = QUORVANE_CLI_PATH,
                  const std::string& input = "/dev/null") {
    std::string command = exe.find('=') != std::string::npos ? exe : ShellQuote(exe);
    for (const auto& a : args)
        command += " " + ShellQuote(a);
    return RunShell(command, input);
}

} // namespace quorvane::test
