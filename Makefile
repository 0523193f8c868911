# The two commands a player or a developer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PREFIX ?= /usr/local

.PHONY: all build game run test bench balance deps install package clean web web-run

all: build

deps:
	@scripts/install-deps --if-missing

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# Everything: the game, its content, the tools, the tests and the benchmarks.
build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only the game and what it reads (content, icon): the first `make run` does not wait for the
# tests and benchmarks, which `make test` builds.
game: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target siegeworks icon changelog

run: deps game
	$(BUILD)/siegeworks $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The autoplay bot plays the shipped tables for BALANCE_SECONDS of game time in the real game:
# writes $(BUILD)/balance/<strategy>/balance.csv and balance.png for the cheapest and the value
# strategies, then prints the run against the climb's targets (content/Config/README.md).
BALANCE_SECONDS ?= 28800
balance: build
	$(BUILD)/tools/balance/siegeworks_balance --seconds $(BALANCE_SECONDS) --out $(BUILD)/balance
	@python3 tools/balance/targets.py $(BUILD)/balance || echo "balance: a target is missed (MISS above)"

# The game (stripped of its debugging symbols), its content, the desktop entry, the icon and the
# copyright and changelog under $(PREFIX) (sudo for a system prefix).
install: game
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package in $(BUILD)/, then its control fields and file list.
package: game
	cd $(BUILD) && cpack -G DEB
	@deb=$$(ls -t $(BUILD)/siegeworks_*.deb | head -1); echo "== $$deb"; dpkg-deb -I "$$deb"; dpkg-deb -c "$$deb" | grep -E 'bin/|\.desktop|icons/'

# The browser build: emscripten and its libraries (built once into $(WEB_BUILD)/deps), then the
# page in $(WEB_BUILD)/; `make web-run` serves it on 127.0.0.1 and prints the address.
WEB_BUILD ?= build-web
WEB_PORT ?= 8480
web:
	DESKTOP_BUILD=$(BUILD) JOBS=$(JOBS) scripts/web-build $(WEB_BUILD)

web-run:
	scripts/web-run $(WEB_BUILD) $(WEB_PORT)

clean:
	rm -rf $(BUILD)
