#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The compiler cache is shared between clones: paths below the clone count as relative, and
# the precompiled header is cacheable.
export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# The test programs carry their clone's path in Qt's test-data macros, which no test uses:
# leaving them out of the cache's key lets another clone reuse the objects.
export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" --output-on-failure --timeout 300

# Again with every company on a throwaway PostgreSQL server: the tests of what only the file
# engine has (its query plans, its files) skip themselves there.
server=$(mktemp -d /tmp/zuvo-server.XXXXXX)
trap '../scripts/server-cluster.sh stop "$server"' EXIT
ZUVO_TEST_SERVER=$(../scripts/server-cluster.sh start "$server")
export ZUVO_TEST_SERVER
QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" --output-on-failure --timeout 300
