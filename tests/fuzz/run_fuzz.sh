#!/usr/bin/env bash
# One bounded fuzz run: TARGET for SECONDS over CORPUS (made when missing,
# where new inputs go) and the seed folders that exist. A finding (a crash,
# a sanitizer report, a leak, a timeout) ends the run non-zero and leaves its
# input beside the corpus as crash-*, leak-* or timeout-*.
#
#   run_fuzz.sh TARGET SECONDS CORPUS [SEED_FOLDER...]
set -euo pipefail
target="$1" seconds="$2" corpus="$3"
shift 3
mkdir -p "$corpus"
seeds=()
for folder in "$@"; do
    [ -d "$folder" ] && seeds+=("$folder")
done
cd "$(dirname "$corpus")"
started=$SECONDS
status=0
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 -print_final_stats=1 \
    -artifact_prefix="$(basename "$corpus")-" "$corpus" "${seeds[@]}" 2>"$corpus.log" || status=$?
runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$corpus.log")"
echo "$(basename "$target"): ${runs:-?} runs in $((SECONDS - started)) s, exit $status" | tee "$corpus.summary"
[ "$status" -eq 0 ] || tail -40 "$corpus.log"
exit "$status"
