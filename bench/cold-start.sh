#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start of the window as the writer meets it: a new quorvane process until its main window is
# mapped on the X server, beside the floor of an empty window of the same kind and size
# (build/bench/emptywindow: a menu bar, a button and a text view of one line, nothing of ours)
# and, for reference, a bare window with nothing in it (emptywindow --bare), in rotating order,
# RUNS times each. Prints min / median / max in milliseconds of the time passed and of the
# processor time the program took, which grows far less than the first when other work shares
# the machine. Under Xvfb (started here when there is no DISPLAY) without a window manager, on a
# copy of the build's installation, so nothing the window writes reaches build/bin. The files
# come from the page cache, as at any start but the first after a boot. A median over 1.5 times
# the empty window's prints a line starting SHORT.
#   bench/cold-start.sh BUILD_DIR        (RUNS=n to change the number of runs, default 11)
set -euo pipefail

build=${1:?usage: bench/cold-start.sh BUILD_DIR}
build=$(cd "$build" && pwd)
runs=${RUNS:-11}
for f in "$build/bin/quorvane" "$build/bench/emptywindow"; do
  [ -x "$f" ] || { echo "cold-start.sh: $f is missing; build first (make build)" >&2; exit 1; }
done
for tool in xev stdbuf; do
  command -v "$tool" >/dev/null || { echo "cold-start.sh: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$build"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-cold-start-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cp -r "$build/bin" "$tmp/installation"
mkfifo "$tmp/events"

micros() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# From the start of the program (the command in the arguments) until the first window a client maps on the root: the
# milliseconds passed and the milliseconds its threads ran on a processor (the second hardly
# grows when other work shares the machine).
time_to_window() {
  stdbuf -oL xev -root -event substructure >"$tmp/events" 2>/dev/null &
  local watcher=$! line mapped= start program cpu=0 ns rest
  exec 3<"$tmp/events"
  sleep 0.3 # xev has selected the events before the program starts
  start=$(micros)
  "$@" >/dev/null 2>&1 &
  program=$!
  while IFS= read -r -t 10 line <&3; do
    if [[ $line == MapNotify* ]]; then
      mapped=$(micros)
      for task in /proc/"$program"/task/*/schedstat; do
        read -r ns rest <"$task" && cpu=$((cpu + ns))
      done
      break
    fi
  done
  kill "$program" "$watcher" 2>/dev/null || true
  wait "$program" "$watcher" 2>/dev/null || true
  exec 3<&-
  [ -n "$mapped" ] || { echo "cold-start.sh: $* mapped no window within 10 s" >&2; exit 1; }
  awk -v us=$((mapped - start)) -v ns=$cpu 'BEGIN { printf "%.1f %.1f\n", us / 1000, ns / 1e6 }'
}

stats() { # the times: prints min, median and max
  printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END {
    m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "%.1f / %.1f / %.1f", t[1], m, t[NR]
  }'
}

ours=()
ours_cpu=()
floor=()
floor_cpu=()
bare=()
bare_cpu=()
for ((i = 1; i <= runs; i++)); do
  for step in 0 1 2; do
    case $(((i + step) % 3)) in
    0)
      read -r wall cpu <<<"$(time_to_window "$tmp/installation/quorvane")"
      ours+=("$wall")
      ours_cpu+=("$cpu")
      ;;
    1)
      read -r wall cpu <<<"$(time_to_window "$build/bench/emptywindow")"
      floor+=("$wall")
      floor_cpu+=("$cpu")
      ;;
    2)
      read -r wall cpu <<<"$(time_to_window "$build/bench/emptywindow" --bare)"
      bare+=("$wall")
      bare_cpu+=("$cpu")
      ;;
    esac
  done
  echo "run $i: quorvane ${ours[-1]} ms (processor ${ours_cpu[-1]} ms), empty window ${floor[-1]} ms (processor ${floor_cpu[-1]} ms), bare window ${bare[-1]} ms"
done
echo "start of a new process until its window is mapped, over $runs runs, min / median / max in ms:"
echo "  quorvane      $(stats "${ours[@]}")   processor time $(stats "${ours_cpu[@]}")"
echo "  empty window  $(stats "${floor[@]}")   processor time $(stats "${floor_cpu[@]}")"
echo "  bare window   $(stats "${bare[@]}")   processor time $(stats "${bare_cpu[@]}")   (reference)"
echo "  load average during the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
# Goal: the window's median within 1.5 times the empty window's.
median() { printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
ratio=$(awk -v a="$(median "${ours[@]}")" -v b="$(median "${floor[@]}")" 'BEGIN { printf "%.2f", a / b }')
if awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }'; then
  echo "SHORT start of the window: $ratio x the empty window, goal <= 1.5"
else
  echo "  start of the window: $ratio x the empty window (goal <= 1.5)"
fi
echo "  for reference: $(awk -v a="$(median "${ours[@]}")" -v b="$(median "${bare[@]}")" 'BEGIN { printf "%.2f", a / b }') x the bare window"
