#!/usr/bin/env bash
# Builds the multiplayer fuzz targets in their own clang build directory and runs each for the
# given number of seconds, then says whether it ran clean and for how long:
#   net_packet_fuzz  the packet decoder, one packet at a time
#   net_server_fuzz  the room server, over scripts of what four clients send
#   bench/fuzz_packets.sh [seconds=60] [build-dir=<repo>/build-fuzz] [targets="net_packet_fuzz net_server_fuzz"]
set -u
seconds="${1:-60}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$repo/build-fuzz}"
targets="${3:-net_packet_fuzz net_server_fuzz}"
case "$seconds" in ''|*[!0-9]*) echo "seconds must be a whole number" >&2; exit 2 ;; esac

mkdir -p "$build"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option \
  -DREDLINE_NET_FUZZ=ON >"$build/configure.log" 2>&1 \
  || { echo "configure failed, see $build/configure.log" >&2; exit 2; }
# shellcheck disable=SC2086
cmake --build "$build" --target $targets -j 4 >"$build/build.log" 2>&1 \
  || { echo "build failed, see $build/build.log" >&2; exit 2; }

status=0
for target in $targets; do
  fuzzer="$(find "$build" -name "$target" -type f -perm -u+x | head -n 1)"
  corpus="$build/$target-corpus"
  artifacts="$build/$target-artifacts/"
  mkdir -p "$corpus" "$artifacts"
  log="$build/$target.log"

  start=$(date +%s.%N)
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1
  rc=$?
  end=$(date +%s.%N)
  elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+')

  if [ "$rc" -eq 0 ]; then
    echo "$target: CLEAN for ${elapsed} s (limit ${seconds} s), ${runs:-?} inputs, coverage ${cov:-?} edges, corpus $(ls "$corpus" | wc -l) files"
  else
    echo "$target: FAILED after ${elapsed} s (exit $rc); log $log, artifacts in $artifacts"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5
    status=$rc
  fi
done
exit "$status"
