#!/usr/bin/env bash
# Installs what is missing, builds the program in release mode in build/ and starts it in the
# folder this script was called from (the program keeps its six category files there).
set -euo pipefail
start="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install_deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANGE_SANITIZE=OFF
cmake --build "$root/build" --target lange -j"$(nproc)"
cd "$start"
exec "$root/build/src/app/lange"
