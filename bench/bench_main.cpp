// The benchmarks' entry point: the heap set up as the game sets it up, then Google Benchmark's
// usual command line.
#include "platform/core/Heap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    tv::keepFreedHeapForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
