#!/usr/bin/env bash
# Builds the Debian package of a build folder and checks it: the files it
# installs, its desktop entry (desktop-file-validate) and its man page.
#   check_package.sh BUILD_FOLDER WITH_UI(ON|OFF)
set -euo pipefail
build="$1"
with_ui="$2"
cd "$build"
rm -f vadrel_*.deb
cmake --build . --target package > package.log 2>&1 || { cat package.log; exit 1; }
deb=$(ls vadrel_*.deb)
list=$(dpkg-deb -c "$deb" | awk '{print $6}')
fail=0
expect() {
  if ! grep -qx "$1" <<<"$list"; then
    echo "missing from $deb: $1"
    fail=1
  fi
}
expect ./usr/bin/vadrel-cli
[ "$with_ui" = ON ] && expect ./usr/bin/vadrel
[ "$with_ui" = ON ] && expect ./usr/bin/vadrel-report
expect ./usr/share/applications/vadrel.desktop
expect ./usr/share/icons/hicolor/scalable/apps/vadrel.svg
expect ./usr/share/man/man1/vadrel-cli.1.gz
expect ./usr/share/doc/vadrel/README.md
for f in inpc.csv recargos.csv tarifa154.csv SOURCES.md; do expect "./usr/share/vadrel/reference/$f"; done
if grep -v '^\./usr/' <<<"$list" | grep -qv '^\./$'; then
  echo "files outside /usr:"; grep -v '^\./usr/' <<<"$list"
  fail=1
fi
# The desktop entry as installed, and the man page readable by man.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
desktop-file-validate "$work/usr/share/applications/vadrel.desktop" || fail=1
zcat "$work/usr/share/man/man1/vadrel-cli.1.gz" | grep -q "load-reference" || { echo "man page without load-reference"; fail=1; }
"$work/usr/bin/vadrel-cli" --version | grep -q "^vadrel-cli " || { echo "--version"; fail=1; }
if [ "$with_ui" = ON ]; then
  "$work/usr/bin/vadrel-report" --version | grep -q "^vadrel-report " || { echo "vadrel-report --version"; fail=1; }
fi
dpkg-deb -f "$deb" Depends | grep -q "qt6-qpa-plugins" || { echo "no platform plugin in Depends"; fail=1; }
# Installed, the window keeps each user's program folder in the XDG data
# folder, created on first start.
if [ "$with_ui" = ON ]; then
  mkdir -p "$work/home"
  HOME="$work/home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen VADREL_SCREENSHOTS="$work/shots" \
    "$work/usr/bin/vadrel" > "$work/run.log" 2>&1 || { cat "$work/run.log"; fail=1; }
  [ -f "$work/home/.local/share/vadrel/datos/Tablas.dbf" ] || { echo "no program folder under ~/.local/share/vadrel"; fail=1; }
fi
dpkg-deb -f "$deb" Package Version Depends
exit $fail
