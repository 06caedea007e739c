#!/usr/bin/env bash
# Makes an update release from a build: Update.zip (the files of the build folder, AES-256
# encrypted with the update password) and AutoUpdate.ini (the version, the archive's address
# and the Ed25519 signature of that version with the archive, so the program installs the
# archive only as that version and only over an older one). The signing key is a file given here; it is never kept in the
# repository. Upload both files; the program's "Address" setting points at AutoUpdate.ini.
#
#   scripts/make-update.sh --key /secure/update-signing-key.pem --version 2020.1.0.2 \
#       --download https://update.example/zuvoInvoice/Update.zip --out release/ BUILD_FOLDER
#
# --password-file FILE uses another archive password than the program's default.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j3 --target zuvo_make_update >/dev/null
exec build/src/app/zuvo_make_update "$@"
