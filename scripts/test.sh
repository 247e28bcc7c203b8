#!/usr/bin/env bash
# Builds the project under AddressSanitizer/UBSan and runs every test, then
# the checks that build cannot make (scripts/plain_check.sh). A failed run
# ends with one line naming what failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# What failed: the steps that failed and went on, and the step that stopped
# the script; named on its last line, where a log is read first.
failures=()
step=''
qm_test_report() {
  local status=$?
  [ "$status" = 0 ] && return 0
  [ -n "$step" ] && failures+=("$step")
  [ "${#failures[@]}" -gt 0 ] || failures+=("exit status $status")
  printf 'scripts/test.sh FAILED: %s\n' "$(IFS=';'; printf '%s' "${failures[*]}" | sed 's/;/; /g')"
}
trap qm_test_report EXIT
# The plain check's own words for what failed.
qm_plain_failed() {
  failures+=("the plain check: $(cat build/plain-check/failed.txt 2> /dev/null || echo "exit status $1")")
}

step='the install of the packages (scripts/deps.sh)'
source scripts/deps.sh
QM_PACKAGES+=("${QM_TEST_PACKAGES[@]}")
qm_ensure_packages

# QM_JOBS limits the parallel jobs (all cores by default).
jobs=${QM_JOBS:-$(nproc)}
# The release preset's set, with its flags and warnings as errors
# (build/plain-check): its content tool makes the asan build's Data, in a
# fraction of the time the sanitizers' tool takes. A failure there (a
# warning) is reported at the end, after the tests.
step=''
plain=0
QM_PLAIN_CHECK_BUILD_ONLY=1 QM_JOBS=$jobs scripts/plain_check.sh || { qm_plain_failed $?; plain=1; }
tool=$PWD/build/plain-check/tools/content_build
[ -x "$tool" ] || tool=
# The fuzz build is only configured here (scripts/fuzz.sh builds and runs it):
# its CMake files differ with clang, and a fault there would otherwise show
# only at the next fuzzing.
step='the configuration of the fuzz build (scripts/fuzz.sh --configure)'
scripts/fuzz.sh --configure > /dev/null
step='the configuration of build/asan'
cmake --preset asan -DQM_CONTENT_TOOL="$tool"
step='the asan build (build/asan)'
cmake --build --preset asan -j "$jobs"
# Each suite runs as a whole (every test, shuffled, with the leak check), not
# test by test as well: the label "single" marks the test-by-test entries.
step=''
rm -f build/asan/Testing/Temporary/LastTestsFailed.log
if ! ctest --preset asan -j "$jobs" -LE single; then
  if [ -s build/asan/Testing/Temporary/LastTestsFailed.log ]; then
    failures+=("the tests $(cut -d: -f2- build/asan/Testing/Temporary/LastTestsFailed.log |
      awk 'NR <= 8 { printf "%s%s", (NR > 1 ? ", " : ""), $0 } END { if (NR > 8) printf " and %d more", NR - 8 }')")
  else
    failures+=("the tests (ctest --preset asan)")
  fi
  exit 1
fi
# What the asan build's unity batches and precompiled headers hide.
QM_JOBS=$jobs scripts/plain_check.sh || { qm_plain_failed $?; plain=1; }
exit "$plain"
