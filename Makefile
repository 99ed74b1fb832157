# The two commands of the README, and a few more for developers.
#   make run    install what is missing, build vgapoly (Release) and start it
#   make test   install what is missing, build, and run every test (Release, then the sanitizer build)
#   make toolkit  the same for vgapoly-toolkit, the screen and palette routines at work
#   make bench  build and run the benchmarks: the fill routines, and the window's cost to a pass

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run toolkit test bench build deps test-deps clean

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh build test

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target vgapoly

run: build
	@./build/release/app/vgapoly $(ARGS)

toolkit: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target vgapoly-toolkit
	@./build/release/app/vgapoly-toolkit $(ARGS)

test: test-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench: test-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target vgapoly vgapoly_bench
	./build/release/bench/vgapoly_bench
	bench/window_vs_none.sh build/release/app/vgapoly

clean:
	rm -rf build
