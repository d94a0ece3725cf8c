#!/usr/bin/env bash
# Builds the Windows zip, checks what it holds, and starts the unpacked program
# under Wine as a Windows user would: from an empty folder, with no Qt or
# compiler folders on the path, on the windows platform plugin (the only one in
# the zip) with a private X server as its screen.
# Usage: package.sh CPACK BUILD-DIR VERSION WINE PREFIX OBJDUMP
# PREFIX is the tests' Wine prefix; the program runs in a copy of it.
E2E_WINDOW_TIMEOUT=${E2E_WINDOW_TIMEOUT:-30}
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/wine-prefix.sh"

[[ $# -eq 6 ]] || fail "usage: $0 CPACK BUILD-DIR VERSION WINE PREFIX OBJDUMP"
cpack=$1 build=$2 version=$3 wine=$4 prefix=$5 objdump=$6
_need "$wine" "$objdump" wineserver
e2e_setup
unset WINEPATH
wine_prefix "$wine" "$prefix" || fail "no Wine prefix"
# A Wine session without a display has none for any program that joins it, and
# the other tests start theirs without one: this test's session is its own, in
# a copy of the prefix (hard links: instant, and Wine replaces files it saves).
own_prefix=$prefix-package
# Tests running beside this one make and remove folders in the prefix's
# temporary folder while it is copied, and Wine replaces its registry files
# while it saves them; cp goes on past what vanished, and a copy that lacks
# the registry or the system folder is made again.
copied=
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$own_prefix"
    cp -al "$prefix" "$own_prefix" 2>/dev/null
    copied=1
    for needed in system.reg user.reg userdef.reg drive_c/windows/system32; do
        [ -e "$own_prefix/$needed" ] || copied=
    done
    [ -n "$copied" ] && break
    sleep 1
done
[ -n "$copied" ] || fail "cannot copy the Wine prefix $prefix"
export WINEPREFIX=$own_prefix

# Runs a Windows program and prints its standard output. Wine's own processes
# inherit the descriptors, so a pipe would stay open until they end.
wine_output()
{
    "$wine" "$@" </dev/null >"$E2E_TMP/wine.out" 2>"$E2E_TMP/wine.err"
    local status=$?
    tr -d '\r' <"$E2E_TMP/wine.out"
    return "$status"
}

e2e_case "build"
out=$build/package
zip=$out/dropvane-$version-win64.zip
rm -f "$zip"
"$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$out" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; fail "cpack failed"; }
[[ -f $zip ]] || fail "no $zip; cpack made: $(ls "$out")"
e2e_log "ok: built $(basename "$zip")"

e2e_case "layout"
unpacked=$E2E_TMP/unpacked
mkdir "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
top=$unpacked/dropvane-$version-win64
expected="dropvane.exe
imageformats/qico.dll
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll
Qt6Core.dll
Qt6Gui.dll
Qt6Network.dll
Qt6Widgets.dll
styles/qwindowsvistastyle.dll
xml/Setting.xml"
got=$(cd "$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f)
[[ $got == "$expected" ]] || fail "the zip holds:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
# Every DLL that a file of the zip loads is in the zip or part of Windows
# (API sets, "api-ms-win-...", are names the loader maps to system DLLs).
system32=$WINEPREFIX/drive_c/windows/system32
while IFS= read -r file; do
    while IFS= read -r dll; do
        [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-* ]] && continue
        [[ -f $top/$dll || -f $system32/${dll,,} || -f $system32/$dll ]] ||
            fail "$file needs $dll, which is neither in the zip nor a system DLL"
    done < <("$objdump" -p "$top/$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(grep -i '\.\(exe\|dll\)$' <<<"$got")
e2e_log "ok: layout"

e2e_case "--version"
[[ $(wine_output "$top/dropvane.exe" --version) == "Dropvane $version" ]] ||
    fail "--version printed something else"
e2e_log "ok: $E2E_CASE"

# Whether the profiles are listed shows in OK: an executable remembered for the
# first profile's row enables it, which moves Cancel one Tab away (a disabled OK
# takes no focus). Remembered entries find their row by the label's number, so
# this shows the row, not the name in it. A missing-settings message would come
# first and fail app_wait_window.
e2e_case "unpacked program finds its settings"
profile=$(wine_output cmd /c 'echo %USERPROFILE%')
profile=$(wine_output winepath -u "$profile")
[[ -d $profile ]] || fail "the Wine user's profile folder is not at '$profile'"
label=$(e2e_first_label "$top/xml/Setting.xml") || exit 1
# Unlinked first: written in place, it would change the shared prefix's too.
rm -f "$profile/.dvn/Recent.xml"
e2e_remember "$label" 'C:/windows/system32/notepad.exe' "$profile"
SETTINGS=
DVN_BIN=$(command -v "$wine")
app_start -- "$top/dropvane.exe" a.txt
app_wait_window
[[ $(app_title) == "Dropvane v${version}[DM]" ]] || fail "title '$(app_title)'"
app_keys Tab space
app_expect_exit 10
e2e_log "ok: $E2E_CASE"

# A program without a console writes to standard output only where it was
# handed a file or a pipe: a host that reads it, or a redirection.
e2e_case "--print into a file"
out=$(wine_output "$top/dropvane.exe" --print a.txt) || fail "--print exited with $?"
[[ $out == *'a.txt'* ]] || fail "--print wrote: $out"
e2e_log "ok: $E2E_CASE"

e2e_case "hosted mode: OK writes the lines to standard output"
app_start KRT_APPLICATION=1 -- "$top/dropvane.exe" a.txt
app_wait_window
[[ $(app_title) == "Dropvane v${version}[AM]" ]] || fail "title '$(app_title)'"
app_keys space
app_expect_exit 0
[[ $(tr -d '\r' <"$APP_OUT") == "$out" ]] ||
    fail "hosted mode wrote: $(cat "$APP_OUT"); --print wrote: $out"
e2e_log "ok: $E2E_CASE"

wineserver -k
wineserver -w
rm -rf "$own_prefix"
