# SPDX-License-Identifier: GPL-3.0-or-later
# make run | make test | make asan-test | make release-test | make bench | make fuzz | make package
# make check | make format
# The build settings live in CMakePresets.json; these targets only call the presets.
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test asan-test release-test bench fuzz package check format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset dev $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build --preset dev -j $(JOBS)

# Only what the window needs: the two programs and the staged data.
run: configure
	@cmake --build --preset dev -j $(JOBS) --target quorvane quorvane-cli stage_data
	build/bin/quorvane

test: build
	ctest --preset dev -j $(JOBS)

# The whole suite again under the address and undefined-behaviour sanitizers; any report fails.
asan-test: deps
	@cmake --preset asan $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

release-test: deps
	@cmake --preset release $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

bench: build
	bench/ratios.sh build
	bench/cold-start.sh build

fuzz: deps
	@scripts/run-fuzz $(FUZZ_SECONDS)

# The Debian package in build-deb/ (dpkg-buildpackage, a release build without tests), checked
# by lintian and by scripts/check-package.
package: deps
	scripts/build-package $(JOBS)

# Includes run along the layers (cmake/Layers.cmake) and the sources follow .clang-format.
check: deps
	@cmake -P cmake/CheckLayers.cmake
	@scripts/format --check

format: deps
	@scripts/format

clean:
	rm -rf build build-asan build-release build-fuzz build-deb
