#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timings of quorvane-cli and the sort driver against the floor of their I/O or a
# peer tool, run side by side in alternating order, on two shapes of data (many short entries;
# fewer long ones); prints min/median/max, the median and range of the round-by-round ratios,
# and peak memory over the data of each operation. Every figure with a goal that misses it is
# printed again at the end on a line starting with SHORT.
#   bench/ratios.sh BUILD_DIR        (ROUNDS=n to change the number of rounds, default 7)
set -euo pipefail

build=${1:?usage: bench/ratios.sh BUILD_DIR}
cli=$build/bin/quorvane-cli
sorter=$build/bench/sortdedupe
rounds=${ROUNDS:-7}
for f in "$cli" "$sorter"; do
  [ -x "$f" ] || { echo "ratios.sh: $f is missing; build first (make build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "ratios.sh: /usr/bin/time is missing (scripts/install-deps)" >&2; exit 1; }

# Both sides collate in the same locale.
export LC_ALL=C.UTF-8

sections=10     # section lists of the set, besides its three detail lists

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-ratios-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# The list entries: pseudo-random made-up words of one to four syllables, one or two to an entry
# (words 1) or words/2 to words of them, some repeated, some capitalised, an occasional empty
# line; the same for a given seed and awk.
make_entries() { # count seed words
  awk -v n="$1" -v seed="$2" -v words="$3" 'BEGIN {
    srand(seed)
    split("ka lo mer vin dra sel tor ae qui ran bel os the ny gar ul fen is mo ro zan el pha dor wyn a", syl, " ")
    for (i = 0; i < n; i++) {
      if (rand() < 0.01) { print ""; continue }
      w = ""
      m = words < 2 ? 1 : words / 2 + int(rand() * (words / 2 + 1))
      if (words < 2 && rand() < 0.3) m = 2
      for (q = 0; q < m; q++) {
        if (q > 0) w = w " "
        k = 1 + int(rand() * 4)
        for (j = 0; j < k; j++) w = w syl[1 + int(rand() * 26)]
      }
      r = rand()
      if (r < 0.25) w = toupper(substr(w, 1, 1)) substr(w, 2)
      else if (r < 0.35) w = toupper(w)
      print w
    }
  }'
}

# The exchange file exactly as an export writes it: numbered lists, CR LF, an empty line after
# every section.
make_exchange_file() { # path lines detail words
  local lines=$2 detail=$3 words=$4
  local per_section=$(( (lines - 3 * detail) / sections ))
  {
    printf '[Import File]\nSetName=Bench\nNumberOfSets=%d\nMaleFilename=male.txt\nSexFilename=sex.txt\nSituationFilename=situation.txt\n\n' $((sections - 1))
    printf '[Filenames]\n'; for ((i = 0; i < sections; i++)); do printf 'Filename%d=section%d.txt\n' $i $i; done; printf '\n'
    printf '[SectionNames]\n'; for ((i = 0; i < sections; i++)); do printf 'Name%d=Section %d\n' $i $i; done; printf '\n'
    for ((i = 0; i < sections; i++)); do
      printf '[section%d.txt]\nCount=%d\n' $i $per_section
      make_entries $per_section $((100 + i)) "$words" | awk '{ print NR "=" $0 }'; printf '\n'
    done
    for s in Male:1 Sex:2 Situation:3; do
      printf '[%s]\nCount=%d\n' "${s%:*}" $detail
      make_entries $detail "${s#*:}" "$words" | awk '{ print NR "=" $0 }'; printf '\n'
    done
  } | sed 's/$/\r/' >"$1"
}

size_of() { stat -c %s "$@" | awk '{ s += $1 } END { print s }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }

# Both sides run at a raised priority where that is allowed, so that other work on the machine
# disturbs the timings less.
prio=()
if nice -n -10 true 2>/dev/null; then prio=(nice -n -10); fi

# measure NAME COMMAND...: appends the wall time (ms) to NAME.ms, the CPU time (user + system, ms)
# to NAME.cpu and the peak RSS (KiB) to NAME.kb, in the current shape's folder.
measure() {
  local name=$1; shift
  local t0=${EPOCHREALTIME/./}
  if ! "${prio[@]}" /usr/bin/time -f '%M %U %S' -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err"; then
    echo "ratios.sh: failed: $*" >&2; cat "$tmp/err" >&2; exit 1
  fi
  local t1=${EPOCHREALTIME/./}
  awk -v d=$((t1 - t0)) 'BEGIN { printf "%.1f\n", d / 1000 }' >>"$sd/$name.ms"
  tail -n 1 "$tmp/rss" | awk '{ print $1 >>"'"$sd/$name.kb"'"; print ($2 + $3) * 1000 >>"'"$sd/$name.cpu"'" }'
}

# short WHAT VALUE GOAL: notes a missed goal ("<= x") for the summary at the end.
short() {
  awk -v v="$2" -v g="${3#<= }" 'BEGIN { exit !(g != "" && g + 0 == g && v > g + 0) }' &&
    printf 'SHORT %s: %s, goal %s\n' "$1" "$2" "$3" >>"$tmp/missed-goals"
  return 0
}

# stats FILE: "min median max" of the numbers in FILE.
stats() { sort -g "$1" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m, v[NR] }'; }

import_ours() {
  rm -rf "$import_inst/Sets/Bench"; : >"$import_inst/sets_info.sets"
  measure import "$cli" import --dir "$import_inst" "$exchange"
}
import_peer() {
  rm -f "$sd/copy.qimpf"
  measure import_floor sh -c 'cp "$1" "$2" && sync "$2"' sh "$exchange" "$sd/copy.qimpf"
}
export_ours() {
  rm -f "$sd/export.qimpf"
  measure export "$cli" export --dir "$inst" --set Bench "$sd/export.qimpf"
}
export_peer() {
  rm -f "$sd/cat.txt"
  measure export_floor sh -c 'out=$1; shift; cat "$@" >"$out" && sync "$out"' sh "$sd/cat.txt" "${lists[@]}"
}
generate_ours() { measure generate "$cli" generate --dir "$inst" --set Bench --sections all --seed 1; }
generate_peer() { measure generate_peer sh -c 'for f; do shuf -n 1 "$f" || exit 1; done' sh "${lists[@]}"; }
sort_ours() { rm -f "$sd/sorted.txt"; measure sort "$sorter" "$sd/sort-input.txt" "$sd/sorted.txt"; }
sort_peer() {
  rm -f "$sd/gnu-sorted.txt"
  measure sort_peer sh -c 'sort -f -u -o "$2" "$1" && sync "$2"' sh "$sd/sort-input.txt" "$sd/gnu-sorted.txt"
}

row() { # label ours peer goal
  read -r omin omed omax < <(stats "$sd/$2.ms")
  read -r pmin pmed pmax < <(stats "$sd/$3.ms")
  # The ratio of each round's pair, run back to back: the median and range of those.
  paste "$sd/$2.ms" "$sd/$3.ms" | awk '{ print $1 / $2 }' >"$sd/$2.ratio"
  read -r rmin rmed rmax < <(stats "$sd/$2.ratio")
  read -r _ cmed _ < <(stats "$sd/$2.cpu")
  printf '%-37s %-22s %-22s %-22s %-9s %s\n' "$1" "$omin $omed $omax" "$pmin $pmed $pmax" \
    "$(awk -v m="$rmed" -v l="$rmin" -v h="$rmax" 'BEGIN { printf "%.2f (%.2f-%.2f)", m, l, h }')" \
    "$4" "$cmed"
  short "$shape: $1 (median ratio)" "$rmed" "$4"
}
mem_row() { # label name data-bytes goal
  read -r kmin kmed kmax < <(stats "$sd/$2.kb")
  printf '%-34s %-24s %-12s %-29s %s\n' "$1" "$(mib $((kmed * 1024)))" "$(mib "$3")" \
    "$(awk -v a="$kmin" -v m="$kmed" -v b="$kmax" -v d="$3" 'BEGIN { printf "%.2f (%.2f-%.2f)", m * 1024 / d, a * 1024 / d, b * 1024 / d }')" \
    "$4"
  short "$shape: $1 (peak memory over data)" "$(awk -v m="$kmed" -v d="$3" 'BEGIN { printf "%.2f", m * 1024 / d }')" "$4"
}

# run_shape NAME LINES DETAIL WORDS: one data shape, built and measured; prints its tables.
run_shape() {
  local shape=$1 lines=$2 detail=$3 words=$4
  sd=$tmp/$shape
  mkdir -p "$sd"
  echo "Building the data of \"$shape\" in $sd ..."
  inst=$sd/inst/
  mkdir -p "$inst/Sets"
  : >"$inst/sets_info.sets"
  exchange=$sd/bench.qimpf
  make_exchange_file "$exchange" "$lines" "$detail" "$words"
  make_entries "$lines" 7 "$words" | sed 's/$/\r/' >"$sd/sort-input.txt"

  # The set once, for export and generate.
  "$cli" import --dir "$inst" "$exchange" >/dev/null
  local set_dir=$inst/Sets/Bench
  lists=("$set_dir/male.txt")
  for ((i = 0; i < sections; i++)); do lists+=("$set_dir/section$i.txt"); done
  lists+=("$set_dir/sex.txt" "$set_dir/situation.txt")
  local set_bytes; set_bytes=$(size_of "${lists[@]}")
  import_inst=$sd/import-inst/
  mkdir -p "$import_inst/Sets"

  local load_before; load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "Running $rounds rounds, the two sides of each pair in alternating order ..."
  for ((r = 1; r <= rounds; r++)); do
    for pair in import export generate sort; do
      if ((r % 2)); then "${pair}_ours"; "${pair}_peer"; else "${pair}_peer"; "${pair}_ours"; fi
    done
  done

  local exchange_bytes export_bytes sort_bytes
  exchange_bytes=$(size_of "$exchange")
  export_bytes=$(size_of "$sd/export.qimpf")
  sort_bytes=$(size_of "$sd/sort-input.txt")
  echo
  echo "Shape \"$shape\": exchange file of $lines list lines in $((sections + 3)) lists ($(mib "$exchange_bytes")); the set's list files $(mib "$set_bytes");"
  echo "      sort input of $lines entries ($(mib "$sort_bytes"), $(wc -l <"$sd/sorted.txt") distinct); $rounds rounds${prio:+ at nice -10}; $(nproc) CPUs,"
  echo "      load average before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  printf '%-37s %-22s %-22s %-22s %-9s %s\n' "wall time, ms (min median max)" "quorvane" "peer / floor" \
    "ratio: median (min-max)" "goal" "quorvane CPU ms (median)"
  row "import vs cp + sync" import import_floor "<= 2.5"
  row "export vs cat lists + sync" export export_floor "<= 2.5"
  row "generate (all sections) vs shuf -n 1" generate generate_peer "<= 0.5"
  row "sort+dedupe vs sort -f -u" sort sort_peer "<= 1"
  echo
  printf '%-34s %-24s %-12s %-29s %s\n' "peak memory" "peak RSS (median)" "data" "over data: median (min-max)" "goal"
  mem_row "import (exchange file)" import "$exchange_bytes" "<= 1.5"
  mem_row "export (exchange file written)" export "$export_bytes" "<= 1.0"
  mem_row "generate (lists read)" generate "$set_bytes" "<= 1.0"
  mem_row "sort+dedupe (input list)" sort "$sort_bytes" "<= 3"
  mem_row "GNU sort -f -u (input list)" sort_peer "$sort_bytes" "(peer)"
  echo
}

# Many short entries, then fewer long ones of about the same bytes.
run_shape short 1000000 10000 1
run_shape long 100000 1000 24
sd=$tmp
measure baseline "$cli" --help
echo "(quorvane-cli --help alone peaks at $(mib $(($(tail -n 1 "$tmp/baseline.kb") * 1024))))"

# The quick commands against the floor of starting any process: goal 2 x /bin/true + 5 ms.
for ((r = 1; r <= rounds; r++)); do
  measure true /bin/true
  measure sets "$cli" --dir "$inst" sets
  measure where "$cli" where
done
read -r _ true_med _ < <(stats "$tmp/true.ms")
echo
printf '%-37s %-22s %s\n' "quick commands, wall ms" "(min median max)" "goal"
quick_goal=$(awk -v t="$true_med" 'BEGIN { printf "%.1f", 2 * t + 5 }')
printf '%-37s %-22s %s\n' "/bin/true" "$(stats "$tmp/true.ms")" "(floor)"
for cmd in sets where; do
  read -r qmin qmed qmax < <(stats "$tmp/$cmd.ms")
  printf '%-37s %-22s %s\n' "quorvane-cli $cmd" "$qmin $qmed $qmax" "<= $quick_goal"
  short "quorvane-cli $cmd (median ms)" "$qmed" "<= $quick_goal"
done

# The main window's start-up, in-process and offscreen on a copy of data/ (built with the windows).
startup=$build/bench/bench_GuiMainWindowStartup
if [ -x "$startup" ]; then
  for ((r = 1; r <= rounds; r++)); do
    "${prio[@]}" "$startup" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null |
      awk -F, -v dir="$tmp" '/^"BM_ProcessFirstWindow/ { printf "%.1f\n", $3 >>(dir "/first.ms"); printf "%.1f\n", $4 >>(dir "/first.cpu") }
                             /^"BM_MainWindowStartup"/ { printf "%.1f\n", $3 >>(dir "/warm.ms"); printf "%.1f\n", $4 >>(dir "/warm.cpu") }'
  done
  echo
  printf '%-52s %-24s %-18s %s\n' "main window start-up (offscreen, default data)" "wall ms (min median max)" "CPU ms (median)" "goal"
  read -r fmin fmed fmax < <(stats "$tmp/first.ms"); read -r _ fcpu _ < <(stats "$tmp/first.cpu")
  read -r wmin wmed wmax < <(stats "$tmp/warm.ms"); read -r _ wcpu _ < <(stats "$tmp/warm.cpu")
  printf '%-52s %-24s %-18s %s\n' "construct + start-up + first show, in a running app" "$wmin $wmed $wmax" "$wcpu" "< 150"
  printf '%-52s %-24s %-18s %s\n' "a process's first window, QApplication included" "$fmin $fmed $fmax" "$fcpu" "(for reference)"
fi

echo
if [ -s "$tmp/missed-goals" ]; then
  cat "$tmp/missed-goals"
else
  echo "Every goal above is met."
fi
