#include "LargeBlocks.h"

namespace abnf2xml {

void* mapLargeBlock(std::size_t bytes) {
  // Mapped a huge page longer than needed, then cut to start on a huge
  // page's boundary, which the system needs to give huge pages.
  const std::size_t span = largeBlockSpan(bytes);
  void* mapped = ::mmap(nullptr, span + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::size_t after = (start + span + kHugePageBytes) - (aligned + span);
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + span), after);
  // Only advice: without huge pages the block works all the same.
  ::madvise(reinterpret_cast<void*>(aligned), span, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void unmapLargeBlock(void* block, std::size_t bytes) noexcept { ::munmap(block, largeBlockSpan(bytes)); }

}  // namespace abnf2xml
