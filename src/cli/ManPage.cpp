// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ManPage.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string_view>

namespace quorvane::cli {

namespace {

// Text for the formatter: backslashes and minus signs escaped, a line that would start with a
// control character protected, and characters beyond ASCII named by their code point, since the
// formatter reads bytes.
std::string Roff(std::string_view text) {
    std::string out;
    // Starts true because callers often put the result at the start of an output line. Where it
    // lands in the middle of a line, the extra "\\&" has no width and does not show.
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        lineStart = c == '\n';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The lead byte gives the length of the UTF-8 sequence. A stray continuation byte,
            // 0x80 to 0xBF, gets length 1 and so counts as broken below.
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // The mask keeps the payload bits of the lead byte, and each following byte adds six
            // more. For C3 A9, the point starts as 3, becomes (3 << 6) | 0x29 = 0xE9, and is
            // written as "\\[u00E9]".
            uint32_t point = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
            bool whole = length > 1 && i + length <= text.size();
            for (size_t k = 1; whole && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                whole = (next & 0xC0) == 0x80;
                point = (point << 6) | (next & 0x3F);
            }
            // A broken or cut-off sequence costs one replacement character and one byte. The bytes
            // after it are looked at afresh, so a good character right behind it is not lost.
            if (!whole) {
                out += "\\[uFFFD]";
                continue;
            }
            // Four bytes carry at most 21 bits, so the longest name has six hex digits: ten
            // characters and the terminator.
            char name[16];
            std::snprintf(name, sizeof name, "\\[u%04X]", point);
            out += name;
            // The loop's own ++i takes the remaining byte of the sequence.
            i += length - 1;
        }
    }
    return out;
}

// Takes plain text and escapes it here, so the result must not go through Roff again or its font
// codes would be printed as text. It ends by choosing the roman font, not the one before, so Bold
// and Italic do not nest.
std::string Bold(std::string_view text) {
    return "\\fB" + Roff(text) + "\\fR";
}

std::string Italic(std::string_view text) {
    return "\\fI" + Roff(text) + "\\fR";
}

// The tag of an option's entry: a positional shows just its value name, others show all their
// names and then the value, as in "-o, --out FILE".
std::string OptionUsage(const OptionDoc& option) {
    if (option.Positional)
        return Italic(option.Value);
    std::string usage;
    for (const std::string& name : option.Names)
        usage += (usage.empty() ? "" : ", ") + Bold(name);
    if (!option.Value.empty())
        usage += " " + Italic(option.Value);
    return usage;
}

// One line of the synopsis: required options as they are, the others in brackets.
std::string Synopsis(const std::string& program, const CommandDoc& command) {
    std::string line = ".B " + Roff(program) + "\n";
    line += "[" + Bold("--dir") + " " + Italic("DIR") + "] ";
    line += Bold(command.Name);
    for (const OptionDoc& o : command.Options) {
        // Names must not be empty, even for a positional, since back() is taken before the kind of
        // option is looked at. The help options are left out here because they would repeat in the
        // line of each command.
        if (o.Names.back() == "--help" || o.Names.back() == "--help-all")
            continue;
        // Only the last name is used, to keep the line short. A required "--code" with value CODE
        // gives "--code CODE", an optional "--note" with TEXT gives "[--note TEXT]".
        const std::string one =
            (o.Positional ? Italic(o.Value)
                          : Bold(o.Names.back()) + (o.Value.empty() ? "" : " " + Italic(o.Value)));
        line += " " + (o.Required ? one : "[" + one + "]");
    }
    // The break keeps the formatter from filling the next command's synopsis into this line.
    return line + "\n.br\n";
}

std::string Options(const std::vector<OptionDoc>& options) {
    std::string out;
    for (const OptionDoc& o : options) {
        // .TP takes the next line as the tag and what follows as the indented body, so the usage
        // must stay on one line of its own.
        out += ".TP\n" + OptionUsage(o) + "\n" + Roff(o.Description);
        // Adds the full stop only where it is missing: "The code" becomes "The code. Required.",
        // while "The code." gets just " Required.".
        if (o.Required)
            out += o.Description.empty() || o.Description.back() == '.' ? " Required." : ". Required.";
        out += "\n";
    }
    return out;
}

// A help text as the formatter wants it: lines of prose joined into paragraphs, indented lines
// kept as they are.
std::string Paragraphs(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    bool inProse = false;
    bool inExample = false;
    for (std::string line; std::getline(lines, line);) {
        const bool indented = !line.empty() && line.front() == ' ';
        // Acts only when the kind of line changes, so neighbouring indented lines share one
        // example block. An empty line counts as not indented and closes an open block. Clearing
        // inProse makes the next prose line start a new paragraph.
        if (indented != inExample) {
            out += indented ? ".PP\n.RS 4\n.EX\n" : ".EE\n.RE\n";
            inExample = indented;
            inProse = false;
        }
        // An empty line writes nothing itself; it only ends the paragraph, and the next prose line
        // then brings its own .PP.
        if (line.empty()) {
            inProse = false;
            continue;
        }
        if (!indented && !inProse) {
            out += ".PP\n";
            inProse = true;
        }
        // The two columns of indentation are dropped because .RS 4 already indents the block.
        out += Roff(indented ? line.substr(2) : line) + "\n";
    }
    // A text that ends in an example has no later line to close the block, and the indentation
    // would run on into the next part of the page.
    if (inExample)
        out += ".EE\n.RE\n";
    return out;
}

// Only ASCII letters are raised, by arithmetic and not by locale, so the bytes of other characters
// stay whole for Roff. "quorvane-cli" becomes "QUORVANE\\-CLI". The date is neither escaped nor
// quoted and must be one word, or .TH would read it as several arguments.
std::string Title(const std::string& name, const ManPageRelease& release) {
    std::string upper;
    for (const char c : name)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return ".TH " + Roff(upper) + " 1 " + release.Date + " \"Quorvane " + Roff(release.Version) +
           "\" \"User Commands\"\n";
}

// Where both programs keep the writer's files; the same for the window and every command.
const char* const kEnvironment = R"(.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
The writer's sets, set index and kept scenes are kept in
.IR $XDG_DATA_HOME/quorvane/ ;
unset, empty or not an absolute path, it is
.IR ~/.local/share .
.TP
.B XDG_CONFIG_HOME
The options file is
.IR $XDG_CONFIG_HOME/quorvane/quorvane.config ;
unset, empty or not an absolute path, it is
.IR ~/.config .
.TP
.B HOME
The home folder the two folders above default to.
.PP
A portable installation (a folder whose set index sits beside the programs and is writable)
reads none of these: everything is kept beside the programs.
)";

// Already formatter source, as its "\\-" shows, and appended to both pages as it stands; passing
// it through Roff would print the macros as text.
const char* const kFiles = R"(.SH FILES
.TP
.I ~/.local/share/quorvane/
The writer's data: one folder per set under
.IR Sets/ ,
the set index
.I sets_info.sets
(one set name a line, the first is loaded at start) and
.IR "Kept scenes.md" ,
the scenes kept with Keep, each with its code.
.TP
.I ~/.config/quorvane/quorvane.config
The options: the main window's choices and, in section [Links], the search host of the
report's links.
.TP
.I /usr/share/quorvane\-defaults/
The installed sample sets, set index and options, copied into the two places above on the
first start and never again, and the start page and help pages, read where they are.
Installing or upgrading never writes into the writer's folders.
.PP
Back up the writer's data, while no Quorvane is running, with for example
.PP
.RS 4
.EX
tar czf quorvane\-backup.tar.gz \-C ~ .local/share/quorvane .config/quorvane
.EE
.RE
.PP
which holds the sets, the set index,
.I Kept scenes.md
and the options.
)";

} // namespace

// Builds the page from the parsed program description, so names, options and footers follow the
// command definitions. Each piece must end in a newline, because the formatter recognises a macro
// such as .SH only at the start of a line.
std::string CliManPage(const ProgramDoc& program, const ManPageRelease& release) {
    std::string page = Title(program.Name, release);
    page += ".SH NAME\n" + Roff(program.Name) +
            " \\- draw scene prompts and exchange Quorvane sets without the window\n";

    page += ".SH SYNOPSIS\n";
    for (const CommandDoc& command : program.Commands)
        page += Synopsis(program.Name, command);
    page += ".B " + Roff(program.Name) + "\n" + Bold("--help") + " | " + Bold("--help-all") + " | " +
            Bold("--version") + "\n";

    page += ".SH DESCRIPTION\n" + Roff(program.Global.Description) + "\n.PP\n" + Roff(program.Name) +
            " works on the same sets as the window: without " + Bold("--dir") + ", on the folders shown by " +
            Bold(program.Name + " where") +
            " (see FILES). Every command reads and writes the sets under the same lock as the "
            "window, so the two can be used at once.\n";
    page += Paragraphs(program.Global.Footer);
    page += ".SH OPTIONS\nThese come before the command; " + Bold("--dir") + " may also follow it.\n";
    page += Options(program.Global.Options);

    page += ".SH COMMANDS\n";
    for (const CommandDoc& command : program.Commands) {
        page += ".SS " + Roff(command.Name) + "\n" + Roff(command.Description) + "\n";
        // The .RE ends the indentation of the option list before the footer's paragraphs, which
        // belong to the command and not to its last option.
        page += ".PP\nOptions:\n.RS 4\n" + Options(command.Options) + ".RE\n";
        page += Paragraphs(command.Footer);
    }

    page += R"(.SH EXIT STATUS
.TP
.B 0
The command did what it was asked.
.TP
.B 1
It failed: the reason is on standard error, naming the file where a file is the cause.
What was printed before the failure stays printed; a file written with
.B \-o
is left as it was.
.TP
.B 2
The command line was wrong: an unknown command or option, a missing or bad value.
)";
    page += kEnvironment;
    page += kFiles;

    page += ".SH EXAMPLES\n";
    // A command's help may show another's examples too; the page gives each once.
    std::set<std::string> shown;
    // The set only remembers what was printed; the order on the page is that of the commands and,
    // within one, of its footer. insert reports true for the first occurrence of an example, so a
    // later repeat is skipped.
    for (const CommandDoc& command : program.Commands)
        for (const std::string& example : FooterExamples(command.Footer))
            if (shown.insert(example).second)
                page += ".PP\n.RS 4\n.EX\n" + Roff(example) + "\n.EE\n.RE\n";
    page += ".SH SEE ALSO\n.BR quorvane (1)\n";
    return page;
}

// Unlike the command line page, this one takes no program description: its synopsis, options and
// exit status are fixed text and must be edited by hand when the window's arguments change. Only
// the release varies, and the environment and files sections are shared with the other page.
std::string WindowManPage(const ManPageRelease& release) {
    std::string page = Title("quorvane", release);
    page += R"(.SH NAME
quorvane \- draw random scene prompts for fiction from word lists you write
.SH SYNOPSIS
.B quorvane
.RI [ FILE.qimpf ]
.br
.B quorvane
.B \-\-help
|
.B \-\-version
.SH DESCRIPTION
Quorvane opens its main window on the start page. Pick a set, tick a few sections on the
page that follows, then press
.BR Generate :
each press draws a scene prompt, a main lead, the people taking part, how many they are,
where it happens and, if chosen, a situation, shown as a table with search links and small
pictures. The set editor, the new set wizard and the clean-up tools edit the word lists;
.B Help
in each window explains every control.
.PP
Given an exchange file, Quorvane imports it as a set at start and shows that set, as the Set
Importer does. A file manager opens
.I .qimpf
files this way.
.PP
There is one window per user and installation: while it is open, a second
.B quorvane
hands its file, or nothing, to that window, which imports it and comes to the front, and
ends.
.SH OPTIONS
.TP
.I FILE.qimpf
An exchange file to import at start. Further arguments are ignored.
.TP
.B \-\-help
Print the options and exit.
.TP
.B \-\-version
Print the version and exit.
.PP
The standard options of the window toolkit, such as
.B \-platform
.IR NAME ,
are taken too.
.SH EXIT STATUS
0 when the window was closed or the file was handed to the open window; another value when it
could not start or the command line was wrong.
)";
    page += kEnvironment;
    page += kFiles;
    page += R"(.SH EXAMPLES
.PP
.RS 4
.EX
quorvane fables.qimpf
.EE
.RE
.PP
imports the set of
.I fables.qimpf
and shows it.
.SH SEE ALSO
.BR quorvane\-cli (1)
)";
    return page;
}

} // namespace quorvane::cli
