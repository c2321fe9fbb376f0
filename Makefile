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
# $(call configure,FOLDER,CMAKE OPTIONS): configures a build folder the first time only.
configure = test -f '$(1)/CMakeCache.txt' || cmake -S . -B '$(1)' $(2)

.PHONY: all build test run install uninstall deb bench fuzz format format-check clean

all: build

build:
	@$(PACKAGES) build
	@$(call configure,$(BUILD),-DQUILAN_SANITIZE=$(SANITIZE))
	cmake --build $(BUILD) -j $(JOBS)

# Developers' build: the tests, with warnings as errors.
test:
	@$(PACKAGES) build test
	cmake -S . -B $(BUILD) -DQUILAN_SANITIZE=$(SANITIZE) -DQUILAN_TESTS=ON -DQUILAN_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The menu in this terminal, in examples/ (its tables rebuilt when their CSV changed), as
# the login LAB7 unless make run USER=<login>, with the stand-ins for the network
# utilities first on PATH and their state under the build folder.
run:
	@$(PACKAGES) build
	@$(call configure,$(BUILD),-DQUILAN_SANITIZE=$(SANITIZE))
	cmake --build $(BUILD) -j $(JOBS) --target quilan3 capture capture_exe endcap pconsole \
	  sample_directory
	cd '$(RUN_BUILD)/examples' && USER='$(RUN_USER)' PATH='$(RUN_BUILD)/netutils':"$$PATH" \
	  XDG_STATE_HOME='$(RUN_BUILD)/state' '$(RUN_BUILD)/quilan3'

# A release build, stripped, under DESTDIR/PREFIX (make install PREFIX=$HOME/.local).
# It never installs packages: it only names those that building needs.
install:
	@$(PACKAGES) --check build
	@$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(RELEASE) -j $(JOBS)
	DESTDIR='$(DESTDIR)' cmake --install $(RELEASE) --prefix '$(PREFIX)' --strip

# Removes what the last make install put in place (give it the same DESTDIR).
uninstall:
	sh tools/uninstall.sh '$(RELEASE)/install_manifest.txt' '$(DESTDIR)'

# The Debian package, built from a copy of the sources in DEB_BUILD, then checked by lintian.
deb:
	@$(PACKAGES) build deb
	sh tools/build-deb.sh '$(DEB_BUILD)'

# The benchmarks, on a release build of their own.
bench:
	@$(PACKAGES) build bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUILAN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target terminal_bench
	$(BENCH_BUILD)/bench/terminal_bench

# A bounded run of the table and key fuzzers (FUZZ_SECONDS each, default 60).
fuzz:
	@$(PACKAGES) build fuzz
	sh tools/run-fuzzers.sh $(FUZZ_BUILD)

format:
	@$(PACKAGES) format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	@$(PACKAGES) format
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(RELEASE) $(BENCH_BUILD) $(DEB_BUILD) $(FUZZ_BUILD)
