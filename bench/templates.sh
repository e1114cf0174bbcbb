#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# 10,000 scenes of a template set (every section ticked, two levels of nesting: each section
# entry draws from a helper list whose entries draw from another) against the same set
# flattened into plain entries of the same length, as whole processes of quorvane-cli generate,
# side by side in alternating order. Goals: wall time at most 1.5 x the flattened set's, and peak
# memory not above it by more than the helper lists' size. A missed goal prints a line starting
# SHORT.
#   bench/templates.sh BUILD_DIR     (ROUNDS=n, default 5; SCENES=n, default 10000)
set -euo pipefail

build=${1:?usage: bench/templates.sh BUILD_DIR}
cli=$build/bin/quorvane-cli
rounds=${ROUNDS:-5}
scenes=${SCENES:-10000}
[ -x "$cli" ] || { echo "templates.sh: $cli is missing; build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "templates.sh: /usr/bin/time is missing" >&2; exit 1; }
export LC_ALL=C.UTF-8

sections=8
entries=2000
helper=500
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-templates-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

crlf() { sed 's/$/\r/'; }
lines() { # count prefix suffix
  awk -v n="$1" -v p="$2" -v s="$3" 'BEGIN { for (i = 0; i < n; i++) printf "%s%d%s\n", p, i, s }'
}

# make_set FOLDER TEMPLATES(0|1)
make_set() {
  local inst=$1 templates=$2 dir=$1/Sets/Bench
  mkdir -p "$dir"
  printf 'Bench\r\n' >"$inst/sets_info.sets"
  {
    printf '[Main]\nSetName=Bench\nNumberOfSets=%d\nMaleFilename=male.txt\nSexFilename=sex.txt\nSituationFilename=situation.txt\n\n[Sections]\n' $((sections - 1))
    for ((i = 0; i < sections; i++)); do printf 'Item%d=Section %d\nFilename%d=section%d.txt\n' $i $i $i $i; done
    if ((templates)); then printf '\n[Options]\nTemplates=1\n\n[Lists]\nPlace=place.txt\nStreet=street.txt\n'; fi
  } | crlf >"$dir/Bench.set"
  lines 100 "Lead " "" | crlf >"$dir/male.txt"
  lines 100 "Tension " "" | crlf >"$dir/sex.txt"
  lines 100 "Setting " "" | crlf >"$dir/situation.txt"
  for ((i = 0; i < sections; i++)); do
    if ((templates)); then
      lines $entries "Person {{Place}} " "" | crlf >"$dir/section$i.txt"
    else
      # The length a drawn template entry has once expanded.
      lines $entries "Person shop on Street 123 at 45 " "" | crlf >"$dir/section$i.txt"
    fi
  done
  if ((templates)); then
    lines $helper "shop on {{Street}} " "" | crlf >"$dir/place.txt"
    lines $helper "Street " "" | crlf >"$dir/street.txt"
  fi
}

make_set "$tmp/templates" 1
make_set "$tmp/flat" 0
helper_bytes=$(stat -c %s "$tmp/templates/Sets/Bench/place.txt" "$tmp/templates/Sets/Bench/street.txt" | awk '{ s += $1 } END { print s }')

measure() { # name folder
  local t0=${EPOCHREALTIME/./}
  /usr/bin/time -f '%M' -o "$tmp/rss" "$cli" generate --dir "$2" --set Bench --sections all --count "$scenes" \
    --seed 1 --format text >/dev/null
  local t1=${EPOCHREALTIME/./}
  awk -v d=$((t1 - t0)) 'BEGIN { printf "%.1f\n", d / 1000 }' >>"$tmp/$1.ms"
  tail -n 1 "$tmp/rss" >>"$tmp/$1.kb"
}
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 1; r <= rounds; r++)); do
  if ((r % 2)); then measure templates "$tmp/templates"; measure flat "$tmp/flat"
  else measure flat "$tmp/flat"; measure templates "$tmp/templates"; fi
done
paste "$tmp/templates.ms" "$tmp/flat.ms" | awk '{ print $1 / $2 }' >"$tmp/ratio"
t=$(median "$tmp/templates.ms"); f=$(median "$tmp/flat.ms"); ratio=$(median "$tmp/ratio")
tk=$(median "$tmp/templates.kb"); fk=$(median "$tmp/flat.kb")
echo "$scenes scenes, $sections sections of $entries entries, helper lists of $helper entries ($helper_bytes bytes); $rounds rounds; $(nproc) CPUs"
echo "load average before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %12s %12s\n' "" "templates" "flattened"
printf '%-28s %12s %12s\n' "wall ms (median)" "$t" "$f"
printf '%-28s %12s %12s\n' "peak RSS KiB (median)" "$tk" "$fk"
printf 'time ratio (median of rounds): %s, goal <= 1.5\n' "$ratio"
printf 'peak memory over flattened: %d KiB, goal <= %d KiB (helper lists)\n' $((tk - fk)) $((helper_bytes / 1024))
awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }' && echo "SHORT templates: time ratio $ratio, goal <= 1.5"
if ((tk - fk > helper_bytes / 1024 + 1)); then echo "SHORT templates: peak memory $((tk - fk)) KiB over the flattened set, goal <= $((helper_bytes / 1024)) KiB"; fi
exit 0
