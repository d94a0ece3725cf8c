#!/usr/bin/env bash
# "Cancel" on the file-list page ends the program with exit code 10 in both modes.
# The keys that reach it also pin down OK's state: OK is first in the focus chain,
# but a disabled button takes no focus, so a bare "space" lands on Cancel only
# while OK is disabled, and "Tab space" only while it is enabled.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
label=$(e2e_first_label) || exit 1

# case | remember an executable? | environment | keys
cases=(
    "standalone, selector shows Browse..|no||space"
    "standalone, selector shows an executable|yes||Tab space"
    "hosted, selector shows Browse..|no|KRT_APPLICATION=1|Tab space"
    "hosted, selector shows an executable|yes|KRT_APPLICATION=1|Tab space"
)

run_case()
{
    local remember=$1 vars keys
    read -ra vars <<<"$2"
    read -ra keys <<<"$3"
    [[ $remember == yes ]] && e2e_remember "$label" /bin/true
    app_start "${vars[@]}" -- a.txt
    app_wait_window
    app_keys "${keys[@]}"
    app_expect_exit 10
}
e2e_for_each_case run_case "${cases[@]}"
