#!/usr/bin/env bash
# Builds the project under AddressSanitizer/UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
QM_PACKAGES+=("${QM_TEST_PACKAGES[@]}")
qm_ensure_packages

# QM_JOBS limits the parallel jobs (all cores by default).
jobs=${QM_JOBS:-$(nproc)}
cmake --preset asan
cmake --build --preset asan -j "$jobs"
# Each suite runs as a whole (every test, shuffled, with the leak check), not
# test by test as well: the label "single" marks the test-by-test entries.
ctest --preset asan -j "$jobs" -LE single
# What the asan build's unity batches and precompiled headers hide.
QM_JOBS=$jobs scripts/plain_check.sh
