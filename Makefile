# Two commands for a new machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build run test test-sanitized fuzz bench clean install package

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vestra

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitized

# Every test once more, built with the address and undefined-behaviour
# sanitizers. The leak checker ignores what the sound and desktop libraries
# keep until the process ends (tests/sanitizer/leaks.supp); faults inside
# other libraries' own code are listed in tests/sanitizer/asan.supp.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:suppressions=$(CURDIR)/tests/sanitizer/asan.supp \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/leaks.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-sanitized: deps
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTRA_SANITIZE=ON >/dev/null
	$(SANITIZER_ENV) cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, starting from its corpus in
# fuzz/corpus/. An input that fails is written to $(BUILD)-fuzz/failures/;
# copy it into fuzz/corpus/<target>/ so the normal tests keep it.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = settings filter_file palette callbook macros wav_decode
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTRA_FUZZ=ON >/dev/null
	cmake --build $(BUILD)-fuzz --target vestra_fuzz_targets -j $(JOBS)
	mkdir -p $(BUILD)-fuzz/failures
	for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(BUILD)-fuzz/corpus/$$t; \
	    QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) $(BUILD)-fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
	        -timeout=20 -rss_limit_mb=2048 -artifact_prefix=$(BUILD)-fuzz/failures/$$t- \
	        $(BUILD)-fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# Installs into PREFIX (DESTDIR=... stages it elsewhere).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target vestra vestra-cli
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the two programs and their data, in $(BUILD)/.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target vestra vestra-cli
	cd $(BUILD) && cpack -G DEB

# Every benchmark, end-to-end runs of vestra-cli included, as one table.
bench: build
	bench/bench-table $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz
