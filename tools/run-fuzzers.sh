#!/bin/sh
# Builds the fuzzers with clang and runs each for a bounded time (FUZZ_SECONDS, default
# 60), the table fuzzer seeded with the sample directory.
set -eu
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
CXX=clang++ cmake -S . -B "$build" -DQUILAN_FUZZ=ON -DQUILAN_WERROR=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target table_fuzz key_decoder_fuzz

corpus="$build/corpus"
mkdir -p "$corpus/tables" "$corpus/keys"
# A table input: the login's initial, the length of printer.dbf (two bytes, low first),
# printer.dbf, queues.dbf.
/usr/bin/python3 - "$corpus/tables/sample" <<'PY'
import sys
printer = open("examples/printer.dbf", "rb").read()
queues = open("examples/queues.dbf", "rb").read()
n = len(printer)
open(sys.argv[1], "wb").write(b"L" + bytes([n & 0xFF, n >> 8 & 0xFF]) + printer + queues)
PY
"$build/tests/fuzz/table_fuzz" -max_total_time="$seconds" -max_len=16384 "$corpus/tables"
"$build/tests/fuzz/key_decoder_fuzz" -max_total_time="$seconds" "$corpus/keys"
