# Two commands for a new machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build run test soak-sanitized bench clean install package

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

# Installs into PREFIX (DESTDIR=... stages it elsewhere).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target vestra vestra-cli
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the two programs and their data, in $(BUILD)/.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target vestra vestra-cli
	cd $(BUILD) && cpack -G DEB

bench: build
	for b in $(BUILD)/vestra-bench-*; do "$$b" || exit 1; done

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
