#pragma once

#include <cstdint>

namespace ef::bench {

// The heap allocations made so far on the calling thread: every global operator new
// and every SDL_malloc, SDL_calloc and SDL_realloc (SDL, SDL_image and SDL_ttf
// allocate through these). A benchmark reads it before and after the frames it
// measures; other threads (the audio mixer, the benchmark's timer) are not counted.
uint64_t AllocationsOnThisThread();

// While on, and when EF_ALLOC_TRACE=N is set, prints the call stack of the first N
// allocations on this thread to stderr, so an allocating frame shows where it allocates.
void TraceAllocations(bool on);

}  // namespace ef::bench
