#pragma once
// An allocator for what grows to hundreds of megabytes in the largest
// grammars (the elements of one long sequence or alternative). A block of
// some megabytes is mapped on its own, aligned and marked for huge pages, so
// the system sets up its memory in a few hundred steps instead of a hundred
// thousand small ones, which is most of what such a grammar costs to read
// (on a virtual machine most of all). Smaller blocks come from the heap as
// usual.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace abnf2xml {

inline constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;
inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Whole huge pages for a large block.
inline std::size_t largeBlockSpan(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

void* mapLargeBlock(std::size_t bytes);
void unmapLargeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct LargeBlocks {
  using value_type = T;
  LargeBlocks() = default;
  template <class U>
  LargeBlocks(const LargeBlocks<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockBytes) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(mapLargeBlock(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockBytes)
      ::operator delete(p);
    else
      unmapLargeBlock(p, bytes);
  }
  template <class U>
  bool operator==(const LargeBlocks<U>&) const noexcept {
    return true;
  }
};

}  // namespace abnf2xml
