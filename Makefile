# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
SITE_URL ?=
JOBS ?= $(shell nproc)

.PHONY: run test deps ui native bench fuzz clean

deps:
	@bash scripts/install-deps.sh
	@bash scripts/npm-ci.sh

ui: deps
	cd ui && npm run --silent build

native: ui
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Without SITE_URL the demo build points at the sample site on loopback, which run-demo.sh starts.
DEMO_SITE_URL := http://127.0.0.1:18480
RUN_SITE_URL := $(if $(SITE_URL),$(SITE_URL),$(DEMO_SITE_URL))

run: deps
	cd ui && VORN_SITE_URL=$(RUN_SITE_URL) VORN_UI_OUT_DIR=dist-run npm run --silent build
	cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SITE_URL=$(RUN_SITE_URL) \
	  -DVORN_PAGE_DIST=$(CURDIR)/ui/dist-run >/dev/null
	cmake --build build-run -j $(JOBS) --target vorn-server-browser vorn-fake-game-server
	@bash scripts/run-demo.sh build-run "$(SITE_URL)"

test: native
	@bash scripts/run-tests.sh $(BUILD)

bench: native
	@bash scripts/run-bench.sh $(BUILD)

fuzz: deps
	@bash scripts/run-fuzz.sh

clean:
	rm -rf $(BUILD) build-run build-fuzz ui/dist ui/dist-run
