#!/usr/bin/env bash
# The include check on a scratch tree: it passes while every include follows the declared
# uses, and fails on an include from a layer above and on one from an undeclared sibling.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/src/platform/db" "$tree/src/platform/ui" "$tree/src/core" "$tree/src/ledger" "$tree/src/bank/sub"
cat >"$tree/folders.txt" <<'TABLE'
db platform/db
ui platform/ui db
core core ui
ledger ledger core
bank bank ledger
TABLE
echo '#include "platform/db/Money.h"' >"$tree/src/platform/ui/Formats.cpp"
echo '#include "platform/db/Money.h"' >"$tree/src/ledger/JVForm.cpp"
printf '#include "ledger/JVWriter.h"\n#include "core/Session.h"\n#include <QString>\n' >"$tree/src/bank/sub/Voucher.cpp"

expect() {
  local want=$1 label=$2 out
  if out=$("$check" "$tree/folders.txt" "$tree/src" 2>&1); then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "$label: expected $want, got $got"
    echo "$out"
    exit 1
  fi
  echo "$label: $got"
  echo "$out"
}

expect pass "a tree that follows the layers"

echo '#include "platform/ui/Formats.h"' >"$tree/src/platform/db/Dataset.cpp"
expect fail "db including ui"
rm "$tree/src/platform/db/Dataset.cpp"

mkdir -p "$tree/src/inventory"
echo 'inventory inventory core' >>"$tree/folders.txt"
echo '#include "inventory/Items.h"' >"$tree/src/bank/Bank.cpp"
expect fail "bank including an undeclared sibling"
rm "$tree/src/bank/Bank.cpp"

echo '#include "platform/db/Money.h"' >"$tree/src/undeclared.cpp"
mkdir -p "$tree/src/stray" && echo '#include "core/Session.h"' >"$tree/src/stray/X.cpp"
expect fail "a folder no library declares"
