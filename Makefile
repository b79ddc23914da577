# make run      installs what is missing, builds, generates the data and starts the game
# make test     the same set-up, then every test (the display tests under Xvfb), for
#               tav and tav-static
# make static   builds tav-static, the same program linked fully static
# make install  installs tav, tav-static and their data under PREFIX (and DESTDIR)
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all setup build static run test install bench contact-sheet clean

all: build

setup:
	@tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# The static libraries are built once into a cache outside the checkout
# (tools/static-prefix.sh); after that this costs a link.
static: setup
	prefix=$$(JOBS=$(JOBS) tools/static-prefix.sh) && \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=OFF -DTAV_STATIC_PREFIX="$$prefix"
	cmake --build $(BUILD) -j $(JOBS) --target tav-static

run: build
	$(BUILD)/bin/tav $(ARGS)

test: setup
	prefix=$$(JOBS=$(JOBS) tools/static-prefix.sh) && \
	  cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON -DTAV_BENCH=OFF \
	    -DTAV_STATIC_PREFIX="$$prefix"
	cmake --build $(TEST_BUILD) -j $(JOBS)
	tools/run-tests.sh $(TEST_BUILD)

install: static
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

contact-sheet: build
	cmake --build $(BUILD) --target contact-sheet

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
