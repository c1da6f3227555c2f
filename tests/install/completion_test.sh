#!/usr/bin/env bash
# The bash completion of yarnspin and yarnkit, run as bash would run it on
# command lines split into words (the shell makes "=" a word of its own):
# options, choices and subcommands read from the built programs, and game
# directories and files by their kind.
#   completion_test.sh PROGRAM_DIR COMPLETION_FILE
set -uo pipefail
PATH="$(cd "$1" && pwd):$PATH"
# shellcheck source=/dev/null
source "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir game pictures
touch YRN01A.DAT yrn02b.dat notes.txt story.yarn R001.PAK title.png
failures=0

# complete EXPECTED WORD... : the completions of the last word, sorted and
# joined with blanks, must be EXPECTED.
complete_words() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  case $1 in
    yarnspin) _yarnspin ;;
    yarnkit) _yarnkit ;;
  esac
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$expected" ]; then
    echo "completing [$*]: got [$got], expected [$expected]"
    failures=$((failures + 1))
  fi
}

complete_words "--frontend" yarnspin --fr
complete_words "--delay-unit --demo" yarnspin --de
complete_words "plain terminal window" yarnspin --frontend =
complete_words "terminal" yarnspin --frontend = t
complete_words "terminal" yarnspin --frontend t
complete_words "--frontend=window" yarnspin --frontend=w
complete_words "4:3 square" yarnspin --aspect =
complete_words "-1 40 80" yarnspin --columns =
complete_words "game pictures" yarnspin --save-dir =
complete_words "" yarnspin --delay-unit =
complete_words "R001.PAK YRN01A.DAT game notes.txt pictures story.yarn title.png yrn02b.dat" yarnspin --printer =
complete_words "YRN01A.DAT game pictures yrn02b.dat" yarnspin ""
complete_words "YRN01A.DAT game pictures yrn02b.dat" yarnspin --frontend plain ""
complete_words "game" yarnspin g

# Every subcommand --help lists, whatever they are.
subcommands=$(yarnkit --help | sed -n '/^Subcommands:/,/^[^ ]/s/^  \([a-z0-9]*\).*/\1/p' | sort | tr '\n' ' ')
complete_words "${subcommands% }" yarnkit ""
case " $subcommands" in *" compile "*" dump "*) ;; *) echo "yarnkit --help lists no subcommands"; failures=$((failures + 1)) ;; esac
complete_words "compile" yarnkit co
complete_words "--help" yarnkit --h
complete_words "game pictures story.yarn" yarnkit compile ""
complete_words "YRN01A.DAT game pictures yrn02b.dat" yarnkit diff YRN01A.DAT ""
complete_words "R001.PAK game pictures" yarnkit pak2png ""
complete_words "game pictures title.png" yarnkit png2pak ""
complete_words "YRN01A.DAT game notes.txt pictures story.yarn yrn02b.dat" yarnkit test ""
complete_words "--palette" yarnkit png2pak --pa
complete_words "--output" yarnkit compile story.yarn --ou

if [ "$failures" -ne 0 ]; then
  echo "completion test: $failures failure(s)"
  exit 1
fi
echo "completion test: all checks passed"
