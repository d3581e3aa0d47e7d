#!/usr/bin/env bash
# Set everything up, then build and run the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"
# The browser build and its test in headless Chromium; the sanitizer pass skips it (WEB_TEST=0).
if [ "${WEB_TEST:-1}" = 1 ]; then
  bash tools/web.sh --build
  node tests/web/assets_test.mjs
  node tests/web/page_test.mjs build-web/game/page
fi
