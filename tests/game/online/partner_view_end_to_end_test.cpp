// What one device shows of the partner's hero in an online match: the items the
// partner wears, also to a player who comes later, and the partner's death.
#include <regex>

#include "engine/resources/assets.hpp"
#include "game/wardrobe/wardrobe_catalogue.hpp"
#include "tests/game/online/online_match.hpp"

namespace ef::test {
namespace {

// Generous, only to stop a hang.
constexpr double kMatchSeconds = 150;

const std::string kRoom = "OnlineScreen/PanelRoom/Panel/";
const std::string kLevel = FlatLevels::kFirst;

std::string HostScript(const std::string& nickname, const std::string& element) {
  return ConnectAs(nickname) + "click OnlineScreen/PanelOptions/QuickMatch\nuntil active " + kRoom +
         "Partner 60\nclick " + kRoom + "Element/" + element + "\nselect " + kRoom + "Levels/List " +
         std::to_string(FlatLevels::kFirstOption) + "\nclick " + kRoom + "Ready\nuntil scene " + kLevel +
         " 30\n";
}

std::string GuestScript(const std::string& nickname) {
  return ConnectAs(nickname) + "click OnlineScreen/PanelOptions/QuickMatch\nuntil active " + kRoom +
         "Partner 60\nwait 1s\nclick " + kRoom + "Ready\nuntil scene " + kLevel + " 30\n";
}

// Saved progress: the player owns these items and its hero ("Fire" or "Water") wears them.
std::vector<std::string> Wearing(std::vector<std::string> args, const std::string& hero,
                                 const std::vector<std::string>& items) {
  SetAssetRoot(EF_TEST_ASSETS);
  for (const std::string& item : items) {
    const WardrobeItem* known = FindWardrobeItem(item);
    if (!known) {
      ADD_FAILURE() << item << " is not an item";
      continue;
    }
    const std::string name = NormalisedName(item);
    args.push_back("--set");
    args.push_back("Custom_" + name + "=" + Encripty::GenerateHashMd5(name));
    args.push_back("--set");
    args.push_back("custom" + hero + CategoryWord(known->category) + "=" + item);
  }
  return args;
}

// The names a device draws on a networked hero.
struct Dressed {
  nlohmann::json hat, glasses, shoes;
  bool operator==(const Dressed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Dressed& d) {
  return out << "hat " << d.hat << ", glasses " << d.glasses << ", shoes " << d.shoes;
}

Dressed DressingOf(const GamePlayer& player, const std::string& hero) {
  const std::string at = hero + "/CustomCharacter";
  return {player.FieldOfNamed(at, "CustomCharacter", "hat"),
          player.FieldOfNamed(at, "CustomCharacter", "glasses"),
          player.FieldOfNamed(at, "CustomCharacter", "shoes")};
}

// The picture object of a hat or glasses is switched on once it is worn.
nlohmann::json PictureOn(const GamePlayer& player, const std::string& hero, const std::string& item) {
  return player.FieldOfNamed(hero + "/CustomCharacter/" + item, "SpriteRenderer", "enabled");
}

void ExpectScriptDone(GamePlayer& player) {
  EXPECT_EQ(player.Finish(kMatchSeconds), 0) << player.Log();
  EXPECT_EQ(player.ScriptErrors(), "[]") << player.Name() << "\n" << player.Log();
}

const Dressed kBobsFire{"Bear Hat", "", "Socks"};
const Dressed kAlicesIce{"", "Nice Guy", ""};

TEST_F(OnlineMatchTest, EndToEndWardrobeEachDeviceDrawsThePartnersWornItemsOnItsHero) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  // A player who leaves takes its hero from the other device: Bob stays until Alice
  // has dumped what she sees (the next test looks from the guest's side).
  alice.Start(HostScript("Alice", "Water") + "until partner-near 4.5 30\nwait 2s\n",
              Wearing(FlatLevels::HostArgs(), "Water", {"Nice Guy"}));
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 60)) << alice.Log();
  bob.Start(GuestScript("Bob") + "until partner-near 6.5 30\nwait 6s\n",
            Wearing(FlatLevels::GuestArgs(), "Fire", {"Bear Hat", "Socks"}));
  ExpectScriptDone(alice);
  ExpectScriptDone(bob);
  // Each device draws its own hero from its own save and the partner's from the call.
  EXPECT_EQ(DressingOf(alice, "PlayerFireNetwork"), kBobsFire);
  EXPECT_EQ(DressingOf(alice, "PlayerIceNetwork"), kAlicesIce);
  EXPECT_EQ(DressingOf(bob, "PlayerFireNetwork"), kBobsFire);
  EXPECT_EQ(PictureOn(alice, "PlayerFireNetwork", "Bear Hat"), true);
  EXPECT_EQ(PictureOn(alice, "PlayerFireNetwork", "Fireman Hat"), false);
  EXPECT_EQ(PictureOn(alice, "PlayerIceNetwork", "Nice Guy"), true);
  EXPECT_EQ(PictureOn(alice, "PlayerIceNetwork", "Disguise"), false);
}

TEST_F(OnlineMatchTest, EndToEndWardrobeALateJoinerSeesTheItemsSentBeforeItCame) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  GamePlayer& carol = AddPlayer("carol");
  alice.Start(HostScript("Alice", "Water") +
                  "until partner-near 4.5 30\n"
                  "until active FriendDisconnected 30\n"
                  "until gone FriendDisconnected 90\n"
                  "until partner-near 4.5 30\n"
                  "wait 4s\n",
              Wearing(FlatLevels::HostArgs(), "Water", {"Nice Guy"}));
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 60)) << alice.Log();
  bob.Start(GuestScript("Bob") +
                "until partner-near 6.5 30\n"
                "click CanvasController/ButtonPause\n"
                "click CanvasController/PopPause/Panel/Home\n"
                "until scene lv0 30\n",
            Wearing(FlatLevels::GuestArgs(), "Fire", {"Bear Hat", "Socks"}));
  ExpectScriptDone(bob);
  ASSERT_TRUE(alice.WaitForLog("OnPlayerLeftRoom", 30)) << alice.Log();
  std::smatch m;
  const std::string log = alice.Log();
  ASSERT_TRUE(std::regex_search(log, m, std::regex("online: in room \"([^\"]*)\" with 1 player"))) << log;
  const std::string entry = "OnlineScreen/PanelSearchRoom/List/Content/" + m[1].str();
  carol.Start(ConnectAs("Carol") + "click OnlineScreen/PanelOptions/Find\nuntil active " + entry +
                  " 60\nclick " + entry + "\nuntil scene " + kLevel +
                  " 30\nuntil partner-near 6.5 30\nwait 2s\n",
              Wearing(FlatLevels::GuestArgs(), "Fire", {"Fireman Hat"}));
  ExpectScriptDone(carol);
  ExpectScriptDone(alice);
  // The host's items were sent long before the joiner came; the room kept them.
  EXPECT_EQ(DressingOf(carol, "PlayerIceNetwork"), kAlicesIce);
  EXPECT_EQ(PictureOn(carol, "PlayerIceNetwork", "Nice Guy"), true);
  EXPECT_EQ(PictureOn(carol, "PlayerIceNetwork", "Turn Down"), false);
  // The joiner's own hero wears its own save, nothing of the player who left.
  EXPECT_EQ(DressingOf(carol, "PlayerFireNetwork"), (Dressed{"Fireman Hat", "", ""}));
  EXPECT_EQ(PictureOn(carol, "PlayerFireNetwork", "Bear Hat"), false);
}

// Whether the parts of a hero are shown, as a device dumped them.
nlohmann::json PartsShown(const GamePlayer& player, const std::string& hero) {
  nlohmann::json out = nlohmann::json::object();
  for (const char* part : {"Head", "Body", "Sang"}) {
    const std::string path = hero + "/" + part;
    for (const auto& o : player.State().value("objects", nlohmann::json::array()))
      if (o["path"] == path) out[part] = o["active"];
  }
  return out;
}

TEST_F(OnlineMatchTest, EndToEndThePartnersDeathShowsItsHeroDeadOnTheOtherDeviceUntilItIsRevived) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  // Alice watches fire die: its hero is hidden while she is held, and back once revived.
  // She stops watching at the second death, held with the partner-paused panel up.
  alice.Start(HostScript("Alice", "Water") +
                  "until partner-near 4.5 30\n"
                  "until active FriendAds 40\n"
                  "until gone PlayerFireNetwork/Head 10\n"
                  "until gone FriendAds 40\n"
                  "until active PlayerFireNetwork/Head 10\n"
                  "until active FriendAds 40\n"
                  "wait 1s\n",
              FlatLevels::HostArgs());
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 60)) << alice.Log();
  const std::string dieAndWatch =
      "hold Left\n"
      "until active DieNetwork 20\n"
      "release Left\n"
      "click DieNetwork/Panel/Watch\n"
      "until gone DieNetwork 20\n"
      "until landed\n"
      "wait 1s\n";
  bob.Start(GuestScript("Bob") + "until partner-near 6.5 30\n" + dieAndWatch +
                "hold Left\nuntil active DieNetwork 20\nrelease Left\nwait 5s\n",
            FlatLevels::GuestArgs());
  ExpectScriptDone(alice);
  ExpectScriptDone(bob);
  EXPECT_EQ(alice.State()["game"]["IsMultiplayer.life"], 3);
  ASSERT_TRUE(alice.HasNamed("FriendAds")) << alice.Log();
  EXPECT_EQ(alice.FieldOfNamed("PlayerFireNetwork", "FireControllerNetwork", "shownDead"), true);
  EXPECT_EQ(PartsShown(alice, "PlayerFireNetwork"),
            (nlohmann::json{{"Head", false}, {"Body", false}, {"Sang", false}}));
  EXPECT_EQ(alice.FieldOfNamed("PlayerFireNetwork", "CapsuleCollider2D", "enabled"), false);
  // Alice's own hero is only held, never shown dead.
  EXPECT_EQ(PartsShown(alice, "PlayerIceNetwork"), (nlohmann::json{{"Head", true}, {"Sang", true}}));
  EXPECT_EQ(alice.FieldOfNamed("PlayerIceNetwork", "IceControllerNetwork", "shownDead"), false);
}

}  // namespace
}  // namespace ef::test
