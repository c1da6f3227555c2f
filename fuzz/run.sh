#!/usr/bin/env bash
# Builds the fuzz targets and runs each of them for TIME seconds, all at once.
#   fuzz/run.sh TIME [TARGET...]   targets: database picture save restore parser game line_editor
#                                  compiler decompile png options
# Each target starts from its checked-in seeds (fuzz/corpus/TARGET) and from
# what earlier runs found (BUILD/fuzz-corpus/TARGET, kept between runs), with
# its dictionary fuzz/TARGET.dict. A crash, a sanitizer report, a run over 60
# seconds or over 2 GB fails the script; the input that did it is left in
# BUILD/fuzz-artifacts/TARGET/ and the command to replay it is printed.
# BUILD is build-fuzz (the "fuzz" preset) unless YARN_FUZZ_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh TIME [TARGET...]" >&2
  exit 2
fi
time=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(database picture save restore parser game line_editor compiler decompile png options)

build=${YARN_FUZZ_BUILD:-build-fuzz}
if [ "$build" = build-fuzz ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DYARN_FUZZ=ON -DYARN_WERROR=ON >/dev/null
  cmake --build "$build" --target fuzz_all
fi

pids=()
for target in "${targets[@]}"; do
  exe=$build/${target}_fuzz
  [ -x "$exe" ] || { echo "no fuzz target $target" >&2; exit 2; }
  work=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  options=(-max_total_time="$time" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  "$exe" "${options[@]}" "$work" "fuzz/corpus/$target" > "$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$target.log")
    echo "fuzz $target: ${runs:-?} runs, no finding"
  else
    failed=1
    echo "fuzz $target: FAILED"
    tail -n 40 "$build/fuzz-$target.log"
    for artifact in "$build/fuzz-artifacts/$target"/*; do
      [ -e "$artifact" ] && echo "replay: $build/${target}_fuzz $artifact"
    done
  fi
done
exit $failed
