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
ctest --preset asan -j "$jobs"
# What the asan build's unity batches and precompiled headers hide.
QM_JOBS=$jobs scripts/plain_check.sh
