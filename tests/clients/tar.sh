#!/usr/bin/env bash
# tar gets a list file of awkward names (blanks, quotes, a backslash, a tab,
# UTF-8, leading dashes) through -T: the archive holds exactly those files,
# byte for byte.
# Usage: tar.sh DROPVANE WM_DELETE SAMPLE_SETTINGS
source "$(dirname "$0")/lib.sh"
clients_init "$@"
clients_need tar
cd "$E2E_TMP" || exit 1

archive=$E2E_TMP/out.tar
SETTINGS=$E2E_TMP/settings.xml
# One name a line, read as written: GNU tar unquotes backslash sequences in a
# -T list unless told the names are verbatim.
cat >"$SETTINGS" <<XML
<DROPVANE>
    <GENERAL><ENTRY name="Data" extention="*.dat"/></GENERAL>
    <EXE name="Archive (tar)">
        <FILECMD fileExt="list">
            <TYPE interface="Data"><ENTRY tag="a" line="~file~"/></TYPE>
        </FILECMD>
        <CMD>
            <ARG line="-c"/><ARG line="-f"/><ARG line="$archive"/>
            <ARG line="--verbatim-files-from"/><ARG line="-T"/><ARG line="~file~"/>
        </CMD>
    </EXE>
</DROPVANE>
XML

source_dir=$E2E_TMP/src
mkdir "$source_dir"
names=(
    'two words.dat' "it's.dat" 'say "hi".dat' 'back\slash.dat' 'back\nslash-n.dat'
    $'tab\there.dat' 'Grüße 日本.dat' '-rf.dat' '--help.dat' ' leading blank.dat'
    'trailing blank .dat' 'star*?[x].dat' '$HOME.dat' 'semi;colon&amp.dat' '~num~.dat'
    'plain.dat'
)
for name in "${names[@]}"; do
    printf 'content of %s\n' "$name" >"$source_dir/$name"
done

e2e_case "awkward names through tar -T"
mkdir -p "$HOME"
(cd "$source_dir" && find "$PWD" -type f -print0) >"$E2E_TMP/names"
CLIENTS_INPUT=$E2E_TMP/names clients_run --run --profile "Archive (tar)" --exe "$(command -v tar)" \
    --files-from - --null
[[ $APP_CODE == 0 ]] || fail "exit code $APP_CODE"
clients_wait_gone "$archive"
[[ -s $archive ]] || fail "no archive written"

extracted=$E2E_TMP/extracted
mkdir "$extracted"
tar -xf "$archive" -C "$extracted" || fail "the archive cannot be extracted"
listed() { (cd "$1" && find . -mindepth 1 -print0 | LC_ALL=C sort -z | tr '\0' '\n'); }
members=$(tar -tf "$archive" | wc -l)
[[ $members == "${#names[@]}" ]] || fail "the archive holds $members members, not ${#names[@]}"
[[ $(listed "$extracted${source_dir}") == "$(listed "$source_dir")" ]] ||
    fail "the archive's files differ from the ones handed over:
$(diff <(listed "$source_dir") <(listed "$extracted${source_dir}"))"
diff -r "$source_dir" "$extracted${source_dir}" >/dev/null || fail "a file's content differs"
e2e_log "ok: tar archived $members of ${#names[@]} files, names and bytes as handed over"
