#!/bin/sh
# Makes the Debian package of a build with cpack and checks it: the control
# fields, the files and where they go, then unpacks it into a temporary
# folder and runs hoardwick-pack and the editor from there, the editor with
# a pack on a virtual X display until its window shows that pack. lintian
# checks the package as Debian would, and any error or warning fails it.
#   check_package.sh CPACK BUILD_DIR CONFIG VERSION SOURCE_DIR APP_ID
set -eu
cpack=$1 build=$2 config=$3 version=$4 source=$5 app_id=$6

fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb not found: not a Debian system, no package to check"
  exit 77
fi
for tool in dpkg-shlibdeps lintian xvfb-run xdotool timeout; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool not found: scripts/install-deps.sh installs what this test needs"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs started here keep their settings in here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"

# ---- the package
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -C "$config" -B "$work/out" \
    >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not make the package"
fi
arch=$(dpkg --print-architecture)
deb="$work/out/hoardwick_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$work/out")"

# ---- control fields
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hoardwick ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Each of these must be a dependency of its own (no alternatives), with or
# without a version.
depends=$(field Depends)
clauses=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-extra fonts-ipafont-gothic; do
  printf '%s\n' "$clauses" | grep -qx "$package" || fail "Depends lacks $package: $depends"
done
[ "$(field Recommends)" = "qt6-translations-l10n" ] || fail "Recommends: $(field Recommends)"

# ---- files: each where it belongs, owned by root, nothing outside /usr
dpkg-deb -c "$deb" >"$work/contents"
awk '{print $6}' "$work/contents" | sed 's|/$||' | sort >"$work/paths"
for path in \
  usr/bin/hoardwick usr/bin/hoardwick-pack \
  usr/lib/hoardwick/hoardwick usr/lib/hoardwick/Hdwkllist.cfg usr/lib/hoardwick/Hdwkpl.dat \
  usr/lib/hoardwick/ltexts/hkmenuitems.en usr/lib/hoardwick/ltexts/hklabels.en \
  usr/lib/hoardwick/ltexts/hkmessages.en usr/lib/hoardwick/ltexts/hkmenuitems.ja \
  usr/lib/hoardwick/ltexts/hklabels.ja usr/lib/hoardwick/ltexts/hkmessages.ja \
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
  usr/share/mime/packages/hoardwick.xml \
  usr/share/icons/hicolor/scalable/apps/hoardwick.svg \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-hoardwick-pack.svg \
  usr/share/man/man1/hoardwick.1.gz usr/share/man/man1/hoardwick-pack.1.gz \
  usr/share/doc/hoardwick/copyright usr/share/doc/hoardwick/changelog.gz \
  usr/share/doc/hoardwick/README.md; do
  grep -qx "\./$path" "$work/paths" || fail "the package lacks /$path"
done
# The editor's icon and that of packs in every size of the hicolor theme.
for size in 16 24 32 48 64 128 256; do
  for icon in apps/hoardwick mimetypes/application-x-hoardwick-pack; do
    path="usr/share/icons/hicolor/${size}x$size/$icon.png"
    grep -qx "\./$path" "$work/paths" || fail "the package lacks /$path"
  done
done
outside=$(grep -v -e '^\.$' -e '^\./usr$' -e '^\./usr/' "$work/paths" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
others=$(awk '$2 != "root/root" {print $6}' "$work/contents")
[ -z "$others" ] || fail "not owned by root: $others"
for program in usr/bin/hoardwick usr/bin/hoardwick-pack usr/lib/hoardwick/hoardwick; do
  grep -q "^-rwxr-xr-x .* \./$program\$" "$work/contents" || fail "/$program is not executable for all"
done

# ---- lintian: no error and no warning (overrides, each with its reason,
# are shipped in the package); its informational notes do not fail.
if ! lintian --no-cfg --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian finds errors or warnings in the package, or could not check it"
fi

# ---- unpacked: the files themselves
root="$work/root"
dpkg-deb -x "$deb" "$root"
cmp -s "$root/usr/share/doc/hoardwick/copyright" "$source/LICENSE" || fail "copyright is not the LICENSE"
# Help > Manual opens it, found from the program's folder.
cmp -s "$root/usr/lib/hoardwick/../../share/doc/hoardwick/README.md" "$source/README.md" ||
  fail "the manual README.md is not the project's"
for page in hoardwick hoardwick-pack; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$source/data/$page.1" ||
    fail "the manual page $page.1.gz is not data/$page.1"
done
gzip -dc "$root/usr/share/doc/hoardwick/changelog.gz" | head -1 |
  grep -qx "hoardwick ($version) unstable; urgency=medium" ||
  fail "the changelog is not of version $version"

# ---- unpacked: the programs, started through /usr/bin
"$root/usr/bin/hoardwick-pack" new --entries 2 "$work/tzl01.pac" || fail "hoardwick-pack new failed"
"$root/usr/bin/hoardwick-pack" info "$work/tzl01.pac" >"$work/info" || fail "hoardwick-pack info failed"
grep -qx 'entries: 2' "$work/info" || fail "hoardwick-pack info: $(cat "$work/info")"

shown=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/hoardwick" --version 2>/dev/null) ||
  fail "hoardwick --version failed"
[ "$shown" = "hoardwick $version" ] || fail "hoardwick --version: $shown"

# The editor on a display of its own: its window is captioned with the
# pack's name only once it found its language files and opened the pack; a
# missing language file would stop start-up with an error box instead.
cat >"$work/on-display.sh" <<'SCRIPT'
editor=$1 pack=$2 log=$3
QT_QPA_PLATFORM=xcb "$editor" "$pack" >"$log" 2>&1 &
pid=$!
status=0
timeout 120 xdotool search --sync --name '^tzl01\.pac - Hoardwick$' >/dev/null || status=1
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
SCRIPT
xvfb-run -a -s '-screen 0 640x480x24' sh "$work/on-display.sh" \
  "$root/usr/bin/hoardwick" "$work/tzl01.pac" "$work/editor.log" ||
  fail "the editor never showed tzl01.pac; it wrote: $(cat "$work/editor.log")"

echo "package $(basename "$deb") checked"
