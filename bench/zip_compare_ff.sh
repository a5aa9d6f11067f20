#!/usr/bin/env bash
# Compares karvelo-zipfix with Info-ZIP's salvage mode (zip -FF) on a set of
# damaged archives: for each, the members that each tool recovers intact
# (those that `unzip -t` finds OK in the repaired archive). Prints a
# Markdown table.
#   bench/zip_compare_ff.sh      (the build must be built; KARVELO_BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
zipfix="$root/${KARVELO_BUILD_DIR:-build}/src/apps/karvelo-zipfix/karvelo-zipfix"
odd_zip="/usr/bin/python3 $root/tests/fixtures/zip/odd_zip.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Members: text that deflates, noise that is stored, a tiny file, a folder.
mkdir -p m/docs
for i in 1 2 3; do seq -f "line %g of a text that deflates well" 1 $((400 * i)) >"m/text$i.txt"; done
head -c 20000 /dev/urandom >m/noise1.bin
head -c 30000 /dev/urandom >m/noise2.bin
printf 'x' >m/tiny.txt
seq 1 500 >m/docs/readme.txt
members=(text1.txt noise1.bin text2.txt docs/readme.txt tiny.txt noise2.bin text3.txt)

make_zip() { (cd m && zip -q -X "$@"); }

# patch FILE PYTHON-EXPRESSION: rewrites the bytes b of the file with the expression.
patch() { /usr/bin/python3 -c "import sys; b = bytearray(open(sys.argv[1], 'rb').read()); $2; open(sys.argv[1], 'wb').write(b)" "$1"; }

declare -A what count
add() { what[$1]=$2; count[$1]=${3:-${#members[@]}}; } # file, damage, members in the original

make_zip ../sound.zip "${members[@]}"
add sound.zip "sound archive"

make_zip - "${members[@]}" | cat >streamed.zip # through a pipe: data descriptors
add streamed.zip "sound archive, every member with a data descriptor (streamed)"

cp sound.zip no-directory.zip
patch no-directory.zip "del b[b.find(b'PK\x01\x02'):]"
add no-directory.zip "central directory and end record cut off"

cp sound.zip truncated.zip
patch truncated.zip "del b[b.find(b'PK\x01\x02') - 5000:]"
add truncated.zip "cut in the data of the last member"

cp sound.zip truncated-half.zip
patch truncated-half.zip "del b[len(b) // 2:]"
add truncated-half.zip "second half of the file lost"

cp sound.zip zeroed.zip
patch zeroed.zip "i = len(b) // 3; b[i:i + 4096] = bytes(4096)"
add zeroed.zip "4 KiB zeroed in the middle"

cp sound.zip bad-header.zip
patch bad-header.zip "i = b.find(b'PK\x03\x04', 1); b[i:i + 4] = b'XXXX'"
add bad-header.zip "second local header signature destroyed"

cp sound.zip bad-name-length.zip
patch bad-name-length.zip "i = b.find(b'PK\x03\x04', 1); b[i + 26] = 200"
add bad-name-length.zip "second member's name length set to 200"

{ head -c 70000 /bin/true; cat sound.zip; } >sfx.exe
add sfx.exe "archive behind an executable stub"

{ head -c 3000 /dev/urandom; cat sound.zip; } >prefixed.zip
patch prefixed.zip "b[-30:] = bytes(30)"
add prefixed.zip "3000 bytes of junk in front, end record zeroed"

long=$(printf 'n%.0s' $(seq 81))
cp m/tiny.txt "m/$long"
make_zip ../long-name.zip text1.txt "$long" text2.txt
rm "m/$long"
add long-name.zip "a member name of 81 bytes" 3

$odd_zip control.zip 'a\x01b.txt' hello good.txt 'good content' other.txt more
add control.zip "a control byte in a member name" 3

cp streamed.zip no-descriptor-signature.zip
patch no-descriptor-signature.zip "i = b.find(b'PK\x07\x08'); b[i:i + 4] = bytes(4)"
add no-descriptor-signature.zip "streamed, first data descriptor without signature"

$odd_zip grown.zip --deflate x.txt x y.txt "$(seq 1 200)"
add grown.zip "a member whose deflated data outgrew it (zipfile)" 2

# 60 members, 16 of them random bytes that zip keeps deflated although
# deflating made them a few bytes longer.
mkdir -p m60
for i in $(seq 1 44); do seq -f "line %g of member $i" 1 $((20 * i)) >"m60/text$i.txt"; done
for i in $(seq 1 16); do head -c $((40000 + 5000 * i + 758)) /dev/urandom >"m60/noise$i.bin"; done
(cd m60 && zip -q -X ../sixty.zip ./*)
add sixty.zip "sound archive of 60 members, 16 of them incompressible (deflated, grown)" 60

seq 1 20000 >no-header.zip
add no-header.zip "no local header at all" 0

intact() { # members that unzip -t finds OK
  [ -s "$1" ] || { echo 0; return; }
  unzip -t "$1" 2>/dev/null | grep -c '  OK$' || true
}

echo "| damaged archive | members | zip -FF | karvelo-zipfix |"
echo "|---|---|---|---|"
for f in sound.zip streamed.zip no-directory.zip truncated.zip truncated-half.zip zeroed.zip \
  bad-header.zip bad-name-length.zip sfx.exe prefixed.zip long-name.zip control.zip \
  no-descriptor-signature.zip grown.zip sixty.zip no-header.zip; do
  rm -f ff.zip kz.zip kz.txt
  yes y 2>/dev/null | timeout 60 zip -FF "$f" --out ff.zip >/dev/null 2>&1 || true
  "$zipfix" "$f" kz.zip >/dev/null 2>&1 || true
  echo "| ${what[$f]} | ${count[$f]} | $(intact ff.zip) | $(intact kz.zip) |"
done
