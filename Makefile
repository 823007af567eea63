# The two commands of the README: `make run` and `make test`. Both install what is missing first.
#
# `make run` builds the program, the page and the demo's tools into $(BUILD), pointed at the loopback
# ports of the demo world (tools/demo), and starts them; `make run UPDATE=newer` has the update
# host announce a newer version; `make run SITE_URL=https://…` builds against a real site instead.
# `make test` builds everything into $(TEST_BUILD), pointed at ports its runner picks
# (scripts/test-ports.mjs), so it runs beside an open `make run` and beside other checkouts.
BUILD ?= build
TEST_BUILD ?= build-test
SITE_URL ?=
UPDATE ?= same
export JOBS ?= $(shell nproc)

LOOPBACK_SITE_URL := http://127.0.0.1:18480
LOOPBACK_FORUM_URL := http://127.0.0.1:18481
LOOPBACK_UPDATE_URL := http://127.0.0.1:18482
DEMO_TARGETS := vorn-server-browser vorn-fake-game-server

.PHONY: run test deps native bench fuzz clean

deps:
	@echo "==> installing what is missing (Debian packages, the page's npm packages)"
	@bash scripts/install-deps.sh
	@bash scripts/npm-ci.sh

# Everything, against the demo's loopback addresses (benchmarks and working by hand use it).
native: deps
	@bash scripts/build.sh $(BUILD) dist $(LOOPBACK_SITE_URL) $(LOOPBACK_FORUM_URL) $(LOOPBACK_UPDATE_URL)

# Without a display the program cannot start, so that is said before anything is built.
ifeq ($(SITE_URL),)
run: deps
	@bash scripts/run-demo.sh --check-display
	@bash scripts/build.sh $(BUILD) dist $(LOOPBACK_SITE_URL) $(LOOPBACK_FORUM_URL) $(LOOPBACK_UPDATE_URL) $(DEMO_TARGETS)
	@bash scripts/run-demo.sh $(BUILD) $(UPDATE)
else
run: deps
	@bash scripts/run-demo.sh --check-display
	@bash scripts/build.sh build-run dist-run $(SITE_URL) https://forum.vorn.example https://update.vorn.example vorn-server-browser
	@bash scripts/run-demo.sh build-run "$(SITE_URL)"
endif

test: deps
	@bash scripts/run-tests.sh $(TEST_BUILD)

bench: native
	@bash scripts/run-bench.sh $(BUILD)

fuzz: deps
	@bash scripts/run-fuzz.sh

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-run build-fuzz ui/dist ui/dist-test ui/dist-run
