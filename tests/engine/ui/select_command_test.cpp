#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/dropdown.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace ef {
namespace {

using test::Canvas;
using test::Rect;

class SelectCommandTest : public test::UiTest {};

// "select PATH N" chooses entry N of a drop-down as a player would, or says why it cannot.
TEST_F(SelectCommandTest, ChoosesAnEntryOrStopsWithTheReason) {
  Load(Canvas(R"({"name": "Region", "components": [)" + Rect(100, 400, 300, 40) +
              R"(, {"type": "Image"}, {"type": "Dropdown", "options": ["auto", "local", "eu"]}]})"));
  auto* dropdown = GameObject::Find("Canvas/Region")->GetComponent<Dropdown>();
  std::vector<int> told;
  dropdown->onValueChanged.AddListener([&](int v) { told.push_back(v); });
  struct Case {
    const char* text;
    int value;
    std::string error;
  } cases[] = {
      {"select Canvas/Region 2\n", 2, ""},
      {"select Canvas/Region 3\n", 2, "s:1: drop-down \"Canvas/Region\" has 3 entries"},
      {"select Canvas/Nowhere 0\n", 2, "s:1: no drop-down \"Canvas/Nowhere\""},
      {"select Canvas/Region 0\n", 0, ""},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.text, "s", script, error)) << error;
    auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
    Frame();
    EXPECT_EQ(dropdown->value, c.value) << c.text;
    if (c.error.empty())
      EXPECT_TRUE(player->Errors().empty()) << c.text;
    else
      EXPECT_EQ(player->Errors(), std::vector<std::string>{c.error}) << c.text;
  }
  EXPECT_EQ(told, (std::vector<int>{2, 0}));
  InputScript script;
  std::string error;
  // A word that is no number, or a missing or extra word, is an error at its line.
  for (const char* text :
       {"select Canvas/Region two\n", "select Canvas/Region\n", "select\n", "select Canvas/Region 1 2\n"}) {
    error.clear();
    EXPECT_FALSE(ParseInputScript(text, "s", script, error)) << text;
    EXPECT_EQ(error.rfind("s:1: select: select takes", 0), 0u) << text << error;
  }
}

}  // namespace
}  // namespace ef
