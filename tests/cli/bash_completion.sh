#!/usr/bin/env bash
# The bash completion of pictaro-cli, called as bash calls it: every command
# and every option that the tool's --help texts list is offered, option
# values and files where they belong.
#   bash_completion.sh COMPLETION_FILE PICTARO_CLI
# Exits 77 (skipped) when bash-completion, whose helpers it uses, is missing.
set -euo pipefail
completion=$(realpath "$1")
tool=$(realpath "$2")
helpers=/usr/share/bash-completion/bash_completion
if [ ! -r "$helpers" ]; then
    echo "bash-completion is not installed"
    exit 77
fi
# The export command's index completion runs the tool by its name.
tool_folder=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$work" "$tool_folder"' EXIT
ln -s "$tool" "$tool_folder/pictaro-cli"
PATH="$tool_folder:$PATH"
cd "$work"
mkdir png sub
touch a.exe b.ics c.ico 'with space.dll' ./-dashed

set +eu # bash-completion's helpers are not written for -e and -u
# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$completion"
failures=0

# The words of a command line, the last one being completed: what is offered.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _pictaro_cli pictaro-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() { # "offered lines" words...
    local expected=$1 found
    shift
    found=$(offered "$@")
    if [ "$found" != "$(printf '%s\n' "$expected" | sort)" ]; then
        echo "completing '$*': expected [$expected], offered [$(echo $found)]"
        failures=$((failures + 1))
    fi
}

expect_among() { # word words...: the word is among those offered
    local word=$1
    shift
    if ! offered "$@" | grep -qxF -- "$word"; then
        echo "completing '$*' does not offer $word: [$(offered "$@" | tr '\n' ' ')]"
        failures=$((failures + 1))
    fi
}

commands=$("$tool" --help | awk '/^Commands:/ {inside = 1; next} inside && /^  [a-z]/ {print $1}')
[ -n "$commands" ] || { echo "no commands in $tool --help"; exit 1; }
for command in $commands; do
    expect_among "$command" pictaro-cli ''
    for option in $("$tool" "$command" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '-+[a-z-]+'); do
        expect_among "$option" pictaro-cli "$command" -
    done
done

expect 'count' pictaro-cli co
expect '--json
--json-lines' pictaro-cli list --js
# Values of options.
expect_among max pictaro-cli extract --png png --size ''
expect_among 48 pictaro-cli extract --png png --size ''
expect '128' pictaro-cli thumbnail -s 12
expect_among 1 pictaro-cli count -j ''
expect '' pictaro-cli extract --id ''
# Files: any file for the files worked on, folders for output folders,
# collections for a collection.
expect 'a.exe' pictaro-cli count a
expect 'with space.dll' pictaro-cli extract -r w
expect 'png
sub' pictaro-cli extract --png ''
expect 'b.ics
png
sub' pictaro-cli extract -o ''
expect 'b.ics
png
sub' pictaro-cli export ''
expect 'c.ico
png
sub' pictaro-cli export b.ics 0 ''
expect './-dashed' pictaro-cli count -- ./-d

if [ "$failures" -ne 0 ]; then
    echo "$failures completions were wrong"
    exit 1
fi
echo "bash completion: every command, option and value offered as expected"
