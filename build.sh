#!/usr/bin/env bash
# build.sh run [game args...] | test | bench [filter]
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

configure() {
  ./scripts/bootstrap
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_ARGS:-}
  fi
}

cmd=${1:-run}; shift || true
case "$cmd" in
  run)
    configure
    cmake --build "$BUILD_DIR" -j "$JOBS" --target game_app
    exec "$BUILD_DIR/app/game" "$@"
    ;;
  test)
    configure
    cmake --build "$BUILD_DIR" -j "$JOBS"
    ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 600
    ;;
  bench)
    configure
    cmake --build "$BUILD_DIR" -j "$JOBS"
    for b in "$BUILD_DIR"/bench/bench_*; do
      [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b" ${1:+--benchmark_filter="$1"}
    done
    ;;
  *) echo "usage: build.sh run|test|bench" >&2; exit 2 ;;
esac
