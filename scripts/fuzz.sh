#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (tests/fuzz) and fuzzes each one for
# a given time:
#
#     scripts/fuzz.sh [seconds per target, default 60] [target...]
#     scripts/fuzz.sh --configure
#
# --configure only configures the build (scripts/test.sh does, so that a
# fault of the fuzz build's CMake files, seen only with clang, fails every
# test run instead of the next fuzzing).
#
# Every target starts from its seeds (tests/fuzz/corpus/<target>/, the seeds
# its generator writes into build/fuzz/tests/fuzz/corpus/<target>/, and the
# minimised corpus of earlier runs, tests/fuzz/found/<target>/) and keeps the
# inputs it finds in build/fuzz/corpus/<target>/; a crash leaves its input in
# build/fuzz/crashes/<target>/ and stops that target. Once the fault is
# mended, add the input to tests/fuzz/corpus/<target>/: every test run
# replays it.
#
# After a run without finding, what the target found is merged (libFuzzer's
# -merge=1, counting edges only, not how often each runs, so that the corpus
# stays a few hundred files) into tests/fuzz/found/<target>/: the smallest
# inputs that reach code the seeds do not, which every test run replays too.
# Commit them.
#
# QM_FUZZ_PROCESSES (default 1) targets fuzz at the same time; QM_FUZZ_FLAGS
# adds libFuzzer flags (-max_len=..., -runs=...).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# clang 16: the first of Debian's with the builtin behind std::source_location.
QM_PACKAGES+=("${QM_TEST_PACKAGES[@]}" clang-16 libclang-rt-16-dev)
qm_ensure_packages

configure_only=0
if [ "${1:-}" = --configure ]; then
  configure_only=1
  shift
fi
seconds=${1:-60}
shift || true
jobs=${QM_JOBS:-$(nproc)}
processes=${QM_FUZZ_PROCESSES:-1}
read -r -a extra_flags <<< "${QM_FUZZ_FLAGS:-}"

# Other libraries' own leaks are not findings (the test runs suppress them too).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
# Shallow allocation stacks and a small quarantine: a third less time an
# input for the text formats, and a quarter of the memory. A finding's report
# names where it happened; its allocation and release stacks in full come from
# replaying its input with the <target>_replay binary (the test build's
# defaults).
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=4:quarantine_size_mb=16}

# Every file carries libFuzzer's coverage (the library code the targets call
# included); only the targets themselves link libFuzzer's main.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang-16 CXX=clang++-16 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG= -DCMAKE_CXX_FLAGS_DEBUG= \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQM_BUILD_FUZZERS=ON -DQM_BUILD_BENCH=OFF -DQM_UNITY_BUILD=ON
[ "$configure_only" = 1 ] && exit 0

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(ninja -C build/fuzz -t targets all |
    sed -n 's|^tests/fuzz/\([a-z0-9_]*\)_fuzz: CXX_EXECUTABLE_LINKER.*|\1|p' | sort -u)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz targets" >&2
  exit 1
fi
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  if ninja -C build/fuzz -t targets all | grep -q "^${target}_fuzz_seeds:"; then
    cmake --build build/fuzz -j "$jobs" --target "${target}_fuzz_seeds"
  fi
done

# Fuzzes the target, then merges what it found into tests/fuzz/found/<target>/.
fuzz_one() {
  local target=$1
  local fuzzer=build/fuzz/tests/fuzz/${target}_fuzz
  local corpus=build/fuzz/corpus/$target
  local crashes=build/fuzz/crashes/$target
  local found=tests/fuzz/found/$target
  mkdir -p "$corpus" "$crashes"
  local seeds=()
  for folder in "tests/fuzz/corpus/$target" "build/fuzz/tests/fuzz/corpus/$target" "$found"; do
    [ -d "$folder" ] && seeds+=("$folder")
  done
  echo "== $target: $seconds s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${extra_flags[@]}" -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" > "build/fuzz/$target.log" 2>&1; then
    tail -n 40 "build/fuzz/$target.log" >&2
    echo "== $target found a fault: see $crashes and build/fuzz/$target.log" >&2
    return 1
  fi
  # The runs made and the coverage reached.
  grep -E '^#[0-9]+' "build/fuzz/$target.log" | tail -n 1 || true

  # The seeds first, so that only what they do not reach is kept.
  local merged
  merged=$(mktemp -d)
  local seed_files=()
  for folder in "${seeds[@]}"; do
    [ "$folder" = "$found" ] && continue
    cp "$folder"/* "$merged"/ 2> /dev/null || true
  done
  mapfile -t seed_files < <(ls "$merged")
  local merge_inputs=("$corpus")
  [ -d "$found" ] && merge_inputs+=("$found")
  if ! "$fuzzer" -merge=1 -use_counters=0 "$merged" "${merge_inputs[@]}" > "build/fuzz/$target.merge.log" 2>&1; then
    echo "== $target: the merge failed, see build/fuzz/$target.merge.log" >&2
    rm -rf "$merged"
    return 1
  fi
  rm -rf "$found"
  mkdir -p "$found"
  for name in "${seed_files[@]}"; do
    rm -f "$merged/$name"
  done
  cp "$merged"/* "$found"/ 2> /dev/null || true
  rm -rf "$merged"
  echo "== $target: $(ls "$found" | wc -l) inputs kept in $found"
}

status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$processes" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
