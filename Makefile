# make run: the menu on the sample printer directory.  make test: build and run every test.
# Each target first makes sure of the Debian packages it needs (tools/ensure-packages.sh).
BUILD ?= build
RELEASE ?= build-release
BENCH_BUILD ?= build-bench
DEB_BUILD ?= build-deb
FUZZ_BUILD ?= build-fuzz
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
RUN_BUILD = $(abspath $(BUILD))
# The login always sets USER, so only a USER given on make's command line counts.
RUN_USER := $(if $(filter command line,$(origin USER)),$(USER),LAB7)
PACKAGES = sh tools/ensure-packages.sh
# $(call configure,FOLDER,CMAKE OPTIONS): configures a build folder with these options every
# time, so that an option changed since the last run (SANITIZE=ON) takes effect; on an
# unchanged folder cmake takes about 0.2 s and the build that follows recompiles nothing.
configure = cmake -S . -B '$(1)' $(2)

.PHONY: all build test stress run-ready run shell install uninstall deb bench fuzz format format-check clean

all: build

build:
	@$(PACKAGES) build
	@$(call configure,$(BUILD),-DQUILAN_SANITIZE=$(SANITIZE))
	cmake --build $(BUILD) -j $(JOBS)

# Developers' build: the tests, with warnings as errors.
test:
	@$(PACKAGES) build print test
	cmake -S . -B $(BUILD) -DQUILAN_SANITIZE=$(SANITIZE) -DQUILAN_TESTS=ON -DQUILAN_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The tests that touch time, signals, processes or pipes (ctest label stress), each run
# until it fails or STRESS_REPEAT times (default 30), on cores STRESS_CORES (default 0,1)
# kept busy by STRESS_LOOPS busy loops (default 2) besides. Not part of .ci/run: at 30
# repeats it takes far longer than a CI run.
STRESS_REPEAT ?= 30
STRESS_CORES ?= 0,1
STRESS_LOOPS ?= 2
stress:
	@$(PACKAGES) build print test
	cmake -S . -B $(BUILD) -DQUILAN_SANITIZE=$(SANITIZE) -DQUILAN_TESTS=ON -DQUILAN_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	sh tools/run-stress.sh $(BUILD) $(STRESS_REPEAT) $(STRESS_CORES) $(STRESS_LOOPS)

# The menu in this terminal, in the sample directory (built from examples/), as
# the login LAB7 unless make run USER=<login>, with this build's print utilities first on
# PATH, talking to a private print server for the sample site in the build folder, which
# knows the login as the one running make; their state, and the print settings they
# write, stay under the build folder's home too.
PRINT_SERVER = $(RUN_BUILD)/print-server
RUN_ENV = USER='$(RUN_USER)' CUPS_USER='$(RUN_USER)' PATH='$(RUN_BUILD)/netutils':"$$PATH" \
  HOME='$(RUN_BUILD)/home' XDG_STATE_HOME='$(RUN_BUILD)/home/.local/state'
WITH_PRINT_SERVER = /usr/bin/python3 '$(CURDIR)/tools/print-server/print_server.py' run \
  --site '$(CURDIR)/examples' --login '$(RUN_USER)' \
  --backend '$(RUN_BUILD)/tools/file_backend/quilan3-file' '$(PRINT_SERVER)' --
RUN_TARGETS = quilan3 capture capture_exe endcap pconsole sample_directory quilan3-file

# What make run and make shell both stand on: the programs and the sample directory.
run-ready:
	@$(PACKAGES) build print
	@$(call configure,$(BUILD),-DQUILAN_SANITIZE=$(SANITIZE))
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	mkdir -p '$(RUN_BUILD)/home'

run: run-ready
	cd '$(RUN_BUILD)/examples' && $(RUN_ENV) $(WITH_PRINT_SERVER) '$(RUN_BUILD)/quilan3'

# A shell in the sample directory as make run sets it up, CUPS_SERVER naming the server:
# run quilan3, lp a file, and see it arrive in the sink. The server stops when it ends.
shell: run-ready
	@echo "CUPS_SERVER=$(PRINT_SERVER)/cups.sock, HOME=$(RUN_BUILD)/home; exit ends the server."
	cd '$(RUN_BUILD)/examples' && $(RUN_ENV) PATH='$(RUN_BUILD)':"$$PATH" \
	  $(WITH_PRINT_SERVER) "$${SHELL:-/bin/sh}"

# A release build, stripped, under DESTDIR/PREFIX (make install PREFIX=$HOME/.local).
# It never installs packages: it only names those that building needs.
install:
	@$(PACKAGES) --check build
	@$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(RELEASE) -j $(JOBS)
	sh tools/install.sh '$(RELEASE)' '$(PREFIX)' '$(DESTDIR)'

# Removes what the last make install put in place (give it the same DESTDIR), and the
# folders that make install created, where they are left empty.
uninstall:
	sh tools/uninstall.sh '$(RELEASE)' '$(DESTDIR)'

# The Debian package, built from a copy of the sources in DEB_BUILD, then checked by lintian.
deb:
	@$(PACKAGES) build deb
	sh tools/build-deb.sh '$(DEB_BUILD)'

# A bounded run of the table and key fuzzers (FUZZ_SECONDS each, default 60).
fuzz:
	@$(PACKAGES) build fuzz
	sh tools/run-fuzzers.sh $(FUZZ_BUILD)

# The figures of the speed, bytes and memory budgets, QUILAN3 beside dialog and whiptail,
# from a release build of its own (bench/RESULTS.md says what they mean). BENCH_ARGS
# passes options to the harness, e.g. BENCH_ARGS='--only keys --repeats 30'. The harness
# reads the screens back with the tests' terminal emulator.
BENCH_ARGS ?=
bench:
	@$(PACKAGES) build print test bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUILAN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target quilan3 quilan3-dir capture capture_exe \
	  endcap pconsole quilan3-file exec_stamp screen_cells lookup_cost estimated_rows frame_bytes floor
	/usr/bin/python3 bench/run_bench.py $(BENCH_BUILD) $(BENCH_ARGS)

format:
	@$(PACKAGES) format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	@$(PACKAGES) format
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(RELEASE) $(BENCH_BUILD) $(DEB_BUILD) $(FUZZ_BUILD)
