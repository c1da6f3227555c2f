# Set-up and build entry points. `make test` installs what the build needs on a
# fresh Debian machine, builds and runs the whole suite; `make` builds.
PACKAGES := cmake ninja-build g++ clang clang-format libgtest-dev libpng-dev libcli11-dev console-setup-linux \
            libncurses-dev libchafa-dev libsdl2-dev pkg-config tmux xvfb xauth libclang-rt-14-dev \
            valgrind time
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all build deps test sanitize clang play bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

test: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)
	ctest --preset $(PRESET) -j $(JOBS)

# Sets up what is missing, builds the player and the demo adventure, and plays
# it (in the terminal front-end when this is a terminal).
play: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target yarnspin demo
	./build/yarnspin build/games/demo

# The benchmark set (docs/performance.md): instructions (with valgrind),
# microseconds and peak memory per case, as a table.
bench:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target bench_set
	tools/bench/bench.sh build $(if $(COMMANDS),--commands $(COMMANDS))

sanitize: deps
	$(MAKE) test PRESET=sanitize

clang: deps
	$(MAKE) test PRESET=clang

clean:
	rm -rf build build-ci build-sanitize build-clang build-fuzz
