# Sourced by the scripts that run Windows programs under Wine.
# wine_prefix WINE PREFIX: exports what Wine needs to use PREFIX, making the
# prefix on first use; tests running in parallel make it only once.
wine_prefix()
{
    local wine=$1 prefix=$2
    # No Mono or Gecko installer prompts, no debug chatter.
    export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
    [[ -e $prefix/.ready ]] && return 0
    mkdir -p "$(dirname "$prefix")" || return 1
    (
        flock 9 || exit 1
        [[ -e $prefix/.ready ]] && exit 0
        # Not handing on the lock: the Wine server started here lives on, and
        # would hold it for as long as it runs.
        if ! "$wine" wineboot --init 9>&- </dev/null >"$prefix.log" 2>&1; then
            cat "$prefix.log" >&2
            echo "wineboot failed in $prefix" >&2
            exit 1
        fi
        # The registry reaches the prefix's files only when its server saves it:
        # a copy of the prefix made before then would have none. The server ends,
        # saving, once wineboot's programs have.
        if command -v wineserver >/dev/null; then
            timeout 60 wineserver -w 9>&- </dev/null >/dev/null 2>&1 || true
        fi
        touch "$prefix/.ready"
    ) 9>"$prefix.lock"
}

# A Unix path as Wine's Z: drive shows it.
windows_path()
{
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}
