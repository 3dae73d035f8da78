# Shared pieces of the benchmark scripts (sourced, not run).

# ll_build_reference NAME REF DIR: builds the game binary of git REF (a detached worktree at
# DIR/base, release, the binary alone; ccache when present) and prints its path. NAME starts
# the line when the build fails (then the status is 2). The caller removes the worktree
# (ll_remove_reference DIR).
ll_build_reference() {
  local name="$1" ref="$2" dir="$3" launcher=()
  echo "building the reference $ref ($(git rev-parse --short "$ref"))..." >&2
  git worktree add --detach "$dir/base" "$ref" >/dev/null 2>&1
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$dir/base" -B "$dir/base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLL_BUILD_TESTS=OFF \
    -DLL_BUILD_BENCH=OFF "${launcher[@]}" >"$dir/base-build.log" 2>&1
  cmake --build "$dir/base/build" -j "${LL_JOBS:-4}" --target lassoland >>"$dir/base-build.log" 2>&1 || {
    echo "$name: the reference did not build" >&2
    tail -20 "$dir/base-build.log" >&2
    return 2
  }
  echo "$dir/base/build/app/lassoland"
}

# ll_remove_reference DIR: removes the worktree ll_build_reference made in DIR, if any.
ll_remove_reference() {
  if [ -d "$1/base" ]; then git worktree remove --force "$1/base" >/dev/null 2>&1 || true; fi
}

# ll_private_xvfb: without a DISPLAY, starts Xvfb on the first free display from :90 and
# exports DISPLAY; sets xvfb to its pid (empty when a display was given) for the caller's
# clean-up.
ll_private_xvfb() {
  xvfb=""
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1600x24 >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
}
