#!/usr/bin/env bash
# Writes the long seeds of the language fuzzer into the folder given: declarations and
# arrays of a few hundred kilobytes, long names, texts and instruction lines, and deep
# nesting, so that mutations start from inputs far beyond a typical line.
#   fuzz/make-seeds.sh FOLDER
set -euo pipefail
out=${1:?folder}
mkdir -p "$out"

# n numbers separated by commas.
numbers() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%s%d", (i ? "," : ""), i }'; }
# text repeated n times.
repeat() { awk -v n="$2" -v t="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%s", t }'; }

printf 'MODULE big\nVAR int big[30000] = {%s}\nENDMODULE\n' "$(numbers 30000)" \
    >"$out/seed-long-array.mod"
{
    printf 'GLOBAL CONST int table[200][200] = {'
    for row in $(seq 200); do
        [ "$row" -gt 1 ] && printf ','
        printf '{%s}' "$(numbers 200)"
    done
    printf '}\n'
} >"$out/seed-long-table.mod"
printf 'VAR string label = "%s"\n' "$(repeat 'station ' 20000)" >"$out/seed-long-text.mod"
printf 'VAR int %s = 1\nPROC %s()\nENDPROC\n' "$(repeat n 60000)" "$(repeat r 60000)" \
    >"$out/seed-long-names.mod"
printf 'VAR robtarget home = p:{{%s,0,600},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}\n' \
    "$(repeat 9 50000)" >"$out/seed-long-number.mod"
printf 'VAR int deep[1] = %s1%s\n' "$(repeat '{' 50000)" "$(repeat '}' 50000)" \
    >"$out/seed-deep-nesting.mod"
printf 'PROC main()\n    MoveL p1,v100,z10,%s\nENDPROC\n' "$(repeat 't1,' 40000)" \
    >"$out/seed-long-instruction.mod"
awk 'BEGIN { print "MODULE many"; for (i = 0; i < 12000; i++) printf "VAR int v%d = %d\n", i, i;
             print "ENDMODULE" }' >"$out/seed-many-lines.mod"
