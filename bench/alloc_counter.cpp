// Replaces the global operator new and delete of the benchmark program, and SDL's
// memory functions, with versions that count each allocation on its thread.
#include "bench/alloc_counter.hpp"

#include <SDL.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

thread_local uint64_t allocations = 0;
thread_local bool tracing = false;
thread_local bool inTrace = false;
long traceLeft = -1;  // -1: EF_ALLOC_TRACE not read yet

// Does nothing unless the calling thread has tracing on and is not already inside a trace.
void Trace() {
  if (!tracing || inTrace) return;
  // The first traced allocation reads the variable. Unset gives 0, which prints nothing; a value
  // of 2 prints two stacks and then stops.
  if (traceLeft < 0) {
    const char* limit = std::getenv("EF_ALLOC_TRACE");
    traceLeft = limit ? std::strtol(limit, nullptr, 10) : 0;
  }
  if (traceLeft == 0) return;
  --traceLeft;
  inTrace = true;  // backtrace may allocate the first time it runs
  void* frames[24];
  int depth = backtrace(frames, 24);
  std::fputs("allocation:\n", stderr);
  // Writes straight to the descriptor, where backtrace_symbols would return a malloc'ed array.
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  inTrace = false;
}

void* Counted(std::size_t size) {
  ++allocations;
  Trace();
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAligned(std::size_t size, std::align_val_t align) {
  ++allocations;
  Trace();
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 100
  // bytes at 64 become (100 + 63) / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
  throw std::bad_alloc();
}

// SDL's own functions, filled in by the initializer below. The counting versions forward to them,
// so sdlFree can release what they return.
SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* SDLCALL CountedSdlMalloc(size_t size) {
  ++allocations;
  Trace();
  return sdlMalloc(size);
}
void* SDLCALL CountedSdlCalloc(size_t count, size_t size) {
  ++allocations;
  Trace();
  return sdlCalloc(count, size);
}
// A resize counts as one allocation, even if the block grows in place.
void* SDLCALL CountedSdlRealloc(void* p, size_t size) {
  ++allocations;
  Trace();
  return sdlRealloc(p, size);
}

// Installed before main, so SDL has made no allocation the counting free could not own.
[[maybe_unused]] const bool sdlCounted = [] {
  // The originals must be stored before the counting versions are installed, since those call
  // through these pointers.
  SDL_GetOriginalMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  return SDL_SetMemoryFunctions(CountedSdlMalloc, CountedSdlCalloc, CountedSdlRealloc, sdlFree) == 0;
}();

}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
// This form must not throw, so a failed allocation becomes null. It is still counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Counted(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAligned(size, align); }
// Blocks from malloc and from aligned_alloc are both released by free, so each delete below can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace ef::bench {

uint64_t AllocationsOnThisThread() { return allocations; }

void TraceAllocations(bool on) { tracing = on; }

}  // namespace ef::bench
