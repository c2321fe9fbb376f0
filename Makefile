# make run: the menu on the sample printer directory.  make test: build and run every test.
BUILD ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
RUN_BUILD = $(abspath $(BUILD))
# The login always sets USER, so only a USER given on make's command line counts.
RUN_USER := $(if $(filter command line,$(origin USER)),$(USER),LAB7)

.PHONY: all deps build test run install fuzz bench format format-check clean

all: build

deps:
	@sh tools/ensure-packages.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DQUILAN_SANITIZE=$(SANITIZE)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The menu in this terminal, in examples/ (its tables rebuilt when their CSV changed), as
# the login LAB7 unless make run USER=<login>, with the stand-ins for the network
# utilities first on PATH and their state under the build folder.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target quilan3 capture capture_exe endcap pconsole \
	  sample_directory
	cd examples && USER='$(RUN_USER)' PATH='$(RUN_BUILD)/netutils':"$$PATH" \
	  XDG_STATE_HOME='$(RUN_BUILD)/state' '$(RUN_BUILD)/quilan3'

# quilan3, quilan3-dir and the stand-ins under PREFIX (make install PREFIX=$HOME/.local).
install: build
	cmake --install $(BUILD) --prefix '$(PREFIX)'

# A bounded run of the table and key fuzzers (FUZZ_SECONDS each, default 60).
fuzz: deps
	sh tools/run-fuzzers.sh build-fuzz

# The figures of the speed, bytes and memory budgets, QUILAN3 beside dialog and whiptail,
# from a release build of its own (bench/RESULTS.md says what they mean).
BENCH_BUILD ?= build-bench
bench:
	@sh tools/ensure-packages.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE='-O2 -DNDEBUG'
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target quilan3 quilan3-dir exec_stamp screen_cells \
	  lookup_cost estimated_rows
	/usr/bin/python3 bench/run_bench.py $(BENCH_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
