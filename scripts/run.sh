#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (arguments go to the program:
# the first one may be the path of a company file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target zuvoInvoice
exec build/src/app/zuvoInvoice "$@"
