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

for row in "${cases[@]}"; do
    IFS='|' read -r name vars args want <<<"$row"
    read -ra vars <<<"$vars"
    read -ra args <<<"$args"
    e2e_case "$name"
    app_start "${vars[@]}" -- "${args[@]}"
    app_wait_window
    got=$(app_title)
    [[ $got == "$want" ]] || fail "title '$got', expected '$want'"
    app_kill
    e2e_log "ok: $name"
done
