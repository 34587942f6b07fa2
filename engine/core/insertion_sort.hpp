#pragma once

#include <iterator>
#include <utility>

namespace ef {

// A stable sort that never allocates (std::stable_sort takes a buffer from the heap),
// for the short, mostly sorted lists that are sorted again every frame or step.
template <typename It, typename Less>
void InsertionSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i)
    for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
}

}  // namespace ef
