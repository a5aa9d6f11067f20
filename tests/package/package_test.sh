#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: packages the programs of BUILD_DIR with
# cpack, unpacks the package into a temporary root and checks what a user
# gets from it. Prints "N passed, N failed" and fails when a check fails.
set -uo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() { # check NAME COMMAND...: runs the command, reports NAME
  local name=$1 output
  shift
  if output=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    [ -n "$output" ] && sed 's/^/     /' <<<"$output"
    return 1
  fi
}

finish() {
  echo "$passed passed, $failed failed"
  ((failed == 0))
  exit
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  failed=1
  finish
fi
deb=$work/out/karvelo_${version}_amd64.deb
check "the package is named karvelo_${version}_amd64.deb" test -f "$deb" || finish

field() { dpkg-deb --field "$deb" "$1"; }
check "the package carries the project's version" test "$(field Version)" = "$version"
# dpkg-shlibdeps found the libraries the programs link.
depends_on() { field Depends | tr ',' '\n' | grep -q "^ *$1 "; }
for library in libc6 libqt6core6 libqt6widgets6 libqt6svg6 libcurl4 libssl3 libgumbo1; do
  check "it depends on $library" depends_on "$library"
done

root=$work/root
dpkg -x "$deb" "$root"
installed=(
  usr/bin/karvelo usr/bin/karvelo-get usr/bin/karvelo-zipfix usr/bin/lumetrix
  usr/share/karvelo/StdMirr.txt
  usr/share/karvelo/help/index.html usr/share/karvelo/tips.txt
  usr/share/applications/example.karvelo.Karvelo.desktop
  usr/share/applications/example.karvelo.Lumetrix.desktop
  usr/share/icons/hicolor/scalable/apps/karvelo.svg
  usr/share/icons/hicolor/scalable/apps/lumetrix.svg
  usr/share/metainfo/example.karvelo.Karvelo.metainfo.xml
  usr/share/metainfo/example.karvelo.Lumetrix.metainfo.xml
  usr/share/man/man1/karvelo.1.gz usr/share/man/man1/karvelo-get.1.gz
  usr/share/man/man1/karvelo-zipfix.1.gz usr/share/man/man1/lumetrix.1.gz
  usr/share/bash-completion/completions/karvelo-get
  usr/share/doc/karvelo/copyright usr/share/doc/karvelo/changelog.gz
)
for file in "${installed[@]}"; do
  check "it installs /$file" test -f "$root/$file"
done

# Every program answers --version and --help from the unpacked root, with no
# display to connect to.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
answers() { # answers PROGRAM OPTION EXPECTED: the first line of the answer
  local first
  first=$("${no_display[@]}" "$root/usr/bin/$1" "$2" | head -n 1) || return 1
  [[ $first == $3 ]] || {
    echo "$1 $2 said: $first"
    return 1
  }
}
for program in karvelo karvelo-get karvelo-zipfix lumetrix; do
  check "$program --version names the version" answers "$program" --version "$program* $version"
  check "$program --help shows the usage" answers "$program" --help "Usage: $program*"
done

# The menu entries and the metainfo: no error, no warning (AppStream's
# information that the component ids' domain is not a known one is accepted:
# they follow the home page's domain).
silent() { # silent COMMAND...: the command says nothing at all
  local said
  said=$("$@" 2>&1)
  [ -z "$said" ] || {
    echo "$said"
    return 1
  }
}
check "desktop-file-validate is silent" \
  silent desktop-file-validate "$root"/usr/share/applications/*.desktop
# Links and task files dropped on the launcher reach the program.
check "the menu entry hands its addresses and files to karvelo" \
  grep -qx 'Exec=karvelo %U' "$root"/usr/share/applications/example.karvelo.Karvelo.desktop
check "appstreamcli validate-tree accepts the metainfo and its desktop entries" \
  appstreamcli validate-tree --no-net "$root"

# The completion offers every option that karvelo-get --help lists, and
# the values of the options that take a word from a set.
complete_words() { # complete_words WORD...: what the completion offers for the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _karvelo_get
           printf "%s\n" "${COMPREPLY[@]}"' _ \
    "$root/usr/share/bash-completion/completions/karvelo-get" karvelo-get "$@" | sort
}
help_options=$("$root/usr/bin/karvelo-get" --help | grep -E '^  +-' |
  grep -oE '(^ +|, )--?[a-z][a-z-]*' | sed 's/^[ ,]*//' | sort -u)
same_words() { diff <(printf '%s\n' $1 | sort -u) <(printf '%s\n' $2 | sort -u); }
check "the completion offers every option of --help" \
  same_words "$(complete_words -)" "$help_options"
check "the completion offers the proxy types" \
  same_words "$(complete_words --ftp-proxy-type socks)" "socks4 socks4a socks5"
check "the completion offers the overwrite modes" \
  same_words "$(complete_words --overwrite '')" "resume delete rename"

# lintian (which also reads the manual pages with man's warnings on): no
# error and no warning; the information it gives is in packaging/README.md.
check "lintian finds no error or warning" \
  lintian --fail-on error,warning --tag-display-limit 0 "$deb"

finish
