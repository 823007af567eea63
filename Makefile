# The two commands of the README: `make run` and `make test`. Both install what is missing first.
#
# The build that tests and the demo use points the site, forum and update addresses at loopback
# ports, where the sample servers run; `make run SITE_URL=https://…` builds against a real site.
BUILD ?= build
SITE_URL ?=
JOBS ?= $(shell nproc)

LOOPBACK_SITE_URL := http://127.0.0.1:18480
LOOPBACK_FORUM_URL := http://127.0.0.1:18481
LOOPBACK_UPDATE_URL := http://127.0.0.1:18482

.PHONY: run test deps ui native bench fuzz clean

deps:
	@bash scripts/install-deps.sh
	@bash scripts/npm-ci.sh

# build_program <build folder> <page folder> <site> <forum> <update>
define build_program
	cd ui && VORN_SITE_URL=$(3) VORN_FORUM_URL=$(4) VORN_UPDATE_URL=$(5) VORN_UI_OUT_DIR=$(2) npm run --silent build
	cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_PAGE_DIST=$(CURDIR)/ui/$(2) \
	  -DVORN_SITE_URL=$(3) -DVORN_FORUM_URL=$(4) -DVORN_UPDATE_URL=$(5) >/dev/null
	cmake --build $(1) -j $(JOBS) -- --no-print-directory
endef

native: deps
	$(call build_program,$(BUILD),dist,$(LOOPBACK_SITE_URL),$(LOOPBACK_FORUM_URL),$(LOOPBACK_UPDATE_URL))

ifeq ($(SITE_URL),)
run: native
	@bash scripts/run-demo.sh $(BUILD)
else
run: deps
	$(call build_program,build-run,dist-run,$(SITE_URL),https://forum.vorn.example,https://update.vorn.example)
	@bash scripts/run-demo.sh build-run "$(SITE_URL)"
endif

test: native
	@JOBS=$(JOBS) bash scripts/run-tests.sh $(BUILD)

bench: native
	@bash scripts/run-bench.sh $(BUILD)

fuzz: deps
	@bash scripts/run-fuzz.sh

clean:
	rm -rf $(BUILD) build-run build-fuzz ui/dist ui/dist-run
