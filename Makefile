# The two set-up commands of the README: `make run` and `make test`.
BUILD      ?= build
SAN_BUILD  ?= build-san
SAN_ALL_BUILD ?= build-san-all
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: run test deps build ci-extra sanitize sanitize-all fuzz bench clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The whole tree under the sanitizers (it holds every test of the core-only run) and fuzzing
# of the core; CI runs them after `make test`. `make sanitize` is the quicker core-only run.
ci-extra: sanitize-all fuzz

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZT_CORE_ONLY=ON -DZT_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# The whole tree, windows included, under both sanitizers: every test but those that start the
# web engine. Leaks of the libraries below us are suppressed by library name (lsan.supp); the
# same settings serve the build, whose test discovery runs the test programs.
SAN_ALL_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0

sanitize-all: deps
	cmake -S . -B $(SAN_ALL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZT_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	$(SAN_ALL_ENV) cmake --build $(SAN_ALL_BUILD) -j $(JOBS)
	cd $(SAN_ALL_BUILD) && $(SAN_ALL_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 -LE webengine

# Each fuzz target runs FUZZ_SECONDS, JOBS of them side by side.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT_CORE_ONLY=ON -DZT_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zt_fuzzers
	bash tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

bench: build
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(SAN_ALL_BUILD) $(FUZZ_BUILD)
