#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz, built with Clang in ./build-fuzz (the `fuzz` preset).
#   scripts/fuzz.sh TARGET MINUTES   a campaign: TARGET (characters, csv_import, records,
#                                    vault_import) runs for MINUTES; new inputs are kept in
#                                    build-fuzz/corpus/TARGET, a failing input in build-fuzz/findings/
#   scripts/fuzz.sh --replay         builds every target and runs each seed of tests/fuzz/corpus
#                                    once (seconds); without Clang it says so and does nothing
# FUZZ_JOBS sets the build's parallel jobs (default 6).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
targets=(characters csv_import records vault_import)

usage() {
  echo "usage: scripts/fuzz.sh TARGET MINUTES | --replay   (TARGET: ${targets[*]})" >&2
  exit 2
}

have_clang() {
  command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1
}

build() {
  if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
    export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  fi
  cmake --preset fuzz >/dev/null
  cmake --build build-fuzz -j"${FUZZ_JOBS:-6}" "$@"
}

if [ "${1:-}" = "--replay" ]; then
  if ! have_clang; then
    echo "Fuzz corpora: skipped (clang++ not found; scripts/deps.sh installs clang)"
    exit 0
  fi
  build --target fuzz_all
  for t in "${targets[@]}"; do
    seeds="tests/fuzz/corpus/$t"
    count=$(find "$seeds" -type f | wc -l)
    # -runs=0: every seed once, no fuzzing; a crash or a failed check fails the replay.
    build-fuzz/tests/fuzz/"fuzz_$t" -runs=0 "$seeds" >"build-fuzz/replay-$t.log" 2>&1 || {
      cat "build-fuzz/replay-$t.log" >&2
      echo "Fuzz corpus $t: FAILED" >&2
      exit 1
    }
    echo "Fuzz corpus $t: $count seeds replayed"
  done
  exit 0
fi

[ $# -eq 2 ] || usage
target="$1"
minutes="$2"
[[ " ${targets[*]} " == *" $target "* ]] || usage
[[ "$minutes" =~ ^[0-9]+$ ]] || usage
have_clang || { echo "clang++ not found: scripts/deps.sh installs clang" >&2; exit 1; }
build --target "fuzz_$target"
work="build-fuzz/corpus/$target"
findings="build-fuzz/findings"
mkdir -p "$work" "$findings"
# New inputs go to the first folder (the work corpus); the seeds in git are read only.
build-fuzz/tests/fuzz/"fuzz_$target" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" "tests/fuzz/corpus/$target"
echo "Corpus of $target: $(find "$work" -type f | wc -l) inputs in $work," \
  "$(find "tests/fuzz/corpus/$target" -type f | wc -l) seeds in tests/fuzz/corpus/$target"
