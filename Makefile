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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(SITE_URL),-DVORN_SITE_URL=$(SITE_URL)) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: native
	@bash scripts/run-demo.sh $(BUILD) "$(SITE_URL)"

test: native
	@bash scripts/run-tests.sh $(BUILD)

bench: native
	@bash scripts/run-bench.sh $(BUILD)

fuzz: deps
	@bash scripts/run-fuzz.sh

clean:
	rm -rf $(BUILD) build-fuzz ui/dist
