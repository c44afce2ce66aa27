# How much runs at once, from this machine's processors and memory; sourced
# by tools/run-tests and tools/run-fuzzers. Sets:
#   processors    the processors this process may use (nproc, so taskset
#                 and a container's limit count);
#   compile_jobs  one compiler per processor, as far as the memory holds a
#                 gibibyte for each (a compiler of the sanitizer build takes
#                 up to about 0.6 GiB, and its links more);
#   test_jobs     the tests one ctest runs at once: one per processor, and at
#                 least two, since many of them mostly wait (for a terminal,
#                 an X server, a sound server); the long ones that compute
#                 (the soak tests) are few.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, gives compile_jobs instead.

processors=$(nproc 2>/dev/null || echo 1)
memory_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null)
compile_jobs=$processors
if [ -n "$memory_gib" ] && [ "$memory_gib" -lt "$compile_jobs" ]; then compile_jobs=$memory_gib; fi
[ "$compile_jobs" -ge 1 ] || compile_jobs=1
compile_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$compile_jobs}
test_jobs=$processors
[ "$test_jobs" -ge 2 ] || test_jobs=2
