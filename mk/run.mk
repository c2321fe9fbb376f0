# make run: builds if needed, then runs the menu in this terminal on the sample printer
# directory of examples/, as the login LAB7 (another with make run USER=<login>), with the
# stand-ins for the network utilities first on PATH and their state under the build folder.
# make install: quilan3 and the stand-ins under PREFIX (make install PREFIX=$HOME/.local).
#
# USER is always set by the login, so only a USER given on make's command line counts.
RUN_USER := $(if $(filter command line,$(origin USER)),$(USER),LAB7)
PREFIX ?= /usr/local
RUN_BUILD = $(abspath $(BUILD))

.PHONY: run install

run: build
	@if cmake --build $(BUILD) --target help | grep -qw sample_directory; then \
	  cmake --build $(BUILD) --target sample_directory; fi
	cd examples && USER='$(RUN_USER)' PATH='$(RUN_BUILD)/netutils':"$$PATH" \
	  XDG_STATE_HOME='$(RUN_BUILD)/state' '$(RUN_BUILD)/quilan3'

install: build
	cmake --install $(BUILD) --prefix '$(PREFIX)'
