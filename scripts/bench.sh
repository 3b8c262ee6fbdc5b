#!/usr/bin/env bash
# Installs what is missing, builds a release build in build-rel/ and runs every benchmark: the
# Google Benchmark programs, then the whole-window timings of the real program on an Xvfb of its
# own. Benchmarks print figures; nothing here passes or fails on a time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANGE_SANITIZE=OFF
cmake --build build-rel -j"$(nproc)"

# One display for the whole run, stopped at the end whatever happens.
Xvfb :"${BENCH_DISPLAY:-93}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=:"${BENCH_DISPLAY:-93}"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

bench=build-rel/bench
for b in input_method_bench self_code_search_bench startup_bench; do
  if [ -x "$bench/$b" ]; then
    echo "== $b"
    "$bench/$b"
  fi
done
echo "== editor_typing_bench"
"$bench/editor_typing_bench"
echo "== idle_cpu_bench"
"$bench/idle_cpu_bench"
echo "== self_code_typing_bench"
"$bench/self_code_typing_bench"
