#!/usr/bin/env bash
# The title names the mode: hosted ([AM]) whenever a variable named exactly
# KRT_APPLICATION exists, whatever its value, standalone ([DM]) otherwise.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

standalone="Dropvane v0.3a[DM]"
hosted="Dropvane v0.3a[AM]"

# case | environment | file arguments | expected title
cases=(
    "no variable|||$standalone"
    "KRT_APPLICATION=1|KRT_APPLICATION=1||$hosted"
    "KRT_APPLICATION set but empty|KRT_APPLICATION=||$hosted"
    "only krt_application (other case)|krt_application=1||$standalone"
    "only KRT_APPLICATIONS (longer name)|KRT_APPLICATIONS=1||$standalone"
    "hosted, file-list page|KRT_APPLICATION=1|a.txt|$hosted"
)

run_case()
{
    local vars args want=$3 got
    read -ra vars <<<"$1"
    read -ra args <<<"$2"
    app_start "${vars[@]}" -- "${args[@]}"
    app_wait_window
    got=$(app_title)
    [[ $got == "$want" ]] || fail "title '$got', expected '$want'"
    app_kill
}
e2e_for_each_case run_case "${cases[@]}"
