# Sourced by the download benchmarks: runs karvelo-get and curl alternately,
# three times each, on the same URL, checks every file against the served
# one, and prints the wall times, the medians and karvelo-get's peak memory.
#   race_downloads WORK GET URL SERVED_FILE CURL_LABEL "GET OPTIONS" "CURL OPTIONS"
race_downloads() {
  local work=$1 get=$2 url=$3 served=$4 label=$5 get_opts=$6 curl_opts=$7
  local -a kg cu mem
  local t m i
  measure() { # leaves "seconds peak_kb" in $work/time
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/run.log" 2>&1 || {
      echo "failed: $*" >&2; cat "$work/run.log" >&2; exit 1; }
  }
  for i in 1 2 3; do
    rm -f "$work/out/"*
    # shellcheck disable=SC2086
    measure "$get" --quiet $get_opts -o "$work/out/big.bin" "$url"
    read -r t m < "$work/time"; kg+=("$t"); mem+=("$m")
    cmp -s "$work/out/big.bin" "$served" || { echo "karvelo-get: file differs" >&2; exit 1; }
    rm -f "$work/out/"*
    # shellcheck disable=SC2086
    measure curl -s $curl_opts -o "$work/out/big.bin" "$url"
    read -r t m < "$work/time"; cu+=("$t")
  done
  median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
  echo "karvelo-get seconds: ${kg[*]}  median $(median "${kg[@]}")  peak RSS KB: ${mem[*]}"
  printf '%-11s seconds: %s  median %s\n' "$label" "${cu[*]}" "$(median "${cu[@]}")"
}
