/*
 * Multiplies elemBytes by each count, with a negative count taken as 0, and adds the product to
 * the running size. A step that overflows 64 bits pins its result at the largest value.
 */
#include "numerics/datasize.h"

#include <limits>

namespace numerics {

void addTable(DataSize& size, std::initializer_list<long long> counts, std::size_t elemBytes) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t bytes = elemBytes;
  for (long long n : counts) {
    const std::uint64_t factor = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    if (__builtin_mul_overflow(bytes, factor, &bytes)) bytes = kMax;
  }
  if (__builtin_add_overflow(size.bytes, bytes, &size.bytes)) size.bytes = kMax;
}

}  // namespace numerics
