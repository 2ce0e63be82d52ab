// Under the address sanitizer its allocator hooks see every allocation; without it the global
// allocation functions are replaced in this binary to count.
#include "harvest/core/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer through its own macro, while Clang answers through
// __has_feature. Both branches end in the same switch.
#define FURROW_COUNT_WITH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test sits inside its own #if because a preprocessor without __has_feature could not parse
// the call in the #elif line itself.
#define FURROW_COUNT_WITH_SANITIZER 1
#endif
#endif

#if defined(FURROW_COUNT_WITH_SANITIZER)
// From the sanitizer runtime's allocator interface; GCC installs no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace furrow_test {
namespace {

// The flag and the count belong to the whole process, so allocations on other threads are counted
// too while the flag is set.
std::atomic<bool> armed{false};
std::atomic<std::size_t> allocations{0};

void Note() {
  if (armed.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

#if defined(FURROW_COUNT_WITH_SANITIZER)
void OnMalloc(const volatile void*, std::size_t) { Note(); }
void OnFree(const volatile void*) {}
// The static initializer runs once, so the hooks are registered a single time however many
// counters a test binary creates.
void InstallHooks() {
  static const bool installed =
      (__sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree), true);
  (void)installed;
}
#else
void InstallHooks() {}
#endif

}  // namespace

// The hooks go in before the count is zeroed and armed, so whatever the installation allocates is
// not counted.
AllocationCounter::AllocationCounter() {
  InstallHooks();
  allocations.store(0);
  armed.store(true);
}

AllocationCounter::~AllocationCounter() { armed.store(false); }

std::size_t AllocationCounter::Count() const { return allocations.load(); }

}  // namespace furrow_test

#if !defined(FURROW_COUNT_WITH_SANITIZER)
// malloc may return null for zero bytes, so a zero size becomes 1 and null keeps its one meaning
// of failure.
[[gnu::noinline]] void* operator new(std::size_t size) {
  furrow_test::Note();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, which does the noting, so an array counts once.
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  furrow_test::Note();
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
// The memory came from malloc above, so free is its match. Releases leave the count alone.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
