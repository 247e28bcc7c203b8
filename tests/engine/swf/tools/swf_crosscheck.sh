#!/bin/sh
# Runs swf_crosscheck.py with a python3 that can import yaswfp (Debian's
# python3-yaswfp); without one the check is skipped (exit 77).
here=$(dirname "$0")
for py in /usr/bin/python3 python3; do
  if command -v "$py" >/dev/null 2>&1 && "$py" -c 'import yaswfp' 2>/dev/null; then
    exec "$py" "$here/swf_crosscheck.py" "$@"
  fi
done
echo "skipped: no python3 can import yaswfp (install the Debian package python3-yaswfp)"
exit 77
