#!/usr/bin/env bash
# Builds the Debian package, checks what it holds and how it is described, and
# starts the unpacked program as an installed copy: no DROPVANE_SETTINGS, a
# fresh home, nothing beside the program, so only the packaged sample can serve.
# Usage: package.sh CPACK BUILD-DIR VERSION
source "$(dirname "$0")/lib.sh"

[[ $# -eq 3 ]] || fail "usage: $0 CPACK BUILD-DIR VERSION"
cpack=$1 build=$2 version=$3
_need dpkg-deb dpkg desktop-file-validate appstreamcli lintian
e2e_setup

e2e_case "build"
out=$build/package
rm -f "$out"/dropvane_*.deb
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; fail "cpack failed"; }
deb=$out/dropvane_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$out")"
e2e_log "ok: built $(basename "$deb")"

e2e_case "control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == dropvane ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(field Description) == *$'\n'* ]] || fail "no long description: $(field Description)"
# Computed from the binary, not written by hand.
[[ $(field Depends) == *libqt6widgets6* ]] || fail "Depends lacks Qt Widgets: $(field Depends)"
e2e_log "ok: control fields"

e2e_case "layout"
root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
share=$root/usr/share
app_id=io.github.dropvane.dropvane
for file in usr/bin/dropvane usr/share/dropvane/Setting.xml \
    usr/share/applications/dropvane.desktop usr/share/metainfo/$app_id.metainfo.xml \
    usr/share/man/man1/dropvane.1.gz usr/share/doc/dropvane/copyright \
    usr/share/doc/dropvane/changelog.gz usr/share/doc/dropvane/README.md; do
    [[ -f $root/$file ]] || fail "$file is not in the package"
done
[[ -x $root/usr/bin/dropvane ]] || fail "usr/bin/dropvane is not executable"
# PNG width and height are the big-endian words at bytes 16 and 20.
for size in 16 22 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/dropvane.png
    [[ -f $icon ]] || fail "no ${size}x$size icon"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
    w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4)) h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x$size icon is ${w}x$h"
done
grep -qx 'Exec=dropvane %F' "$share/applications/dropvane.desktop" || fail "desktop entry lacks Exec=dropvane %F"
grep -qx 'Icon=dropvane' "$share/applications/dropvane.desktop" || fail "desktop entry lacks Icon=dropvane"
zcat "$share/man/man1/dropvane.1.gz" | grep -q '^\.SH EXIT STATUS' || fail "man page has no exit status section"
e2e_log "ok: layout"

# The placeholders as the code declares them, so one added there and not
# described fails here.
e2e_case "man page and sample name every placeholder"
format_header=$(dirname "$0")/../../src/core/settings/SettingsFormat.h
mapfile -t placeholders < <(grep -o 'QStringLiteral("~[^"]*~")' "$format_header" | cut -d'"' -f2)
((${#placeholders[@]} >= 4)) || fail "no placeholders found in $format_header"
zcat "$share/man/man1/dropvane.1.gz" >"$E2E_TMP/man"
for placeholder in "${placeholders[@]}"; do
    grep -qF -- "$placeholder" "$E2E_TMP/man" || fail "the man page does not describe $placeholder"
    grep -qF -- "$placeholder" "$share/dropvane/Setting.xml" ||
        fail "the sample settings' comment does not describe $placeholder"
done
e2e_log "ok: ${#placeholders[@]} placeholders"

e2e_case "validators"
report=$(desktop-file-validate "$share/applications/dropvane.desktop" 2>&1)
[[ $? == 0 && -z $report ]] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $report"
# Errors and warnings fail; what lintian only mentions (I:) is shown.
report=$(lintian --info "$deb" 2>&1 | grep -v 'running with root privileges')
[[ -n $report ]] && e2e_log "lintian says:" "$report"
grep -qE '^[EW]: ' <<<"$report" && fail "lintian finds errors or warnings"
e2e_log "ok: validators"

DVN_BIN=$root/usr/bin/dropvane
e2e_case "--version and --help need no display"
[[ $(env -u DISPLAY "$DVN_BIN" --version) == "Dropvane $version" ]] || fail "--version printed something else"
env -u DISPLAY "$DVN_BIN" --help >"$E2E_TMP/help" || fail "--help exited with $?"
head -n 1 "$E2E_TMP/help" | grep -q '^Usage: dropvane' || fail "--help printed: $(cat "$E2E_TMP/help")"
e2e_log "ok: $E2E_CASE"

# Whether the profiles are listed shows in OK: a remembered executable for the
# first packaged profile enables it, which moves Cancel one Tab away (a
# disabled OK takes no focus). A missing-settings message would come first and
# fail app_wait_window.
e2e_case "unpacked program finds the packaged settings"
SETTINGS=
label=$(e2e_first_label "$share/dropvane/Setting.xml") || exit 1
e2e_remember "$label" /bin/true
app_start -- a.txt
app_wait_window
[[ $(app_title) == "Dropvane v${version}[DM]" ]] || fail "title '$(app_title)'"
app_keys Tab space
app_expect_exit 10
e2e_log "ok: $E2E_CASE"
