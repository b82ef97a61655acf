#pragma once
// Whether this build carries the address sanitizer. It reserves terabytes
// of shadow address space, so a memory bound by address space cannot be set
// on such a process; GCC and Clang announce the sanitizer differently.
#if defined(__SANITIZE_ADDRESS__)
#define VXA_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VXA_ADDRESS_SANITIZED 1
#endif
#endif

namespace vxa {

#ifdef VXA_ADDRESS_SANITIZED
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace vxa
