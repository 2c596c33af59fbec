// The memory a run's data set will take, counted from the sizes read from its
// input before any table is made. A count that asks for more than a machine
// can hold ends the run with one message in every build, instead of an
// allocation that fails (or, in a sanitizer build, aborts) half-way through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace numerics {

// What both console programs print when a data set exceeds the budget.
inline constexpr const char* kTooMuchDataMessage =
    "There is not enough memory for a data set of this size.";

// The most bytes the tables sized from input counts may take together: 4 GiB.
// That is several hundred million genotypes in the engine's tables, or tens of
// millions of simulated progeny: hundreds of times the largest mapping
// studies, and still well within what an ordinary 64-bit machine holds. Fixed,
// so that whether a run is accepted never depends on the machine it runs on.
inline constexpr std::uint64_t kDataBudgetBytes = std::uint64_t{1} << 32;

// A running byte count. Products and sums saturate at the largest value
// instead of wrapping, so any counts (negative ones count as 0) give a count
// at or above the true size.
struct DataSize {
  std::uint64_t bytes = 0;  // sum of the tables added so far, saturated
};

// Adds a table of the product of counts elements of elemBytes bytes each.
void addTable(DataSize& size, std::initializer_list<long long> counts, std::size_t elemBytes);

// True while the tables added so far fit kDataBudgetBytes.
inline bool fitsBudget(const DataSize& size) {
  return size.bytes <= kDataBudgetBytes;
}

}  // namespace numerics
