# Entry points for a fresh Debian 12 machine; see README.md.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(abspath ..)
export CCACHE_NOHASHDIR := 1
export QT_QPA_PLATFORM ?= offscreen

CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: deps build build-asan test test-normal test-asan test-fuzz fuzz-long run format clean

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DWEXO_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

test-normal: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# A short run of every fuzz target over its seed corpus (clang, ASan + UBSan).
test-fuzz: deps
	FUZZ_SEED=1 ./scripts/fuzz 15

# The long fuzz run: ten minutes per target.
fuzz-long: deps
	./scripts/fuzz 600

# Every test: the normal and the sanitizer builds, then a short run of every fuzz target.
test: test-normal test-asan test-fuzz

run: build
	./scripts/run-demo build

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
