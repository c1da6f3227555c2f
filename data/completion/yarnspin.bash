# Bash completion for yarnspin and yarnkit, installed under both names. The
# options, the front-ends and other choices, and yarnkit's subcommands are read
# from the programs' own --help, so they always match the installed programs;
# game directories and files are completed by their kind.

# The entries of a --help text, one a line: the option or argument names, a
# tab, then the value part and the help text run together.
_yarn_help_entries() {
  local line entry=""
  while IFS= read -r line; do
    if [[ $line =~ ^\ \ [^\ ] ]]; then
      [[ -n $entry ]] && printf '%s\n' "$entry"
      entry=${line#  }
    elif [[ -n $entry && $line =~ ^\ {6,}[^\ ] ]]; then
      entry="$entry ${line#"${line%%[! ]*}"}"
    else
      [[ -n $entry ]] && printf '%s\n' "$entry"
      entry=""
    fi
  done
  [[ -n $entry ]] && printf '%s\n' "$entry"
}

# Every long option a --help text names.
_yarn_options() {
  local entry name
  while IFS= read -r entry; do
    local IFS=,
    for name in ${entry%% *}; do
      [[ $name == --* ]] && printf '%s\n' "$name"
    done
  done < <(_yarn_help_entries <<<"$1")
}

# What the option $2 takes according to the --help text $1: its choices, one
# a line ({a,b} after the value, or a list "(a, b)" in the help), the word
# "file" or "dir" for a name, or nothing for a switch or a number.
_yarn_option_values() {
  local entry names rest
  while IFS= read -r entry; do
    names=${entry%% *}
    [[ ,$names, == *,"$2",* ]] || continue
    rest=${entry#"$names"}
    if [[ $rest =~ \{([^}]*)\} ]]; then
      tr ',' '\n' <<<"${BASH_REMATCH[1]}"
    elif [[ $rest =~ \(([^\ \(\),]+(,\ [^\ \(\),]+)+)\) ]]; then
      sed 's/, /\n/g' <<<"${BASH_REMATCH[1]}"
    elif [[ $rest =~ ^\ +(DIR|[A-Z]*DIR)([\ =:]|$) ]]; then
      echo dir
    elif [[ $rest =~ ^\ +(FILE|TEXT|[A-Z]*FILE)([\ =:]|$) ]]; then
      echo file
    fi
    return
  done < <(_yarn_help_entries <<<"$1")
}

# Whether the option $2 takes a value (it has a value part in --help).
_yarn_takes_value() {
  local entry names
  while IFS= read -r entry; do
    names=${entry%% *}
    [[ ,$names, == *,"$2",* ]] || continue
    [[ ${entry#"$names"} =~ ^\ [A-Z] ]]
    return
  done < <(_yarn_help_entries <<<"$1")
  return 1
}

# Completes directories, and files whose names end in one of the
# extensions given (any case); with none, every file.
_yarn_complete_files() {
  local cur=$1 name lower
  shift
  compopt -o filenames 2>/dev/null
  while IFS= read -r name; do COMPREPLY+=("$name"); done < <(compgen -d -- "$cur")
  while IFS= read -r name; do
    [[ -d $name ]] && continue
    if (($# == 0)); then
      COMPREPLY+=("$name")
      continue
    fi
    lower=${name,,}
    local ext
    for ext in "$@"; do
      [[ $lower == *."$ext" ]] && COMPREPLY+=("$name") && break
    done
  done < <(compgen -f -- "$cur")
}

# The word being completed (cur) and the option whose value it may be (prev),
# with "--name=value" taken apart whether or not the shell split it at the
# "="; prefix is what the completions must then start with.
_yarn_current() {
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=""
  prefix=""
  local before=""
  ((COMP_CWORD > 0)) && before=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $cur == "=" ]]; then
    prev=$before
    cur=""
  elif [[ $before == "=" ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    prev=${cur%%=*}
    prefix="$prev="
    cur=${cur#*=}
  elif [[ $before == -* ]]; then
    prev=$before
  fi
}

# Completes the value of option $prev from the --help text $1, or the option
# names; returns 1 when the word is neither (a positional argument).
_yarn_complete_option() {
  local help=$1 value
  if [[ -n $prev ]] && _yarn_takes_value "$help" "$prev"; then
    local values
    values=$(_yarn_option_values "$help" "$prev")
    case $values in
      file) _yarn_complete_files "$cur" ;;
      dir) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
      "") ;;
      *) while IFS= read -r value; do COMPREPLY+=("$value"); done < <(compgen -W "$values" -- "$cur") ;;
    esac
    [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    return 0
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_yarn_options "$help")" -- "$cur"))
    return 0
  fi
  return 1
}

_yarnspin() {
  local cur prev prefix
  COMPREPLY=()
  _yarn_current
  local help
  help=$("${COMP_WORDS[0]}" --help 2>/dev/null) || return 0
  _yarn_complete_option "$help" && return 0
  # The game: a directory, or a database file.
  _yarn_complete_files "$cur" dat
}

_yarnkit() {
  local cur prev prefix
  COMPREPLY=()
  _yarn_current
  local help sub="" i
  help=$("${COMP_WORDS[0]}" --help 2>/dev/null) || return 0
  local commands
  commands=$(sed -n '/^Subcommands:/,/^[^ ]/s/^  \([a-z0-9][a-z0-9-]*\).*/\1/p' <<<"$help")
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ $'\n'$commands$'\n' == *$'\n'"${COMP_WORDS[i]}"$'\n'* ]]; then
      sub=${COMP_WORDS[i]}
      break
    fi
  done
  if [[ -z $sub ]]; then
    _yarn_complete_option "$help" && return 0
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    return 0
  fi
  help=$("${COMP_WORDS[0]}" "$sub" --help 2>/dev/null) || return 0
  _yarn_complete_option "$help" && return 0
  case $sub in
    dump | decompile | diff | check | package) _yarn_complete_files "$cur" dat ;;
    test | debug) _yarn_complete_files "$cur" dat yarn txt ;;
    new | lsp) ;;
    compile) _yarn_complete_files "$cur" yarn ;;
    pak2png) _yarn_complete_files "$cur" pak ;;
    png2pak) _yarn_complete_files "$cur" png ;;
    *) _yarn_complete_files "$cur" ;;
  esac
}

complete -F _yarnspin yarnspin
complete -F _yarnkit yarnkit
