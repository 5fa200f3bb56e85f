# The two set-up commands of the README: `make run` and `make test`.
BUILD      ?= build
SAN_BUILD  ?= build-san
SAN_ALL_BUILD ?= build-san-all
CORE_BUILD ?= build-core
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: run test deps build ci-extra core-only sanitize sanitize-all fuzz bench clean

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

# The core-only build, the whole tree under the sanitizers and fuzzing of the core; CI runs
# them after `make test`. `make sanitize` is the core-only build under the sanitizers.
ci-extra: core-only sanitize-all fuzz

# The Qt-free core alone (rules files, runtime, byte and text code) and its tests, built with
# no Qt header on the include path: a Qt include in core code fails here. The whole-tree
# builds cannot show it, since Qt's headers are on their include paths.
core-only: deps
	cmake -S . -B $(CORE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT_CORE_ONLY=ON
	cmake --build $(CORE_BUILD) -j $(JOBS)
	cd $(CORE_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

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
	rm -rf $(BUILD) $(CORE_BUILD) $(SAN_BUILD) $(SAN_ALL_BUILD) $(FUZZ_BUILD)
