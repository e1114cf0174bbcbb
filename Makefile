# SPDX-License-Identifier: GPL-3.0-or-later
# make run | make test | make asan-test | make bench | make fuzz | make package
BUILD       ?= build
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test asan-test bench fuzz package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/quorvane

test: build
	ctest --test-dir $(BUILD) --no-tests=error --output-on-failure -j $(JOBS)

# The whole suite again under the address and undefined-behaviour sanitizers; any report fails.
# The tests carry these options themselves (tests/CMakeLists.txt); they are repeated here for
# anything ctest starts outside them.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

asan-test: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BENCH=OFF -DQUORVANE_FUZZ=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir build-asan --no-tests=error --output-on-failure -j $(JOBS)

bench: build
	bench/ratios.sh $(BUILD)

fuzz: deps
	@scripts/run-fuzz $(FUZZ_SECONDS)

# A .deb of the system layout in $(BUILD)/, then a check that it holds what an install needs.
package: build
	cd $(BUILD) && cpack -G DEB
	scripts/check-package $(BUILD)/quorvane_*.deb

clean:
	rm -rf $(BUILD) build-asan build-fuzz
