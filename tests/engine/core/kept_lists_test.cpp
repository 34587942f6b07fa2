/*
 * Checks two pieces that the engine core offers: the list of component references an object hands
 * out, and a stable insertion sort. The list is tested by identity as well as content, because it
 * should be the same one as long as the components stay the same. The sort is run over a table of
 * small cases whose letters show where equal numbers ended up.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/insertion_sort.hpp"

namespace ef {
namespace {

class Plain : public Component {};

// Turns references into plain pointers, in order, so that lists can be compared with ==.
std::vector<Component*> Live(const std::vector<Ref<Component>>& refs) {
  std::vector<Component*> out;
  for (const auto& r : refs) out.push_back(r.get());
  return out;
}

// The list of references is kept between calls while the components stay; it follows
// every component that comes or goes.
TEST(ComponentRefs, FollowTheComponentsAndStayWhileTheyDo) {
  Engine engine;
  GameObject* go = engine.CreateObject("Holder");
  Component* first = go->AddComponent<Plain>();
  // Holding this list keeps it alive, so the address comparison below cannot match by chance a new
  // list put in the same place.
  auto before = go->ComponentRefs();
  EXPECT_EQ(go->ComponentRefs().get(), before.get()) << "nothing changed: the same list";
  EXPECT_EQ(Live(*before), std::vector<Component*>{first});

  Component* second = go->AddComponent<Plain>();
  auto added = go->ComponentRefs();
  EXPECT_EQ(Live(*added), (std::vector<Component*>{first, second}));
  EXPECT_EQ(Live(*before), std::vector<Component*>{first}) << "a list held stays as it was";

  Destroy(first);
  EXPECT_EQ(Live(*go->ComponentRefs()), (std::vector<Component*>{first, second})) << "until the frame ends";
  // The destroyed component leaves at the end of this frame, and the list asked for next holds the
  // second one alone.
  engine.Frame(1.f / 60);
  EXPECT_EQ(Live(*go->ComponentRefs()), std::vector<Component*>{second});
}

struct SortCase {
  const char* name;
  std::vector<std::pair<int, char>> items;  // sorted by the number only
  std::vector<std::pair<int, char>> sorted;
};

TEST(InsertionSort, SortsAndKeepsTheOrderOfEquals) {
  const SortCase cases[] = {
      {"empty", {}, {}},
      {"one", {{1, 'a'}}, {{1, 'a'}}},
      {"reversed", {{3, 'a'}, {2, 'b'}, {1, 'c'}}, {{1, 'c'}, {2, 'b'}, {3, 'a'}}},
      {"equals keep their order",
       {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}},
       {{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}},
      {"already sorted", {{1, 'a'}, {1, 'b'}, {5, 'c'}}, {{1, 'a'}, {1, 'b'}, {5, 'c'}}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case is const and the sort works in place, so it gets a copy.
    auto items = c.items;
    // The comparison reads the number only. From 2a 1b 2c 1d the result must be 1b 1d 2a 2c: b
    // stays before d, and a before c.
    InsertionSort(items.begin(), items.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    EXPECT_EQ(items, c.sorted);
  }
}

}  // namespace
}  // namespace ef
