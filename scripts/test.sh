#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (widgets on the offscreen
# platform). The database suites also run on PostgreSQL when LNJXC_TEST_PG holds
# a connection, e.g. "host=127.0.0.1 port=5432 user=me password=secret".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
