#!/usr/bin/env bash
# Renders a report page in headless Chromium and saves a PNG of it.
#   tools/report-screenshot.sh REPORT.html OUT.png [WIDTH HEIGHT]
# The page must load nothing from elsewhere; networking features of the
# browser are switched off and a fresh profile folder is used every time.
set -euo pipefail
html=$(realpath "$1")
out=$(realpath -m "$2")
width=${3:-1100}
height=${4:-2400}
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "report-screenshot: chromium is not installed (apt-get install chromium)" >&2
  exit 1
fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
"$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile" --hide-scrollbars --window-size="$width,$height" \
  --screenshot="$out" "file://$html" >/dev/null 2>&1
test -s "$out"
echo "$out"
