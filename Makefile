# The two set-up commands of the README: `make run` starts the editor, `make test` runs every test.
JOBS    ?= $(shell nproc)
BUILD   ?= build
ASAN    ?= build-asan
FUZZ    ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_GEN := -G Ninja

.PHONY: all deps build build-asan test test-normal test-asan run bench fuzz fuzz-build clean screenshots

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

test-normal: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Leaks and undefined behaviour fail the run.
test-asan: build-asan
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	  ctest --output-on-failure -j $(JOBS)

test: test-normal test-asan
	@if [ -f fuzz/CMakeLists.txt ]; then $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SECONDS); fi

# `make run` starts the editor with an empty diagram; `make run FILE=site.qn` opens that file.
run: build
	@if [ -x $(BUILD)/quarnel ]; then $(BUILD)/quarnel $(if $(FILE),"$(FILE)"); \
	else echo "The editor was not built: Qt 6 Widgets is missing (tools/install-deps installs it)."; fi

bench: build
	@for b in $(BUILD)/bench/bm_*; do [ -x "$$b" ] && "$$b"; done; true

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_FUZZ=ON -DQUARNEL_GUI=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	@tools/run-fuzz $(FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)

# Pictures of every window, dialog and sheet page, and of the diagram view and its cursors, in
# build/screenshots/: NAME.png at scale 1 and NAME@2x.png at scale 2 (QT_SCALE_FACTOR), on an
# offscreen screen large enough that no window is squeezed to fit it at either scale.
SCREENSHOT_TESTS := test_framework test_view test_app test_dialogs test_settings test_printing_qt test_exchange_qt
SCREENSHOT_SCREEN = $(CURDIR)/$(BUILD)/screenshots/screen.json
screenshots: build
	@mkdir -p $(BUILD)/screenshots
	@printf '{ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": 2560, "height": 1920, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
	  > $(SCREENSHOT_SCREEN)
	@cd $(BUILD) && for scale in 1 2; do for t in $(SCREENSHOT_TESTS); do \
	  QT_QPA_PLATFORM=offscreen:configfile=$(SCREENSHOT_SCREEN) QT_SCALE_FACTOR=$$scale \
	  QUARNEL_SCREENSHOT_DIR=$(CURDIR)/$(BUILD)/screenshots ./tests/$$t --gtest_filter='*Screenshot*' --gtest_brief=1 \
	    || exit 1; done; done
	@rm -f $(SCREENSHOT_SCREEN)
	@echo "Pictures in $(BUILD)/screenshots"
