# Two commands set up everything on a fresh Debian 12 machine (as root):
#   make run    install what is missing, build, lay out the working tree, start the program
#   make test   install what is missing, build, run every test
BUILD ?= build
PACKAGES := qt6-base-dev libjpeg62-turbo-dev fonts-liberation2 libgtest-dev libbenchmark-dev \
            ninja-build cmake g++ clang libclang-rt-14-dev make

.PHONY: run test deps configure build fuzz clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installo:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	@$(BUILD)/bin/talvo

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)

# Builds the fuzz targets with clang and runs the INI reader for a minute.
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTALVO_FUZZ=ON >/dev/null
	@cmake --build build-fuzz
	@mkdir -p build-fuzz/corpus-ini && cp fuzz/corpus/ini/* build-fuzz/corpus-ini/
	@build-fuzz/fuzz/fuzz_ini -max_total_time=60 build-fuzz/corpus-ini

clean:
	rm -rf $(BUILD) build-core build-asan build-fuzz
