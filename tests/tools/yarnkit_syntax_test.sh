#!/bin/bash
# The editors' syntax files on the demo's source: the TextMate grammar is
# JSON whose every pattern compiles (in Node) and marks the demo's
# statements and comments; Vim loads the syntax file for a .yarn file
# through ftdetect and highlights the demo without an error. A part whose
# program is missing is skipped, and all of it with status 77.
set -u
src=$1
demo=$src/games/demo/demo.yarn
ran=0
failed=0
if command -v node >/dev/null; then
  ran=1
  if ! node - "$src/data/editors/yarn.tmLanguage.json" "$demo" <<'JS'
const fs = require('fs');
const [grammarFile, demoFile] = process.argv.slice(2);
const grammar = JSON.parse(fs.readFileSync(grammarFile, 'utf8'));
let count = 0;
const regexps = {};
(function walk(node, path) {
  if (Array.isArray(node)) return node.forEach((n, i) => walk(n, path + '/' + i));
  if (node === null || typeof node !== 'object') return;
  for (const [key, value] of Object.entries(node)) {
    if (['match', 'begin', 'end'].includes(key)) {
      regexps[path + '/' + key] = new RegExp(value);  // throws on a pattern that does not compile
      ++count;
    } else {
      walk(value, path + '/' + key);
    }
  }
})(grammar, '');
if (grammar.scopeName !== 'source.yarn') throw new Error('scopeName is ' + grammar.scopeName);
const statement = regexps['/repository/statement/match'], entry = regexps['/repository/entry/match'];
const comment = regexps['/repository/comment/match'], test = regexps['/repository/test-block/begin'];
// Every line of the demo in the first column is a statement, an entry, a
// comment or a test block's first line.
let lines = 0;
for (const line of fs.readFileSync(demoFile, 'utf8').split('\n')) {
  if (line === '' || /^\s/.test(line)) continue;
  ++lines;
  if (!statement.test(line) && !entry.test(line) && !comment.test(line) && !test.test(line))
    throw new Error('no pattern for the line: ' + line);
}
if (comment.test('verb red red#') || !comment.test('on look do look # again'))
  throw new Error('a # inside a word is no comment, one after a blank is');
console.log(`grammar: ${count} patterns compile, ${lines} lines of the demo recognised`);
JS
  then failed=1; fi
else
  echo "SKIP (grammar): node is not installed"
fi
if command -v vim >/dev/null; then
  ran=1
  result=$(mktemp "${TEST_TMPDIR:-/tmp}/syntax.XXXXXX")
  RESULT=$result timeout 60 vim -es -N -u NONE -i NONE --cmd "set rtp^=$src/data/editors/vim" \
    -c 'filetype on' -c 'syntax on' -c "edit $demo" -c "source $src/tests/tools/syntax_check.vim" </dev/null
  expected='filetype yarn syntax yarn
^# yarnComment
^room yarnStatement
^on yarnEntry
\<set_flag\> yarnAction
\<in_room\> yarnCondition
" yarnString
^test yarnTestHead
errors none'
  if [ "$(cat "$result")" != "$expected" ]; then
    echo "FAIL (vim): expected"; echo "$expected"; echo "got"; cat "$result"; failed=1
  else
    echo "vim: the syntax loads on the demo and highlights it"
  fi
  rm -f "$result"
else
  echo "SKIP (vim): vim is not installed"
fi
[ "$ran" = 1 ] || { echo "SKIP: neither node nor vim is installed"; exit 77; }
exit $failed
