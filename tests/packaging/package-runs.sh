#!/usr/bin/env bash
# Builds the Debian package from this build folder's binary (no second build), unpacks
# it into a scratch folder and plays a few headless frames from there: the unpacked
# game must find its content where the package put it, and the package must carry its
# desktop entry, icons, metadata, man page and licences.
#   package-runs.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/zorv-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$build"
# Quick settings for the check: no compression, no stripping of the large test binary.
cpack -G DEB -B "$scratch/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=none -D CPACK_STRIP_FILES=OFF \
  -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=ON >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends | sed 's/^/  /'
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || { echo "the package does not declare SDL2" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/zorvgun ./usr/share/applications/zorvgun.desktop ./usr/share/metainfo/zorvgun.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/zorvgun.png ./usr/share/icons/hicolor/256x256/apps/zorvgun.png \
         ./usr/share/man/man6/zorvgun.6.gz ./usr/share/doc/zorvgun/copyright \
         ./usr/share/doc/zorvgun/fonts/roboto.copyright ./usr/share/zorvgun/assets/UI/Main.json \
         ./usr/share/zorvgun/assets/Fonts/Roboto-Medium.ttf; do
  grep -q " $f\$" <<<"$contents" || { echo "missing from the package: $f" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$scratch/root"
zcat "$scratch/root/usr/share/man/man6/zorvgun.6.gz" | grep -q -- "--fullscreen" || { echo "man page lacks the options" >&2; exit 1; }
# Run from somewhere else, with nothing pointing at the build's content.
cd "$scratch"
env -u ZORV_ASSETS SDL_AUDIODRIVER=dummy "$scratch/root/usr/bin/zorvgun" --headless --frames 5 \
  --data-dir "$scratch/data" --screenshot "$scratch/shot.png" --log-level info >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log"; exit 1; }
[ -s "$scratch/shot.png" ] || { echo "no frame was written" >&2; exit 1; }
grep -q "$scratch/root/usr/share/zorvgun/assets" "$scratch/run.log" ||
  { echo "the unpacked game did not use the packaged content:" >&2; cat "$scratch/run.log"; exit 1; }
if grep -qi "not found" "$scratch/run.log"; then echo "content missing:" >&2; grep -i "not found" "$scratch/run.log" >&2; exit 1; fi
echo "the unpacked game ran from $scratch/root/usr/bin"
