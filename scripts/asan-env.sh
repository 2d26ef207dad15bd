#!/usr/bin/env bash
# Runs one sanitized program. Mesa's drivers are unloaded before the leak check runs, which leaves their
# allocations without a module to name; keeping them loaded lets the check see through them.
export LD_PRELOAD="/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$@"
