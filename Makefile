# Two commands set up everything on a fresh Debian 12 machine (as root):
#   make run    install what is missing, build, lay out the working tree, start the program
#   make test   install what is missing, build, run every test
BUILD ?= build
PACKAGES := qt6-base-dev qt6-translations-l10n libjpeg62-turbo-dev fonts-liberation2 libgtest-dev \
            libbenchmark-dev ninja-build cmake g++ clang libclang-rt-14-dev make poppler-utils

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

# The program and its working tree only; `make test` builds the tests.
run: configure
	@cmake --build $(BUILD) --target talvo
	@$(BUILD)/bin/talvo

# The checks labelled libreoffice convert the sample report's RTF with LibreOffice: they run
# when it is installed and SKIP_LIBREOFFICE is not set. Those labelled dxfcheck open the
# exported DXF files with ezdxf and LibreCAD: they run when both are installed and SKIP_DXFCHECK
# is not set. CI runs both labels as steps of their own.
test: build
	@cd $(BUILD) && esclusi=""; \
	if [ -n "$(SKIP_LIBREOFFICE)" ] || ! command -v soffice >/dev/null; then \
	  echo "Controlli con LibreOffice saltati (ctest -L libreoffice)"; esclusi="libreoffice"; \
	fi; \
	if [ -n "$(SKIP_DXFCHECK)" ] || ! command -v librecad >/dev/null || \
	   ! /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then \
	  echo "Controlli con ezdxf e LibreCAD saltati (ctest -L dxfcheck)"; \
	  esclusi="$${esclusi:+$$esclusi|}dxfcheck"; \
	fi; \
	QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc) $${esclusi:+-LE "$$esclusi"}

# Builds the fuzz targets with clang and runs each for a minute on its seed corpus
# (fuzz/corpus/<target>/), copied so the seeds in the tree stay as they are.
FUZZ_SECONDS ?= 60
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTALVO_FUZZ=ON >/dev/null
	@cmake --build build-fuzz
	@for t in build-fuzz/fuzz/fuzz_*; do \
	  name=$$(basename $$t); mkdir -p build-fuzz/corpus/$$name; \
	  if [ -d fuzz/corpus/$$name ]; then cp fuzz/corpus/$$name/* build-fuzz/corpus/$$name/; fi; \
	  echo "== $$name"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) -max_len=8192 build-fuzz/corpus/$$name \
	    >build-fuzz/$$name.log 2>&1 || { tail -n 40 build-fuzz/$$name.log; exit 1; }; \
	  tail -n 1 build-fuzz/$$name.log; \
	done

clean:
	rm -rf $(BUILD) build-core build-asan build-fuzz
