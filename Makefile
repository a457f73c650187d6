# Two commands for a new machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test soak-sanitized bench clean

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
	$(MAKE) soak-sanitized

# The streaming soak test once more, built alone with the sanitizers.
soak-sanitized:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DVESTRA_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)-sanitize --target audio_soak_tests -j $(JOBS)
	QT_QPA_PLATFORM=offscreen $(BUILD)-sanitize/audio_soak_tests

# Every benchmark, end-to-end runs of vestra-cli included, as one table.
bench: build
	bench/bench-table $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
