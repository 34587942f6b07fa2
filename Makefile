# make play: install what is missing, build a release and start the game.
# make test: install what is missing, build and run every test headless.
BUILD ?= build
JOBS ?= $(shell nproc)
# The scene `make play` opens: the start-up splash, which goes on to the main menu.
PLAY_SCENE ?= splash

.PHONY: play test build deps configure clean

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

clean:
	rm -rf $(BUILD)
