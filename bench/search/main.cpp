// Benchmarks of the search: find and "Check all" on the core (find.cpp).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
