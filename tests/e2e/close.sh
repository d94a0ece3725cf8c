#!/usr/bin/env bash
# Closing the window the way a window manager does (WM_DELETE_WINDOW) ends the
# program with exit code 0, whichever page is showing.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# case | environment | file arguments
cases=(
    "drop page, standalone||"
    "drop page, hosted|KRT_APPLICATION=1|"
    "file-list page, standalone||a.txt"
    "file-list page, hosted|KRT_APPLICATION=1|a.txt b.sca"
)

run_case()
{
    local vars args
    read -ra vars <<<"$1"
    read -ra args <<<"$2"
    app_start "${vars[@]}" -- "${args[@]}"
    app_wait_window
    app_close
    app_expect_exit 0
}
e2e_for_each_case run_case "${cases[@]}"
