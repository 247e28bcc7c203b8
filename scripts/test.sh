#!/usr/bin/env bash
# Builds the project under AddressSanitizer/UBSan and runs every test, then
# the checks that build cannot make (scripts/plain_check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
QM_PACKAGES+=("${QM_TEST_PACKAGES[@]}")
qm_ensure_packages

# QM_JOBS limits the parallel jobs (all cores by default).
jobs=${QM_JOBS:-$(nproc)}
# The release preset's set, with its flags and warnings as errors
# (build/plain-check): its content tool makes the asan build's Data, in a
# fraction of the time the sanitizers' tool takes. A failure there (a
# warning) is reported at the end, after the tests.
plain=0
QM_PLAIN_CHECK_BUILD_ONLY=1 QM_JOBS=$jobs scripts/plain_check.sh || plain=1
tool=$PWD/build/plain-check/tools/content_build
[ -x "$tool" ] || tool=
# The fuzz build is only configured here (scripts/fuzz.sh builds and runs it):
# its CMake files differ with clang, and a fault there would otherwise show
# only at the next fuzzing.
scripts/fuzz.sh --configure > /dev/null
cmake --preset asan -DQM_CONTENT_TOOL="$tool"
cmake --build --preset asan -j "$jobs"
# Each suite runs as a whole (every test, shuffled, with the leak check), not
# test by test as well: the label "single" marks the test-by-test entries.
ctest --preset asan -j "$jobs" -LE single
# What the asan build's unity batches and precompiled headers hide.
QM_JOBS=$jobs scripts/plain_check.sh || plain=1
exit "$plain"
