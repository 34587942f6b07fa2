// The word filter's list, case and locale rules, and the expression wheel's slots
// and ownership as the settings store keeps them.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "game/online/expression_shop.hpp"
#include "game/online/filter_words.hpp"
#include "tests/support/game_fixture.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

struct FilterCase {
  const char* name;
  std::string text;
  bool prohibited;
};

// A wrong answer does not stop the loop, so one run reports all the failing rows, each under its
// name.
void ExpectFilter(const FilterWords& filter, const std::vector<FilterCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filter.CheckWord(c.text), c.prohibited) << c.text;
  }
}

class FilterWordsTest : public test::GameFixture {
 protected:
  // The list is read when the component starts, which takes a frame; before that filterWords is
  // not filled. The engine's object owns the returned filter.
  FilterWords* StartFilter() {
    auto* filter = engine.CreateObject("Filter")->AddComponent<FilterWords>();
    Frames(1);
    return filter;
  }
};

TEST_F(FilterWordsTest, TheShippedListIsReadAndItsWordsAreFoundLikeTheBuiltInOnes) {
  SetAssetRoot(EF_TEST_ASSETS);
  FilterWords* filter = StartFilter();
  // The built-in row below would pass without a list, so this first makes sure that one was read.
  ASSERT_FALSE(filter->filterWords.empty());
  ExpectFilter(*filter, {
                            {"a built-in word", "Bitch", true},
                            {"a word of the list", "xX_Orospu_Xx", true},
                            {"a word of the list, spaced", "w a n k e r", true},
                            {"a word of the list in Chinese", "你好傻逼", true},
                            {"a harmless name", "FrostFire", false},
                        });
}

TEST_F(FilterWordsTest, AMissingListIsAnErrorLoggedOnceAndTheBuiltInWordsStillCount) {
  test::TempAssets empty;
  int errors = 0;
  // The sink holds a reference to the local counter and must be taken off again before the test
  // returns.
  SetLogSink([&](std::string_view line) {
    if (line.find("Filter/Words") != std::string_view::npos) ++errors;
  });
  FilterWords* first = StartFilter();
  // A second filter meets the same missing list; the count of 1 shows that the error is not
  // repeated for each filter.
  StartFilter();
  SetLogSink(nullptr);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(first->CheckWord("SHIT"));
}

// The C library's case rules of a Turkish locale leave "I" as it is; the filter's
// own ASCII rules do not depend on them.
TEST(FilterWordsLocale, UpperCaseIsFoundUnderATurkishLocale) {
  // The text setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
    GTEST_SKIP() << "the tr_TR.UTF-8 locale is not installed (scripts/install-deps makes it)";
  // This filter belongs to no engine object and is never started, so its list is just what the
  // next line gives it.
  FilterWords filter;
  filter.filterWords = {"", "Kısmet", "PIG"};
  const std::vector<FilterCase> cases = {
      {"a built-in word with a capital I", "SHIT", true},
      {"a built-in word with capital I and spaces", "N I G G E R", true},
      {"a listed word with a capital I", "pig", true},
      {"a listed word with a dotless i stays as typed", "KISMET", false},
      {"the same word as listed", "kısmet", true},
  };
  ExpectFilter(filter, cases);
  // The locale belongs to the whole process, so tests that run later would inherit the Turkish
  // one.
  std::setlocale(LC_ALL, before.c_str());
}

class ExpressionSlotsTest : public test::GameFixture {};

// The wheel as the five slot keys: "" for an empty slot.
std::vector<std::string> Wheel() {
  std::vector<std::string> out;
  for (int i = 0; i < expressions::kSlots; ++i) out.push_back(expressions::InSlot(i));
  return out;
}

// An empty slot is stored as a missing key, not as an empty string. The vector needs at least
// kSlots entries, since it is indexed without a check.
void SetWheel(const std::vector<std::string>& slots) {
  for (int i = 0; i < expressions::kSlots; ++i) {
    if (slots[static_cast<size_t>(i)].empty())
      Settings::DeleteKey(expressions::SlotKey(i));
    else
      Settings::SetString(expressions::SlotKey(i), slots[static_cast<size_t>(i)]);
  }
}

// Taking an expression out leaves a gap and moves nothing up: removing "b" from a, b, c empties
// slot 1 and "c" stays in slot 2. The next one added goes into the lowest gap. An expression
// already on the wheel comes out even when the wheel is full; a new one is then refused with slot
// -1 and nothing changes.
TEST_F(ExpressionSlotsTest, AClickFillsTheFirstFreeSlotTakesOutWhatIsThereOrSaysTheWheelIsFull) {
  using K = expressions::SlotChange::Kind;
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::string id;
    K kind;
    int slot;
    std::vector<std::string> after;
  } cases[] = {
      {"into an empty wheel", {"", "", "", "", ""}, "a", K::Added, 0, {"a", "", "", "", ""}},
      {"into the first gap", {"a", "", "c", "", ""}, "d", K::Added, 1, {"a", "d", "c", "", ""}},
      {"out of its slot", {"a", "b", "c", "", ""}, "b", K::Removed, 1, {"a", "", "c", "", ""}},
      {"out of a full wheel", {"a", "b", "c", "d", "e"}, "e", K::Removed, 4, {"a", "b", "c", "d", ""}},
      {"into a full wheel", {"a", "b", "c", "d", "e"}, "f", K::Full, -1, {"a", "b", "c", "d", "e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All the slots are rewritten for each row, so no row depends on the one before it.
    SetWheel(c.before);
    const expressions::SlotChange change = expressions::Toggle(c.id);
    EXPECT_EQ(change.kind, c.kind);
    EXPECT_EQ(change.slot, c.slot);
    EXPECT_EQ(Wheel(), c.after);
  }
}

// A count above zero means owned. An old save holds the word "expression" followed by the id
// instead, so "expressionold" counts for "old", while any other text does not.
TEST_F(ExpressionSlotsTest, OwnershipIsACountAndAnOldSavedStringStillCounts) {
  Settings::SetInt("counted", 1);
  Settings::SetInt("twice", 2);
  Settings::SetInt("zero", 0);
  Settings::SetString("old", "expressionold");
  Settings::SetString("other", "something else");
  struct Case {
    const char* id;
    bool owned;
  } cases[] = {{"counted", true}, {"twice", true},  {"zero", false},
               {"old", true},     {"other", false}, {"absent", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(expressions::IsOwned(c.id), c.owned);
  }
  // A new unlock of an old save turns it into a count.
  expressions::Grant("old");
  // The result is 1 and not 2: the old string is replaced and adds nothing to the count.
  EXPECT_EQ(Settings::GetInt("old"), 1);
  expressions::Grant("zero");
  EXPECT_TRUE(expressions::IsOwned("zero"));
}

TEST_F(ExpressionSlotsTest, TheShopGrantsTheFreeOnesOnceAndShowsTheFullWheelNoticeForASecond) {
  GameObject* root = engine.CreateObject("Shop");
  GameObject* notice = engine.CreateObject("Full", root);
  notice->SetActive(false);
  auto* shop = root->AddComponent<BuyExpression>();
  shop->limitExceeded = Ref<GameObject>(notice);
  for (const char* id : {"extra", "more"}) {
    GameObject* entry = engine.CreateObject(id, root);
    entry->AddComponent<Image>()->sprite = std::string("emoji/") + id;
    // The mark is the entry's first child and starts hidden; GetChild(0) below looks for it after
    // the expression is used.
    engine.CreateObject("Mark", entry)->SetActive(false);
    shop->expressions.push_back(Ref<GameObject>(entry));
  }
  // The shop's first frame grants the free expressions and puts four of them on the wheel, which
  // leaves slot 4 open.
  Frames(1);
  EXPECT_EQ(Wheel(), (std::vector<std::string>{"arrow_varlık_1", "arrow_varlık_2", "arrow_varlık_3",
                                               "arrow_varlık_4", ""}));
  for (const std::string& id : expressions::kFree) EXPECT_TRUE(expressions::IsOwned(id)) << id;
  // False means there was nothing left to do, because the shop has already made the one-time
  // grant.
  EXPECT_FALSE(expressions::GrantFreeOnce());
  shop->UseExpression("extra");
  EXPECT_TRUE(shop->expressions[0]->transform().GetChild(0)->gameObject()->activeSelf());
  // "extra" took the last open slot, so "more" finds the wheel full: the notice appears and slot 4
  // keeps "extra".
  shop->UseExpression("more");
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(Wheel()[4], "extra");
  // At 60 frames a second this is about 1.17 s, by which time the notice has to have hidden
  // itself.
  Frames(70);
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
}  // namespace ef
