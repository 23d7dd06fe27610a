#!/usr/bin/env bash
# build.sh run [game args...] | test | sanitize | bench [filter] | check [format|layers|tidy]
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
  check)
    # The gates CI runs besides the tests: formatting, the folder order, clang-tidy (all three by
    # default; CHANGED_SINCE=main limits clang-tidy to what changed since main).
    what=${1:-all}
    if [ "$what" = all ] || [ "$what" = format ]; then
      git ls-files -z -- '*.h' '*.cpp' | xargs -0 -P "$JOBS" -n 40 clang-format-14 --dry-run -Werror
      echo "format: clean"
    fi
    if [ "$what" = all ] || [ "$what" = layers ]; then
      ./scripts/check_layers
    fi
    if [ "$what" = all ] || [ "$what" = tidy ]; then
      configure
      cmake --build "$BUILD_DIR" -j "$JOBS"
      ./scripts/check_tidy -p "$BUILD_DIR" -j "$JOBS" ${CHANGED_SINCE:+--since "$CHANGED_SINCE"}
    fi
    ;;
  *) echo "usage: build.sh run|test|sanitize|bench|check" >&2; exit 2 ;;
esac
