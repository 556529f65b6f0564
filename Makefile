# The two commands of the README.
#   make run    install what is missing, build the program (only what it needs) and open it on a generated demo project
#   make test   install what is missing, build with sanitizers and run every test
.PHONY: run test bench setup

JOBS ?= $(shell nproc)

setup:
	bash tools/setup

run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target tolvane_program
	bash tools/run-demo build/release

test: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash tools/run-bench build/release
