# make play: install what is missing, build a release and start the game.
# make test: install what is missing, build and run every test headless.
# make install [PREFIX=/usr/local] [DESTDIR=]: the game, the server and their files.
# make package: Debian packages of the game and of the server in $(BUILD)/packages.
# make sanitize: every test under AddressSanitizer + UndefinedBehaviorSanitizer,
# the tests that run threads under ThreadSanitizer; fails on any report.
BUILD ?= build
JOBS ?= $(shell nproc)
# The scene `make play` opens: the start-up splash, which goes on to the main menu.
PLAY_SCENE ?= splash
PREFIX ?= /usr/local

.PHONY: play test build deps configure clean sanitize sanitize-asan sanitize-tsan install package

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/emberfrost --scene $(PLAY_SCENE)

test: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 600

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack --config CPackConfig.cmake

# Both runs happen even when the first fails, so one CI run shows every report.
sanitize: deps
	@status=0; \
	$(MAKE) --no-print-directory sanitize-asan || status=1; \
	$(MAKE) --no-print-directory sanitize-tsan || status=1; \
	exit $$status

# The fuzz smoke tests build their own fuzzing programs and are run by `make test`.
sanitize-asan sanitize-tsan: sanitize-%:
	cmake -S . -B build-$* -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DEF_SANITIZE=$(if $(filter asan,$*),address,thread)
	cmake --build build-$* -j $(JOBS) --target test_programs
	cd build-$* && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) --timeout 600 -E _fuzz_smoke$$

clean:
	rm -rf $(BUILD) build-asan build-tsan
