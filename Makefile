# make run      installs what is missing, builds, generates the data and starts the game
# make test     the same set-up, then every test (the display tests under Xvfb), for
#               tav and tav-static, and a fixed, seeded run of every fuzz target
# make static   builds tav-static, the same program linked fully static
# make install  installs tav, tav-static and their data under PREFIX (and DESTDIR)
# make fuzz     every fuzz target for FUZZ_SECONDS each (FUZZ_JOBS at once)
# make bench    every benchmark in one table, each figure beside its target
# make contact-sheet  every generated picture on one PNG
# make screens-sheet  the table at every window size in both games and every
#               dialog on one PNG (under Xvfb when there is no display)
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_CHECK_RUNS ?= 2000
PREFIX ?= /usr/local
DESTDIR ?=
# New build trees use Ninja, which starts each step sooner than make; a tree
# made before keeps the generator it was made with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: all setup build static run test install fuzz-build fuzz bench contact-sheet screens-sheet clean

all: build

setup:
	@tools/setup.sh

build: setup
	cmake $(call generator,$(BUILD)) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# The static libraries are built once into a cache outside the checkout
# (tools/static-prefix.sh); after that this costs a link.
static: setup
	prefix=$$(JOBS=$(JOBS) tools/static-prefix.sh) && \
	  cmake $(call generator,$(BUILD)) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=OFF -DTAV_STATIC_PREFIX="$$prefix"
	cmake --build $(BUILD) -j $(JOBS) --target tav-static

run: build
	$(BUILD)/bin/tav $(ARGS)

test: setup fuzz-build
	prefix=$$(JOBS=$(JOBS) tools/static-prefix.sh) && \
	  cmake $(call generator,$(TEST_BUILD)) -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON -DTAV_BENCH=OFF \
	    -DTAV_STATIC_PREFIX="$$prefix"
	cmake --build $(TEST_BUILD) -j $(JOBS)
	status=0; tools/run-tests.sh $(TEST_BUILD) || status=1; \
	FUZZ_JOBS=$(JOBS) FUZZ_RUNS=$(FUZZ_CHECK_RUNS) tools/fuzz.sh $(FUZZ_BUILD) || status=1; \
	exit $$status

# The headless suites once more, optimised and without sanitizers, so that no
# test holds only under the sanitizers' allocator. Only their test programs
# are built here, and without debug information, which took a quarter of
# their building: the sanitized build names the lines of a fault.
RELEASE_TEST_BUILD ?= build-release
HEADLESS_TESTS = test_runtime test_platform test_engine test_shell test_data test_tools
.PHONY: test-release
test: test-release
test-release: setup
	cmake $(call generator,$(RELEASE_TEST_BUILD)) -S . -B $(RELEASE_TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BENCH=OFF \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
	cmake --build $(RELEASE_TEST_BUILD) -j $(JOBS) --target $(HEADLESS_TESTS)
	cd $(RELEASE_TEST_BUILD) && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 \
	  ctest -L headless --output-on-failure -j $(JOBS)

# The fuzz targets need clang and an instrumented copy of every library: a
# tree of their own, optimised lightly and with line tables only, so that it
# builds quickly and still names the source lines of a fault.
fuzz-build: setup
	CC=clang CXX=clang++ cmake $(call generator,$(FUZZ_BUILD)) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Fuzz \
	  -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
	  -DTAV_FUZZ=ON -DTAV_TESTS=OFF -DTAV_BENCH=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: static
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

bench: build
	@tools/bench-table.sh $(BUILD)

contact-sheet: build
	cmake --build $(BUILD) --target contact-sheet

# The dialogs need an X server; without one a virtual screen of the largest
# size the program offers.
screens-sheet: build
	cmake --build $(BUILD) --target tavscreens
	$(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp") \
	  $(BUILD)/tools/screens/tavscreens $(BUILD)/bin $(BUILD)/screens-sheet.png
	@echo "Written: $(BUILD)/screens-sheet.png"

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
