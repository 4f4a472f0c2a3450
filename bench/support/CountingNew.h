#pragma once
// Counts every heap allocation the benchmark program makes (the global
// operator new in all its plain forms is replaced by support/CountingNew.cpp,
// which every benchmark program links), so that
// a frame's or a call's allocations can be reported as a counter.

namespace qz::bench {

// Allocations, and bytes asked for, since the program started.
long long heapAllocations();
long long heapBytes();

}  // namespace qz::bench
