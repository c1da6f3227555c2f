#!/usr/bin/env bash
# Writes the capacity benchmark game: every table of the database as full as
# it may be (129 items, 103 rooms, 301 messages, 201 nouns, 151 verbs, 64
# prepositions and adverbs, 101 substitutions, 100 overlays, 101 spare values
# and 8,000 action elements), its rooms a corridor walked north and south.
# Entries no command of the benchmark takes fill the action table.
# Usage: make_capacity.sh YARNKIT OUT_DIR; prints the number of filling entries.
set -euo pipefail
kit=$1 out=$2
mkdir -p "$out"

# source FILL: the game's source with FILL filling entries.
source() {
  awk -v fill="$1" 'BEGIN {
    print "game \"CAPACITY\""
    print "version 1.0"
    print "carry_limit 10"
    print "start r1"
    print "verb north n"; print "verb south s"; print "verb look l"; print "verb inventory i"
    print "verb examine x read"; print "verb take get"; print "verb quit q"
    for (v = 8; v <= 150; ++v) print "verb v" v
    for (n = 1; n <= 200; ++n) print "noun n" n
    for (p = 1; p <= 62; ++p) print "prep p" p
    for (a = 1; a <= 62; ++a) print "adverb a" a
    print "substitute go walk the a an and then = \"\""
    for (s = 2; s <= 101; ++s) print "substitute sub" s " = V" (s + 7)
    print "message 0: you \"TRAVELLER\""
    for (m = 1; m <= 196; ++m) print "message m" m " \"Message number " m " of the capacity game.\""
    for (r = 1; r <= 102; ++r) {
      print "room r" r " \"corridor room number " r "\""
      exits = ""
      if (r < 102) exits = exits " north r" (r + 1)
      if (r > 1) exits = exits " south r" (r - 1)
      if (exits != "") print " " exits
    }
    for (i = 0; i <= 128; ++i) print "item i" i " \"thing number " i "\" at r" (i % 102 + 1) " noun n" (i + 1)
    for (o = 1; o <= 100; ++o) print "overlay r" o " i" o " 1"
    spares = "spare"
    for (v = 0; v <= 100; ++v) spares = spares " " v
    print spares
    print "flag started"
    print "auto 100 if not_flag started do set_flag started; look"
    print "on look do look"
    print "on inventory do inventory"
    print "on quit do game_over"
    for (r = 1; r <= 102; ++r) {
      if (r < 102) print "on north if in_room r" r " do goto r" (r + 1) "; look"
      if (r > 1) print "on south if in_room r" r " do goto r" (r - 1) "; look"
    }
    print "on north do \"You cannot go that way.\""
    print "on south do \"You cannot go that way.\""
    for (i = 0; i <= 128; ++i) print "on examine n" (i + 1) " if present i" i " do say m" (i % 196 + 1)
    print "on examine do \"You see nothing special.\""
    for (k = 0; k < fill; ++k) print "on v" (k % 143 + 8) " n" (k % 200 + 1) " if here i" (k % 129) " do say m" (k % 196 + 1)
  }' > "$out/capacity.yarn"
}
last_word() { "$kit" dump "$1" | awk '$1 == "MaxActionWord" { print $2 }'; }

source 0 && "$kit" compile "$out/capacity.yarn" -o "$out/YRN01A.DAT" >/dev/null
base=$(last_word "$out/YRN01A.DAT")
source 100 && "$kit" compile "$out/capacity.yarn" -o "$out/YRN01A.DAT" >/dev/null
per=$(( ($(last_word "$out/YRN01A.DAT") - base) / 100 ))
count=$(( (7999 - base) / per ))
until source "$count" && "$kit" compile "$out/capacity.yarn" -o "$out/YRN01A.DAT" >/dev/null 2>&1; do
  count=$((count - 1))
done
echo "$count"
