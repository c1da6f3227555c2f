# Set-up and build entry points. `make test` installs what the build and the
# tests need on a fresh Debian machine (Debian's packages and the browser
# tests' npm packages), builds and runs the whole suite; `make check` runs it
# as CI does, in the ci, sanitize and clang configurations; `make` builds;
# `make play` installs only what building and playing need.
# Building and playing: the compiler, lld (which lays out yarnspin's code) and
# the libraries the program links.
PLAY_PACKAGES := cmake ninja-build g++ lld pkg-config libpng-dev libcli11-dev console-setup-linux \
                 libncurses-dev libchafa-dev libsdl2-dev libbrotli-dev
# The manual pages and the Debian package (make package).
PACKAGE_PACKAGES := help2man dpkg-dev file
# The tests: GoogleTest, the second compiler and its sanitizer runtime, the
# formatter of the format check, a terminal multiplexer and a virtual X server
# for the front-ends' tests, the desktop entry's checker; valgrind and time for
# the benchmark (make bench); emscripten, chromium and node for the web
# front-end's browser tests (npm, for their npm packages, comes with some
# builds of nodejs and is installed by web-deps when it does not); neovim and
# vim for the editor tests (the language server with a real client, the
# syntax file); graphviz for the pictures of yarnkit map.
TEST_PACKAGES := clang clang-format libclang-rt-14-dev libgtest-dev tmux xvfb xauth desktop-file-utils \
                 valgrind time emscripten chromium nodejs neovim vim graphviz
PACKAGES := $(PLAY_PACKAGES) $(PACKAGE_PACKAGES) $(TEST_PACKAGES)
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all build deps deps-play deps-package test check sanitize clang play package package-check install bench web-deps web clean

all: build

# Installs whichever of the Debian packages $(1) are missing.
define install_packages
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
endef

deps:
	$(call install_packages,$(PACKAGES))

deps-play:
	$(call install_packages,$(PLAY_PACKAGES))

deps-package:
	$(call install_packages,$(PLAY_PACKAGES) $(PACKAGE_PACKAGES))

# The browser tests' npm packages (puppeteer-core, which drives the system's
# chromium) into tests/web/node_modules, as package-lock.json pins them;
# again only when the lock file changes.
WEB_MODULES := tests/web/node_modules/.package-lock.json
web-deps: deps $(WEB_MODULES)

$(WEB_MODULES): tests/web/package-lock.json tests/web/package.json
	@command -v npm >/dev/null || { \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q npm; }
	cd tests/web && npm ci --no-audit --no-fund
	touch $@

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

test: deps web-deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)
	ctest --preset $(PRESET) -j $(JOBS)

# Sets up what is missing, builds the player and the demo adventure (no
# tests), and plays it (in the terminal front-end when this is a terminal).
# Its saved games are kept in the user's data directory, so that `make clean`
# leaves them.
DEMO_SAVES ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/yarnspin/saves/demo
play: deps-play
	cmake --preset play >/dev/null
	cmake --build --preset play -j $(JOBS)
	./build/yarnspin --demo --save-dir="$(DEMO_SAVES)"

# The Debian package, in build-package/ (yarnspin_VERSION_ARCH.deb).
package: deps-package
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	cd build-package && cpack -G DEB

# Builds the package, unpacks it into an empty root, checks its dependencies
# and plays the demo's walkthrough with the unpacked program.
package-check: package
	bash tests/install/package_test.sh build-package

# Sets up what is missing, builds and installs under PREFIX (/usr/local
# unless given; DESTDIR honoured), with nothing of the tests, in the play
# configuration. The prefix is configured too, since the manual pages and the
# desktop entry name the installed paths.
PREFIX ?= /usr/local
install: deps-package
	cmake --preset play -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build build -j $(JOBS)
	cmake --install build

# The benchmark set (docs/performance.md): instructions (with valgrind),
# microseconds and peak memory per case, as a table.
bench:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target bench_set
	tools/bench/bench.sh build $(if $(COMMANDS),--commands $(COMMANDS))

# The web front-end (emscripten) and the demo's site in build-web/site, from
# the default build's yarnkit and demo. Serve build-web/site with any web
# server to play.
web: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target yarnkit demo
	JOBS=$(JOBS) bash src/frontends/web/build.sh build build-web

# What CI runs before the package (.ci/run): the suite with warnings as
# errors, under the address and undefined-behaviour sanitizers, and built with
# clang.
check: deps web-deps
	$(MAKE) test PRESET=ci
	$(MAKE) test PRESET=sanitize
	$(MAKE) test PRESET=clang

sanitize: deps
	$(MAKE) test PRESET=sanitize

clang: deps
	$(MAKE) test PRESET=clang

clean:
	rm -rf build build-ci build-sanitize build-clang build-fuzz build-package build-web
