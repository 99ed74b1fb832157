# The two commands of the README, and a few more for developers.
#   make run    install what is missing, build vgapoly (Release) and start it
#   make test   install what is missing, build, and run every test (Release, and beside them the asan build,
#               which repeats the scripts where the sanitizers can find more, and adds the fuzz
#               targets, 30 seconds each, and the soak run); both builds' tests run either way
#   make fuzz   the fuzz targets in the asan build for FUZZ_SECONDS each (600), side by side
#   make toolkit  the same for vgapoly-toolkit, the screen and palette routines at work
#   make steps  the same for vgapoly-steps, the fill shown one edge and one row at a time
#   make bench  install what is missing, build the bench build (Release) and run the benchmarks: the
#               fills against their peers and the store bounds, the toolkit, and what the window and
#               the terminal cost a pass
#   make install    build and install the three commands, their manual pages and the README under PREFIX
#                   (/usr/local), staged under DESTDIR when it is given
#   make uninstall  remove what the last make install installed (build/install_manifest.txt)
#   make package    build the Debian package, build/release/package/vgapoly_VERSION_ARCH.deb
#   make web    install Emscripten if missing and build the browser's site into build/web
#   make web-serve  the same, then serve it on http://127.0.0.1:8000/ (WEB_PORT)
#   make web-bench  pass 2 in headless Chromium against the native binary's, side by side, and
#               against the page's own run with nothing drawn (WEB_BENCH_ROUNDS rounds, 5)

# Make's words on the directories it enters, from every make below this one
# (CMake's build runs make again, three levels down), would be most of what
# make test says.
MAKEFLAGS += --no-print-directory

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

PREFIX ?= /usr/local
DESTDIR ?=
export JOBS

.PHONY: run toolkit steps test fuzz bench build deps test-deps install uninstall package clean web web-serve web-bench

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh build test web web-test

# The build says one line while it builds and nothing when all is up to date;
# its whole log only when it fails.
build: deps
	@scripts/build-quietly.sh vgapoly vgapoly

# A break or a signal that ends the program is no failure of make's
# (scripts/run-program.sh); a build that fails still is.
run: build
	@scripts/run-program.sh ./build/release/app/vgapoly $(ARGS)

toolkit: deps
	@scripts/build-quietly.sh vgapoly-toolkit vgapoly-toolkit
	@scripts/run-program.sh ./build/release/app/vgapoly-toolkit $(ARGS)

steps: deps
	@scripts/build-quietly.sh vgapoly-steps vgapoly-steps
	@scripts/run-program.sh ./build/release/app/vgapoly-steps $(ARGS)

# The manifest keeps every path as written, DESTDIR included, so that
# uninstall removes exactly what install put in place.
install: deps
	@scripts/build-quietly.sh vgapoly vgapoly vgapoly-toolkit vgapoly-steps vgapoly_docs
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"
	@sed 's|^|$(DESTDIR)|' build/release/install_manifest.txt >build/install_manifest.txt

uninstall:
	@cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake

package: deps
	@scripts/install-deps.sh package
	@scripts/build-quietly.sh vgapoly vgapoly vgapoly-toolkit vgapoly-steps vgapoly_docs
	@echo "packaging (its log in build/package.log) ..."
	@bash -o pipefail -c "cpack --config build/release/CPackConfig.cmake 2>&1 | tee build/package.log | sed -un \
	  -e 's/^CPack: Install projects$$/  staging the installed files .../p' \
	  -e 's/^CPackDeb: - Generating dependency list$$/  finding the packages the libraries come from .../p' \
	  -e 's/^CPack: Create package$$/  making the .deb .../p'" || { cat build/package.log; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/package: \1/p' build/package.log

# Each build's tests run TEST_JOBS side by side: most of an end-to-end
# script's time is the program's two timed passes, which take ten seconds
# however busy the cores are, so twice as many as there are cores (4 at least,
# 16 at most) finish sooner without making any of them wait longer. The
# Release build's tests run while the asan build compiles, for the same reason
# (scripts/test-both.sh). Both builds' tests run, whatever the other's say,
# and the result is theirs together.
TEST_JOBS ?= $(shell j=$$(( $(JOBS) * 2 )); [ $$j -lt 4 ] && j=4; [ $$j -gt 16 ] && j=16; echo $$j)
export TEST_JOBS

test: test-deps web
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@scripts/test-both.sh

# Each target goes on from the corpus its last run left in build/asan/tests/fuzz/NAME/corpus;
# a finding is left beside it, with the fuzzer's log.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = key_decoder_fuzz fill_fuzz drawing_fuzz palette_fuzz

fuzz: test-deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target $(FUZZ_TARGETS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset asan -L fuzz -j $(JOBS) --timeout $$(($(FUZZ_SECONDS) + 300)); \
	status=$$?; cat build/asan/tests/fuzz/*/summary; exit $$status

# The fill benchmark runs pinned to one core (BENCH_CPU, by default the last) where taskset is
# there. BENCH_ARGS (or ARGS) go to it: make bench BENCH_ARGS=--benchmark_format=json > bench.json
# leaves only the JSON on standard output; the summary and the display runs go to standard error.
# The window and terminal runs go side by side, each against a --display=none run of its own,
# BENCH_ROUNDS times: each figure's median and range are reported, none judged. It fails only
# when a fill draws wrong pixels (vgapoly_bench) or a display run cannot be made at all.
BENCH_ARGS ?= $(ARGS)
BENCH_ROUNDS ?= 5
BENCH_CPU ?= $(shell echo $$(( $$(nproc 2>/dev/null || echo 1) - 1 )))
BENCH_PIN = $(if $(shell command -v taskset),taskset -c $(BENCH_CPU))
BENCH_TEXT = $(if $(findstring --benchmark_format=,$(BENCH_ARGS)),$(if $(findstring --benchmark_format=console,$(BENCH_ARGS)),,>&2))

bench:
	@scripts/install-deps.sh build test bench >&2
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVGAPOLY_WERROR=ON >&2
	@cmake --build build/bench -j $(JOBS) --target vgapoly vgapoly_bench >&2
	@$(BENCH_PIN) ./build/bench/bench/vgapoly_bench $(BENCH_ARGS)
	@window=build/bench/window_vs_none.log; terminal=build/bench/terminal_vs_none.log; \
	ROUNDS=$(BENCH_ROUNDS) bench/window_vs_none.sh build/bench/app/vgapoly >$$window 2>&1 & window_pid=$$!; \
	ROUNDS=$(BENCH_ROUNDS) bench/terminal_vs_none.sh build/bench/app/vgapoly >$$terminal 2>&1; terminal_status=$$?; \
	wait $$window_pid; window_status=$$?; \
	{ printf '\nThe window (under Xvfb) against --display=none, side by side, and what serving it cost:\n'; cat $$window; \
	  printf '\nThe terminal (under tmux) against --display=none, side by side, and what serving it cost:\n'; cat $$terminal; \
	} $(BENCH_TEXT); \
	[ $$window_status -eq 0 ] && [ $$terminal_status -eq 0 ]

# The browser's build: the same CMake files, configured with Emscripten's
# toolchain, into build/web-build, and the site into build/web; quiet but
# for one line, its log in build/web.log, shown when it fails. Debian's
# Emscripten runs its JavaScript tools with the node on the PATH and needs
# Debian's module folder for them (acorn), also when that node is not
# Debian's own.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
WEB_PORT ?= 8000

web:
	@scripts/install-deps.sh web
	@mkdir -p build
	@{ [ -f build/web-build/CMakeCache.txt ] || $(WEB_ENV) emcmake cmake -S . -B build/web-build \
	     -DCMAKE_BUILD_TYPE=Release -DVGAPOLY_WERROR=ON -DVGAPOLY_SITE_DIR=$(CURDIR)/build/web; } >build/web.log 2>&1 && \
	  $(WEB_ENV) cmake --build build/web-build -j $(JOBS) >>build/web.log 2>&1 || \
	  { echo "make web: the build failed; its log (build/web.log):" >&2; cat build/web.log >&2; exit 1; }
	@echo "web: the site is in build/web (make web-serve serves it)"

web-serve: web
	@node web/serve.mjs build/web $(WEB_PORT)

WEB_BENCH_ROUNDS ?= 5

web-bench: build web
	@scripts/install-deps.sh web-test
	@ROUNDS=$(WEB_BENCH_ROUNDS) node bench/web_vs_native.mjs build/release/app/vgapoly build/web

clean:
	rm -rf build
