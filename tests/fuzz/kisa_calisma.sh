#!/usr/bin/env bash
# One short libFuzzer run of a harness: program, seed folder, folder for crashing inputs, and the
# seconds one input may take (1 when unset). It runs for VELMOR_FUZZ_SURE seconds (20 when unset).
# The seeds are only read; what the run finds joins a temporary corpus that is dropped afterwards.
# A crash, a leak, a time-out of one input or running out of memory fails the run, and the input
# that did it is left in the findings folder as "<harness>-crash-<sha1>" (or leak-, timeout-, oom-).
set -euo pipefail
program="$1" tohumlar="$2" bulgular="$3" girdi_suresi="${4:-1}" sure="${VELMOR_FUZZ_SURE:-20}"
ad="$(basename "$program")"
# Stack traces with function names: the sanitizers look for llvm-symbolizer only by that name.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
  ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)"
  export ASAN_SYMBOLIZER_PATH
fi
mkdir -p "$bulgular"
calisma="$(mktemp -d "${TMPDIR:-/tmp}/velmor-fuzz-derlem-XXXXXX")"
trap 'rm -rf "$calisma"' EXIT
# ASan keeps freed memory in quarantine (256 MiB by default) to catch late uses; a smaller one
# still catches them within one input, and keeps the process size close to what a gate holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
# -max_len: room for the larger seeds (pictures); -timeout: one input that takes longer than its
# limit is a finding (a gate that hangs or a pass that grows faster than its input); -rss_limit_mb:
# an input that makes the process hold more is a finding (a parse or inflate without a budget).
"$program" "$calisma" "$tohumlar" -max_total_time="$sure" -max_len=65536 -timeout="$girdi_suresi" \
  -rss_limit_mb=500 -print_final_stats=1 -artifact_prefix="$bulgular/$ad-"
