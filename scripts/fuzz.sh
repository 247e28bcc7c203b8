#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (tests/fuzz) and fuzzes each one for
# a given time:
#
#     scripts/fuzz.sh [seconds per target, default 60] [target...]
#
# Every target starts from its seed corpus (tests/fuzz/corpus/<target>/, and
# the seeds its generator writes into build/fuzz/tests/fuzz/corpus/<target>/)
# and keeps the inputs it finds in build/fuzz/corpus/<target>/; a crash leaves its
# input in build/fuzz/crashes/<target>/ and stops that target. Once the fault
# is mended, add the input to the seed corpus: every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
QM_PACKAGES+=("${QM_TEST_PACKAGES[@]}" clang libclang-rt-14-dev)
qm_ensure_packages

seconds=${1:-60}
shift || true
jobs=${QM_JOBS:-$(nproc)}

# Every file carries libFuzzer's coverage (the library code the targets call
# included); only the targets themselves link libFuzzer's main.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG= -DCMAKE_CXX_FLAGS_DEBUG= \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQM_BUILD_FUZZERS=ON -DQM_BUILD_BENCH=OFF -DQM_UNITY_BUILD=ON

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

status=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  crashes=build/fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "tests/fuzz/corpus/$target" ] && seeds+=("tests/fuzz/corpus/$target")
  if ninja -C build/fuzz -t targets all | grep -q "^${target}_fuzz_seeds:"; then
    cmake --build build/fuzz -j "$jobs" --target "${target}_fuzz_seeds"
    seeds+=("build/fuzz/tests/fuzz/corpus/$target")
  fi
  echo "== $target: $seconds s"
  if ! "build/fuzz/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}"; then
    echo "== $target found a fault: see $crashes" >&2
    status=1
  fi
done
exit $status
