// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ShellCompletion.h"

#include <set>
#include <string_view>

namespace quorvane::cli {

namespace {

// What an option's value is completed with.
enum class ValueKind { Nothing, Folder, File, SetName, SectionList, Choices, ReRoll };

// Decides from the option's form and name which completion both shells offer. The order counts: a
// positional or a FILE value wins over the name, and the known names win over a list of choices.
ValueKind KindOf(const OptionDoc& option) {
    // Names must hold at least one entry, even for a positional. The last one is compared, so an
    // option with a short and a long form is recognised only when the long form comes last.
    const std::string& name = option.Names.back();
    if (option.Positional || option.Value == "FILE")
        return ValueKind::File;
    if (name == "--dir")
        return ValueKind::Folder;
    if (name == "--set")
        return ValueKind::SetName;
    if (name == "--sections")
        return ValueKind::SectionList;
    if (name == "--reroll")
        return ValueKind::ReRoll;
    if (!option.Choices.empty())
        return ValueKind::Choices;
    return ValueKind::Nothing;
}

// The rows a re-roll names besides the sections, which the parser leaves to the command.
const std::vector<std::string> kReRollWords = {"lead", "scene", "situation"};

// Replaces every occurrence of from, which must not be empty, or the search would match at every
// position without end.
std::string Replace(std::string text, std::string_view from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains from is
    // not expanded again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string out;
    // The separator depends on out, not on the position: a and b joined by a comma give a,b, but
    // empty words at the front add no separator.
    for (const std::string& w : words)
        out += (out.empty() ? "" : std::string(separator)) + w;
    return out;
}

// Collects all spellings of each option, short and long. Positionals are left out because their
// names are not typed on the command line.
std::vector<std::string> Names(const std::vector<OptionDoc>& options) {
    std::vector<std::string> names;
    for (const OptionDoc& o : options)
        if (!o.Positional)
            names.insert(names.end(), o.Names.begin(), o.Names.end());
    return names;
}

// Every option name that takes a value, of the program and of every command.
std::vector<std::string> ValueOptionNames(const ProgramDoc& program) {
    // Commands share names such as --set, so a set keeps each name once, and the result comes out
    // sorted.
    std::set<std::string> names;
    auto add = [&](const CommandDoc& c) {
        for (const OptionDoc& o : c.Options)
            if (!o.Positional && !o.Value.empty())
                names.insert(o.Names.begin(), o.Names.end());
    };
    add(program.Global);
    for (const CommandDoc& c : program.Commands)
        add(c);
    return {names.begin(), names.end()};
}

// Gives the shell call that fills COMPREPLY for this option's value. The functions named here are
// defined in kBashTemplate and must keep the same names there.
std::string BashValueAction(const OptionDoc& o) {
    switch (KindOf(o)) {
    case ValueKind::Folder:
        return "_quorvane_cli_files -d";
    case ValueKind::File:
        return "_quorvane_cli_files -f";
    case ValueKind::SetName:
        return "_quorvane_cli_reply \"$(_quorvane_cli_run sets)\"";
    case ValueKind::SectionList:
        return "_quorvane_cli_sections";
    case ValueKind::Choices:
        // The separator is a backslash and the letter n, which bash turns into a newline inside
        // $'...'. _quorvane_cli_reply then reads one candidate a line. A choice containing a
        // single quote would end the quoting early.
        return "_quorvane_cli_reply $'" + Joined(o.Choices, "\\n") + "'";
    case ValueKind::ReRoll:
        return "_quorvane_cli_reply $'" + Joined(kReRollWords, "\\n") + "'";
    // The empty string tells BashValueCase that there is nothing to offer for the value.
    case ValueKind::Nothing:
        break;
    }
    return {};
}

// A case per option that takes a value, by the command it follows ("" before any) and the option.
std::string BashValueCase(const ProgramDoc& program) {
    std::string cases;
    auto add = [&](const CommandDoc& c) {
        for (const OptionDoc& o : c.Options) {
            if (o.Positional || o.Value.empty())
                continue;
            std::vector<std::string> patterns;
            // The pattern is compared with "$command $prev" in the script, so --set after sections
            // becomes "sections --set". Before a command is typed the script's command is empty,
            // so a global option matches only if program.Global has an empty Name.
            for (const std::string& name : o.Names)
                patterns.push_back("\"" + c.Name + " " + name + "\"");
            const std::string action = BashValueAction(o);
            // Each case returns, even without an action. Otherwise the script would go on and
            // offer option names where a value is expected.
            cases += "    " + Joined(patterns, "|") + ")\n        " +
                     (action.empty() ? std::string() : action + "\n        ") + "return ;;\n";
        }
    };
    add(program.Global);
    for (const CommandDoc& c : program.Commands)
        add(c);
    return cases;
}

// Writes a case for each command that sets the option words and the positional flag. With
// positional=1 the script offers files for a word that does not start with a dash; with 0 it
// offers the options.
std::string BashCommandCase(const ProgramDoc& program) {
    std::string cases;
    for (const CommandDoc& c : program.Commands) {
        bool positional = false;
        for (const OptionDoc& o : c.Options)
            positional = positional || o.Positional;
        cases += "        " + c.Name + ")\n            options=\"" + Joined(Names(c.Options), " ") +
                 "\"\n            positional=" + (positional ? "1" : "0") + " ;;\n";
    }
    return cases;
}

std::vector<std::string> CommandNames(const ProgramDoc& program) {
    std::vector<std::string> names;
    for (const CommandDoc& c : program.Commands)
        names.push_back(c.Name);
    return names;
}

// The helper functions read cur, set and the program and dir arrays from _quorvane_cli through
// bash's dynamic scoping, so those locals must keep their names. The word loop skips the value
// after each value option, or that value would be taken for the command. Placeholders directly
// followed by other text, such as @VALUE_CASES@, rely on their replacement ending with a newline.
constexpr std::string_view kBashTemplate =
    R"sh(# bash completion for @PROGRAM@, written from its own command table.

# The program as typed on the line, with the line's --dir.
_quorvane_cli_run() {
    "${_quorvane_cli_program[@]}" "${_quorvane_cli_dir[@]}" "$@" 2>/dev/null
}

# COMPREPLY from the lines of $1 that start with the word being completed (after $2, a prefix
# kept as typed), quoted for the shell.
_quorvane_cli_reply() {
    local word line
    local prefix=${2-}
    word=${cur#"$prefix"}
    while IFS= read -r line; do
        [[ -n $line && $line == "$word"* ]] && COMPREPLY+=("$prefix$(printf '%q' "$line")")
    done <<<"$1"
}

# A word as the shell will pass it: quotes around it and backslashes before a character dropped,
# with nothing in it run.
_quorvane_cli_unquote() {
    local w=$1
    case $w in
    \'*\') w=${w:1:${#w}-2} ;;
    \"*\") w=${w:1:${#w}-2} ;;
    *) w=$(sed 's/\\\(.\)/\1/g' <<<"$w") ;;
    esac
    printf '%s' "${w/#\~/$HOME}"
}

_quorvane_cli_files() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen "$1" -- "$cur"))
}

# Section names of the line's --set, after the commas already typed; "all" on its own.
_quorvane_cli_sections() {
    local prefix= names
    [[ $cur == *,* ]] && prefix=${cur%,*},
    [[ -n $set ]] && names=$(_quorvane_cli_run sections --set "$set" | sed -n '/^$/q; s/^[0-9]*\t\([^\t]*\).*/\1/p')
    [[ -z $prefix ]] && names=$'all\n'$names
    _quorvane_cli_reply "$names" "$prefix"
    # No blank after a name, so that a comma and the next one can follow.
    compopt -o nospace 2>/dev/null
}

_quorvane_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command= set= i word options positional=0
    local -a _quorvane_cli_program=("${COMP_WORDS[0]/#\~/$HOME}") _quorvane_cli_dir=()
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
        --dir)
            _quorvane_cli_dir=(--dir "$(_quorvane_cli_unquote "${COMP_WORDS[i + 1]}")")
            ((i++)) ;;
        --set)
            set=$(_quorvane_cli_unquote "${COMP_WORDS[i + 1]}")
            ((i++)) ;;
        @VALUE_OPTIONS@)
            ((i++)) ;;
        -*) ;;
        *)
            [[ -z $command ]] && command=$word ;;
        esac
    done

    case "$command $prev" in
@VALUE_CASES@    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "@COMMANDS@ @GLOBAL_OPTIONS@" -- "$cur"))
        return
    fi
    case $command in
@COMMAND_CASES@        *) return ;;
    esac
    if [[ $cur == -* || $positional == 0 ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        _quorvane_cli_files -f
    fi
}

complete -F _quorvane_cli @PROGRAM@
)sh";

// Text for inside single quotes in an _arguments spec or a _describe item.
std::string ZshQuoted(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one is
        // added and the quoting opens again.
        if (c == '\'')
            out += "'\\''";
        else if (c == '[' || c == ']' || c == ':' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

// The first sentence of a description, as a completion list shows it.
std::string Summary(const std::string& description) {
    // Without a full stop followed by a blank, find returns npos and the whole description is
    // kept. Its final stop is then dropped below, so one sentence and the first of several end
    // alike.
    std::string s = description.substr(0, description.find(". "));
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// The counterpart of BashValueAction, giving the action part of an _arguments spec. Choices stand
// in parentheses split by blanks, so a choice must not contain one.
std::string ZshAction(const OptionDoc& o) {
    switch (KindOf(o)) {
    case ValueKind::Folder:
        return "_files -/";
    case ValueKind::File:
        return "_files";
    case ValueKind::SetName:
        return "_quorvane_cli_sets";
    case ValueKind::SectionList:
        return "_quorvane_cli_sections";
    case ValueKind::Choices:
        return "(" + Joined(o.Choices, " ") + ")";
    case ValueKind::ReRoll:
        return "(" + Joined(kReRollWords, " ") + ")";
    // Falls to the single blank below, which makes _arguments show the value's description without
    // offering matches.
    case ValueKind::Nothing:
        break;
    }
    return " ";
}

// Writes one _arguments spec a line. Positionals are numbered from 1 in table order, and options
// in between do not count.
std::string ZshSpecs(const std::vector<OptionDoc>& options, const std::string& indent) {
    std::string specs;
    int position = 0;
    for (const OptionDoc& o : options) {
        std::string spec;
        if (o.Positional) {
            spec = "'" + std::to_string(++position) + ":" + ZshQuoted(o.Value) + ":" + ZshAction(o) + "'";
        } else {
            const std::string value = o.Value.empty() ? "" : ":" + ZshQuoted(o.Value) + ":" + ZshAction(o);
            // Ends with the closing quote of a string that both branches below open.
            const std::string description = "[" + ZshQuoted(Summary(o.Description)) + "]" + value + "'";
            // Several names give an exclusion list and a brace expansion, as in '(-a
            // --all)'{-a,--all}'[...]'. The braces stand outside the quotes so that zsh expands
            // them into one spec for each name, and the list stops a second spelling from being
            // offered.
            if (o.Names.size() > 1)
                spec = "'(" + Joined(o.Names, " ") + ")'{" + Joined(o.Names, ",") + "}'" + description;
            else
                spec = "'" + std::string(o.Names.back() == "--reroll" ? "*" : "") + o.Names.front() +
                       description;
        }
        // Every line ends with a continuation, the last one included, so the text that follows
        // must carry on the same command.
        specs += indent + spec + " \\\n";
    }
    return specs;
}

// The program and --dir are taken from words before _arguments runs, because the '*::' spec
// narrows words to the command and its arguments. That narrowing is also why words[1] is the
// command name in the argument state. _arguments fills opt_args, from which _quorvane_cli_sections
// reads --set.
constexpr std::string_view kZshTemplate = R"sh(#compdef @PROGRAM@
# zsh completion for @PROGRAM@, written from its own command table.

# The program as typed on the line, with the line's --dir.
_quorvane_cli_run() {
    _call_program quorvane "${(q)_quorvane_cli_program}" "${(@q)_quorvane_cli_dir}" "${(@q)@}" 2>/dev/null
}

_quorvane_cli_sets() {
    local -a sets
    sets=(${(f)"$(_quorvane_cli_run sets)"})
    _wanted sets expl set compadd -a sets
}

# Section names of the line's --set, after the commas already typed; "all" on its own.
_quorvane_cli_sections() {
    local -a names
    local out set=${(Q)opt_args[--set]}
    if [[ -n $set ]]; then
        out=$(_quorvane_cli_run sections --set $set)
        out=${out%%$'\n\n'*}
        names=(${${${(f)out}#*$'\t'}%%$'\t'*})
    fi
    # A comma after a name, taken back when the next key is not a name.
    compset -P '*,' || names+=(all)
    _wanted sections expl section compadd -q -S , -a names
}

_quorvane_cli() {
    local curcontext=$curcontext state state_descr line ret=1
    local -A opt_args
    local -a _quorvane_cli_program=(${~words[1]}) _quorvane_cli_dir
    local i=${words[(I)--dir]}
    ((i > 1 && i < CURRENT)) && _quorvane_cli_dir=(--dir ${~words[i + 1]})

    _arguments -C \
@GLOBAL_SPECS@        '1:command:->command' \
        '*::argument:->argument' && ret=0

    case $state in
    command)
        local -a commands=(
@COMMAND_ITEMS@        )
        _describe -t commands command commands && ret=0 ;;
    argument)
        curcontext=${curcontext%:*:*}:@PROGRAM@-$words[1]:
        case $words[1] in
@COMMAND_CASES@        esac ;;
    esac
    return ret
}

_quorvane_cli "$@"
)sh";

} // namespace

// Fills the template one placeholder after another. Each pass also scans what earlier passes put
// in, so table text must not contain a placeholder that is replaced later.
std::string BashCompletion(const ProgramDoc& program) {
    std::string script(kBashTemplate);
    std::vector<std::string> others;
    for (const std::string& name : ValueOptionNames(program))
        if (name != "--dir" && name != "--set")
            others.push_back(name);
    script = Replace(script, "@VALUE_OPTIONS@", Joined(others, "|"));
    script = Replace(script, "@VALUE_CASES@", BashValueCase(program));
    script = Replace(script, "@COMMAND_CASES@", BashCommandCase(program));
    script = Replace(script, "@COMMANDS@", Joined(CommandNames(program), " "));
    script = Replace(script, "@GLOBAL_OPTIONS@", Joined(Names(program.Global.Options), " "));
    return Replace(script, "@PROGRAM@", program.Name);
}

// Builds two texts in one walk over the commands: the list that _describe shows and the case with
// each command's own specs.
std::string ZshCompletion(const ProgramDoc& program) {
    std::string script(kZshTemplate);
    std::string items;
    std::string cases;
    for (const CommandDoc& c : program.Commands) {
        // The plain colon separates name and description, while colons within either are escaped:
        // "List the set index: the names" is written with \: after index.
        items += "            '" + ZshQuoted(c.Name) + ":" + ZshQuoted(Summary(c.Description)) + "'\n";
        cases += "        " + c.Name + ")\n            _arguments \\\n" +
                 ZshSpecs(c.Options, "                ") + "                && ret=0 ;;\n";
    }
    script = Replace(script, "@GLOBAL_SPECS@", ZshSpecs(program.Global.Options, "        "));
    script = Replace(script, "@COMMAND_ITEMS@", items);
    script = Replace(script, "@COMMAND_CASES@", cases);
    return Replace(script, "@PROGRAM@", program.Name);
}

} // namespace quorvane::cli
