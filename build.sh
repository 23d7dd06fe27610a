#!/usr/bin/env bash
# build.sh run [game args...] | test | sanitize | bench [filter]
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
  sanitize)
    # The tests again with address and undefined-behaviour sanitizers.
    BUILD_DIR=${BUILD_DIR%/}-sanitize
    BUILD_TYPE=RelWithDebInfo CMAKE_ARGS="-DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF ${CMAKE_ARGS:-}" configure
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
  *) echo "usage: build.sh run|test|sanitize|bench" >&2; exit 2 ;;
esac
