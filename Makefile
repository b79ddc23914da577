# make run   installs what is missing, builds, generates the data and starts the game
# make test  the same set-up, then every test (the display tests under Xvfb)
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test

.PHONY: all setup build run test bench contact-sheet clean

all: build

setup:
	@tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/tav $(ARGS)

test: setup
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON -DTAV_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)
	tools/run-tests.sh $(TEST_BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

contact-sheet: build
	cmake --build $(BUILD) --target contact-sheet

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
