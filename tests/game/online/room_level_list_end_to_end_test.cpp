// The room's level list holds every level: the host reaches the first, a middle and
// the last one by keys and by mouse, each player alone on its own real room server.
#include <memory>

#include "tests/game/online/online_match.hpp"

namespace ef::test {
namespace {

const std::string kList = "OnlineScreen/PanelRoom/Panel/Levels/List";
// The open list hangs on the room screen's canvas while it is open.
const std::string kRows = "OnlineScreen/DropdownList/List";

// Every level of the list is open: the normal mode, every easy level won, the last
// purchasable level bought.
const std::vector<std::string> kAllOpen{"--set", "OpenEasyModeRB=1", "--set", "saveScenceEasy=51",
                                        "--set", "Hard30=1"};

struct Case {
  const char* name;
  std::string picking;  // script lines from the open list (on option 20) to the pick
  int option;
};

std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// One script line and a pause, so each press or turn of the wheel has its own frames.
std::string Once(const std::string& line) { return line + "\nwait 2\n"; }

// The list opens on the easy mode's first level, option 20, eight rows shown.
const Case kCases[] = {
    {"keys: page up to the first", Repeat(Once("press PageUp"), 3) + Once("press Return"), 0},
    {"keys: down to a middle one",
     Once("press PageDown") + Repeat(Once("press Down"), 7) + Once("press Return"), 35},
    {"keys: page down to the last", Repeat(Once("press PageDown"), 8) + Once("press Return"), 79},
    {"mouse: wheel up to the first", Once("scroll " + kRows + " 30") + Once("click " + kRows + "/Item0"), 0},
    {"mouse: wheel down to a middle one",
     Once("scroll " + kRows + " -12") + Once("click " + kRows + "/Item35"), 35},
    {"mouse: wheel down to the last", Once("scroll " + kRows + " -100") + Once("click " + kRows + "/Item79"),
     79},
};

nlohmann::json ComponentField(const GamePlayer& player, const std::string& type, const std::string& field) {
  for (const auto& o : player.State().value("objects", nlohmann::json::array()))
    for (const auto& c : o["components"])
      if (c["type"] == type) return c.value(field, nlohmann::json());
  return nullptr;
}

TEST(RoomLevelListEndToEnd, TheHostPicksTheFirstAMiddleAndTheLastLevelByKeysAndByMouse) {
  struct Run {
    tools::ServerProcess server;
    std::unique_ptr<GamePlayer> host;
  };
  std::vector<std::unique_ptr<Run>> runs;
  for (const Case& c : kCases) {
    auto run = std::make_unique<Run>();
    ASSERT_EQ(run->server.Start(EF_SERVER_BINARY, {"--host", "127.0.0.1", "--port", "0", "--region", "test"}),
              "");
    const uint16_t port = run->server.WaitForPort(20);
    ASSERT_NE(port, 0) << run->server.Log();
    run->host = std::make_unique<GamePlayer>("host" + std::to_string(runs.size()), port);
    run->host->Start(ConnectAs("Host") + "click OnlineScreen/PanelOptions/QuickMatch\nuntil active " + kList +
                         " 60\nclick " + kList + "\nuntil active " + kRows + " 10\n" + c.picking +
                         "until gone " + kRows + " 10\nwait 2\n",
                     kAllOpen);
    runs.push_back(std::move(run));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    GamePlayer& host = *runs[i]->host;
    const Case& c = kCases[i];
    EXPECT_EQ(host.Finish(120), 0) << c.name << "\n" << host.Log();
    EXPECT_EQ(host.ScriptErrors(), "[]") << c.name;
    EXPECT_EQ(host.Field(kList, "Dropdown", "value"), c.option) << c.name;
    EXPECT_EQ(ComponentField(host, "ChooseLevel", "indice"), c.option) << c.name;
  }
}

}  // namespace
}  // namespace ef::test
