#!/usr/bin/env bash
# The per-user folder is $USERPROFILE/.dvn when USERPROFILE is set and not empty,
# else $HOME/.dvn. It is made at start, and the remembered executables come from it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
label=$(e2e_first_label) || exit 1

# case | USERPROFILE (unset, empty or "dir") | folder expected (home or profile)
cases=(
    "USERPROFILE unset|unset|home"
    "USERPROFILE empty|empty|home"
    "USERPROFILE set|dir|profile"
)

run_case()
{
    local userprofile=$1 where=$2 profile vars used other
    profile=$(mktemp -d "$E2E_TMP/profile.XXXXXX") || fail "mktemp failed"
    case $userprofile in
        unset) vars=() ;;
        empty) vars=(USERPROFILE=) ;;
        dir) vars=("USERPROFILE=$profile") ;;
    esac
    if [[ $where == home ]]; then used=$HOME other=$profile; else used=$profile other=$HOME; fi

    # Made at start: the drop page is enough.
    app_start "${vars[@]}"
    app_wait_window
    [[ -d $used/.dvn ]] || fail "$used/.dvn was not created"
    [[ -e $other/.dvn ]] && fail "$other/.dvn was created, expected only $used/.dvn"
    app_kill

    # Read from there: only a remembered executable enables OK, which then has
    # the focus, so Cancel is one Tab away.
    rm -rf -- "$used/.dvn"
    e2e_remember "$label" /bin/true "$used"
    app_start "${vars[@]}" -- a.txt
    app_wait_window
    app_keys Tab space
    app_expect_exit 10
}
e2e_for_each_case run_case "${cases[@]}"
