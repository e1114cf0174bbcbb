// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DocsCommand.h"

#include "cli/CommandDocs.h"
#include "cli/ManPage.h"
#include "cli/ShellCompletion.h"

#include "core/platform/Files.h"

#include <memory>
#include <string>

namespace quorvane::cli {

namespace {

struct DocsArgs {
    std::string Kind;
    std::string File;
    ManPageRelease Release;
};

} // namespace

void AddDocsCommand(CLI::App& app) {
    // The callback runs during parsing, after this function has returned, so it shares ownership
    // of the values the options write to.
    auto args = std::make_shared<DocsArgs>();
    CLI::App* cmd = app.add_subcommand("write-docs", "Write a man page or a shell completion.");
    // No group: left out of the help, the man page and the completions.
    cmd->group("");
    // Since only these four words get through, the last branch of the callback can take zsh for
    // granted.
    cmd->add_option("KIND", args->Kind)
        ->required()
        ->check(CLI::IsMember({"man", "window-man", "bash", "zsh"}));
    cmd->add_option("FILE", args->File)->required();
    cmd->add_option("--release", args->Release.Version)->required();
    cmd->add_option("--date", args->Release.Date)->required();
    CLI::App* program = &app;
    cmd->callback([args, program] {
        // The table is read when the command runs, not when it is added, so commands added after
        // this one are described too.
        const ProgramDoc doc = DescribeProgram(*program);
        std::string text;
        if (args->Kind == "man")
            text = CliManPage(doc, args->Release);
        else if (args->Kind == "window-man")
            text = WindowManPage(args->Release);
        else if (args->Kind == "bash")
            text = BashCompletion(doc);
        else
            text = ZshCompletion(doc);
        // Reached only with the whole text in hand: an exception while building it leaves FILE
        // untouched.
        WriteFileAtomic(args->File, text);
    });
}

} // namespace quorvane::cli
