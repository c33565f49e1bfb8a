#!/bin/sh
# Records aspell's answers to the sessions (NAME.in -> NAME.aspell) and the words aspell
# accepts in them (NAME.words, the word list of the dictionary the tests compile), so
# that lxspell's answers can be compared word for word and offset for offset. Needs the
# Debian packages aspell and aspell-en; the tests read only the recorded files.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for in in *.in; do
  name=${in%.in}
  aspell -a -m --encoding=utf-8 --lang=en_US --home-dir="$tmp" --personal="$tmp/$name.pws" < "$in" > "$name.aspell"
  # The text lines without their "^"; words of letters and inner apostrophes.
  sed -n 's/^\^//p' "$in" > "$tmp/text"
  aspell list --encoding=utf-8 --lang=en_US --home-dir="$tmp" < "$tmp/text" | sort -u > "$tmp/wrong"
  grep -oP "[\\p{L}]+(?:'[\\p{L}]+)*" "$tmp/text" | sort -u | comm -23 - "$tmp/wrong" > "$name.words"
done
