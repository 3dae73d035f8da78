#!/usr/bin/env bash
# Packages the release build as a .deb (cpack) and runs the packaged game headless from
# another folder, so that it must find its resources where the package put them.
# With LL_INSTALL_CHECK=1 (set by .ci/run) the package is installed for real with apt-get
# (its dependencies resolved as on a fresh machine), checked for its files and removed again;
# otherwise it is unpacked into a temporary folder (no system change), the same run follows.
# Cost: ~5 s to package, ~10 s to install and run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
repo="$PWD"
out="$repo/build/package"
rm -rf "$out"
(cd "$build" && cpack -B "$out" >/dev/null)
deb="$(ls "$out"/lassoland_*.deb)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ "${LL_INSTALL_CHECK:-0}" = "1" ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
  bin=/usr/bin/lassoland
  root=""
else
  dpkg-deb -x "$deb" "$work/root"
  bin="$work/root/usr/bin/lassoland"
  root="$work/root"
fi
for f in usr/bin/lassoland usr/share/lassoland/resources/Scenes/Main.json usr/share/applications/lassoland.desktop \
  usr/share/icons/hicolor/256x256/apps/lassoland.png; do
  [ -e "$root/$f" ] || { echo "package_check: the package lacks /$f"; exit 1; }
done
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
status=0
env -u LL_RESOURCES "$bin" --headless --frames 300 --seed 3 --prefs :memory: >"$work/out" 2>"$work/log" || status=$?
if [ "$status" -ne 0 ] || grep -E '^error: ' "$work/log" | grep -v -F -f "$repo/tools/smoke-expected-errors.txt" >/dev/null; then
  echo "package_check: the packaged game failed (status $status):"
  cat "$work/log"
  exit 1
fi
# The binary and the package both say the version of CHANGELOG.md's newest heading.
version="$(sed -n 's/^## \[\([0-9]*\.[0-9]*\.[0-9]*\)\].*/\1/p' "$repo/CHANGELOG.md" | head -1)"
said="$("$bin" --version)"
[ "$said" = "lassoland $version" ] || { echo "package_check: --version says '$said', CHANGELOG.md '$version'"; exit 1; }
case "$(basename "$deb")" in
  "lassoland_${version}_"*.deb) ;;
  *) echo "package_check: $(basename "$deb") does not carry the version $version"; exit 1 ;;
esac
if [ "${LL_INSTALL_CHECK:-0}" = "1" ]; then
  $SUDO apt-get remove -y -o DPkg::Lock::Timeout=300 lassoland >/dev/null
fi
echo "package_check: $(basename "$deb") installs and runs headless from another folder"
