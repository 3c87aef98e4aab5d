#!/usr/bin/env bash
# A long fuzzing campaign outside CI: each named target (all by default) for SECONDS with a random
# seed, on JOBS processes (default 2), under ASan + UBSan, going on past findings. Inputs that add
# coverage are kept in build/fuzz/campaign/TARGET (copy the good ones into fuzz/corpus/TARGET);
# findings go to build/fuzz/findings/campaign-TARGET-*. Exit status 1 when anything was found.
#   fuzz/campaign.sh 3600 picture load_data
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/campaign.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(load_data native_load_data host_callbacks host_text_codec picture web_answers settings)
jobs=${JOBS:-2}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"
findings=build/fuzz/findings
mkdir -p "$findings"
found=0
for target in "${targets[@]}"; do
  kept="build/fuzz/campaign/$target"
  mkdir -p "$kept"
  dict=()
  [ "$target" = load_data ] && dict=(-dict=fuzz/save_file.dict)
  echo "campaign: fuzz_$target for $seconds s on $jobs processes"
  "build/fuzz/fuzz/fuzz_$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
    -artifact_prefix="$findings/campaign-$target-" "$kept" "fuzz/corpus/$target" || true
  if compgen -G "$findings/campaign-$target-*" >/dev/null; then
    found=1
    echo "campaign: fuzz_$target found faults:" >&2
    for input in "$findings/campaign-$target-"*; do echo "  build/fuzz/fuzz/fuzz_$target $input" >&2; done
  fi
done
exit $found
