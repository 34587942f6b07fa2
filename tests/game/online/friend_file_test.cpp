/*
 * Checks friend lists at three levels: as text in memory through Serialize and Parse, as a file on
 * disk through Write and Read, and inside a FriendManager that must not report a friend it could
 * not save. The text is compared byte for byte, so a change of spacing, member order or escaping
 * fails here even if the list still reads back equal. The disk tests start without a folder, which
 * leaves making the parent folders to Write. A list that cannot be read comes back empty with an
 * error text, whether it came from memory or from disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.hpp"
#include "game/online/friend_list_file.hpp"
#include "game/online/friend_manager.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

namespace fs = std::filesystem;

// A friend folder of its own for each test, removed afterwards.
class FriendFileTest : public ::testing::Test {
 protected:
  // The process id and the test name are both part of the folder name, so tests running at the
  // same time in separate processes do not delete each other's files.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("ef-friends-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an earlier run that ended before TearDown may have left a folder
    // of the same name. Removing a path that does not exist is no error.
    fs::remove_all(folder);
    file = folder / "Friends" / "friendlist.json";
  }
  void TearDown() override { fs::remove_all(folder); }
  // Reads in binary so that the comparison sees the bytes as they are on disk. A file that cannot
  // be opened gives an empty string.
  std::string Contents() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Throws if the folder does not exist, so call it only after something was written there. The
  // order of the names is unspecified, which is why the tests compare a single name or just the
  // number of files.
  std::vector<fs::path> FolderFiles() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      names.push_back(entry.path().filename());
    return names;
  }
  fs::path folder, file;
};

// Each row is checked in both directions. The expected texts are raw strings, so \n in them is a
// backslash and a letter, while in the nicknames it is one control character. The surrogate row
// works out as U+1F525 less 0x10000 = 0xF525, whose upper ten bits 0x3D give d83d and whose lower
// ten bits 0x125 give dd25.
TEST(FriendFileFormat, WritesTheExactFormatThatOtherReadersExpect) {
  struct Case {
    const char* name;
    std::vector<MyFriend> friends;
    std::string written;
  } cases[] = {
      {"members in order, no spaces",
       {{"Bob", "ab12", false}},
       R"([{"nickname":"Bob","userID":"ab12","block":false}])"},
      {"block written as true", {{"Eve", "ff", true}}, R"([{"nickname":"Eve","userID":"ff","block":true}])"},
      {"list order kept",
       {{"Zed", "2", false}, {"Amy", "1", false}},
       R"([{"nickname":"Zed","userID":"2","block":false},{"nickname":"Amy","userID":"1","block":false}])"},
      {"short escapes",
       {{"q\"b\\n\nr\rt\tf\fb\b", "1", false}},
       R"([{"nickname":"q\"b\\n\nr\rt\tf\fb\b","userID":"1","block":false}])"},
      {"control and delete as \\u",
       {{std::string("a\x01z\x7f"), "1", false}},
       R"([{"nickname":"a\u0001z\u007f","userID":"1","block":false}])"},
      {"letters beyond ASCII as \\u",
       {{"Çağ", "1", false}},
       R"([{"nickname":"\u00c7a\u011f","userID":"1","block":false}])"},
      {"beyond the basic plane as a surrogate pair",
       {{"🔥", "1", false}},
       R"([{"nickname":"\ud83d\udd25","userID":"1","block":false}])"},
      {"slash stays plain", {{"a/b", "1", false}}, R"([{"nickname":"a/b","userID":"1","block":false}])"},
      {"empty list", {}, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(friend_file::Serialize(c.friends), c.written);
    std::vector<MyFriend> back;
    std::string error;
    ASSERT_TRUE(friend_file::Parse(c.written, back, error)) << error;
    EXPECT_EQ(back, c.friends);
  }
}

// One bad element refuses the whole list: in the row without a user id, Bob at element 0 is
// complete, yet the result is empty. Elements are counted from 0, so the second one is reported as
// element 1. An element that is no object gets the same message as a missing nickname.
TEST(FriendFileFormat, RefusesWhatIsNoFriendListAndSaysWhere) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"torn in the middle", R"([{"nickname":"Bob","userID":"ab)", "not JSON"},
      {"empty file", "", "not JSON"},
      {"an object, not a list", R"({"nickname":"Bob","userID":"1"})", "not a JSON array"},
      {"no user id", R"([{"nickname":"Bob","userID":"1"},{"nickname":"Amy"}])",
       "element 1: \"userID\" is missing or not a string"},
      {"no nickname", R"([{"userID":"1"}])", "element 0: \"nickname\" is missing or not a string"},
      {"nickname not a string", R"([{"nickname":7,"userID":"1"}])",
       "element 0: \"nickname\" is missing or not a string"},
      {"element not an object", R"(["Bob"])", "element 0: \"nickname\" is missing or not a string"},
      {"block not a flag", R"([{"nickname":"B","userID":"1","block":"yes"}])",
       "element 0: \"block\" is not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an entry in the list, so the check for empty shows that a failed Parse clears
    // what the caller passed in.
    std::vector<MyFriend> friends{{"left", "over", false}};
    std::string error;
    EXPECT_FALSE(friend_file::Parse(c.text, friends, error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(friends.empty());
  }
}

// When a user id appears twice in the text the first entry wins whole: Bobby's name and his block
// are both dropped, and Bob stays unblocked.
TEST(FriendFileFormat, ReadsAbsentBlockAsFalseAndKeepsOneEntryPerUserId) {
  std::vector<MyFriend> friends;
  std::string error;
  ASSERT_TRUE(friend_file::Parse(
      R"([{"nickname":"Bob","userID":"1"},{"nickname":"Bobby","userID":"1","block":true},{"nickname":"Amy","userID":"2","block":true}])",
      friends, error));
  EXPECT_EQ(friends, (std::vector<MyFriend>{{"Bob", "1", false}, {"Amy", "2", true}}));

  // An update keeps the entry's place in the list, so Robert stays ahead of Amy. Cat is passed in
  // as blocked and is stored as unblocked.
  friend_file::AddOrUpdate(friends, {"Robert", "1", false});
  friend_file::AddOrUpdate(friends, {"Cat", "3", true});
  EXPECT_EQ(friends, (std::vector<MyFriend>{{"Robert", "1", false}, {"Amy", "2", true}, {"Cat", "3", false}}))
      << "a known id is renamed, not added twice; a new friend starts unblocked";
}

TEST_F(FriendFileTest, ANonAsciiNicknameAndItsBlockSurviveTheDisk) {
  const std::vector<MyFriend> friends{{"Şule 冰火", "00ff", true}, {"Ana", "01", false}};
  ASSERT_EQ(friend_file::Write(file, friends), "");
  EXPECT_EQ(
      Contents(),
      R"([{"nickname":"\u015eule \u51b0\u706b","userID":"00ff","block":true},{"nickname":"Ana","userID":"01","block":false}])");
  const auto read = friend_file::Read(file);
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.friends, friends);
  EXPECT_EQ(FolderFiles(), std::vector<fs::path>{"friendlist.json"}) << "no temporary file is left";
}

// An empty list is stored as no file at all, although Serialize would give "[]". Reading then
// reports found as false with no error, which tells a missing file from a broken one.
TEST_F(FriendFileTest, DeletingTheLastFriendDeletesTheFile) {
  ASSERT_EQ(friend_file::Write(file, {{"Bob", "1", false}}), "");
  ASSERT_TRUE(fs::exists(file));
  ASSERT_EQ(friend_file::Write(file, {}), "");
  EXPECT_FALSE(fs::exists(file));
  const auto read = friend_file::Read(file);
  EXPECT_FALSE(read.found);
  EXPECT_TRUE(read.friends.empty());
  EXPECT_EQ(read.error, "");
}

TEST_F(FriendFileTest, ABrokenFileIsKeptAsideUntouchedAndReadsAsEmpty) {
  const std::string torn = R"([{"nickname":"Bob","userID":"1","block":fa)";
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before Read
  // opens the file.
  std::ofstream(file, std::ios::binary) << torn;
  const auto read = friend_file::Read(file);
  EXPECT_TRUE(read.found);
  EXPECT_TRUE(read.friends.empty());
  EXPECT_FALSE(fs::exists(file));
  ASSERT_FALSE(read.keptAside.empty());
  EXPECT_EQ(read.keptAside.parent_path(), file.parent_path());
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // name begins with this prefix. What follows the prefix is left open.
  EXPECT_EQ(read.keptAside.filename().string().rfind("friendlist.json.broken-", 0), 0u) << read.keptAside;
  std::ifstream aside(read.keptAside, std::ios::binary);
  std::stringstream kept;
  kept << aside.rdbuf();
  EXPECT_EQ(kept.str(), torn);
  EXPECT_NE(read.error.find("not JSON"), std::string::npos) << read.error;
  EXPECT_NE(read.error.find(file.string()), std::string::npos) << read.error;

  // The next save starts a new list beside the kept one.
  ASSERT_EQ(friend_file::Write(file, {{"Amy", "2", false}}), "");
  EXPECT_EQ(FolderFiles().size(), 2u);
}

// The second list is shorter than the first, so writing over the old bytes without cutting the
// file would leave a tail that this comparison catches.
TEST_F(FriendFileTest, AWriteReplacesTheWholeFile) {
  ASSERT_EQ(friend_file::Write(file, {{"A long nickname", "1", false}, {"Another", "2", false}}), "");
  ASSERT_EQ(friend_file::Write(file, {{"B", "3", false}}), "");
  EXPECT_EQ(Contents(), R"([{"nickname":"B","userID":"3","block":false}])");
}

// A friend the disk would not take is not a friend made: the manager says it failed
// and keeps the list as it is on disk, and a list that can be written takes the friend.
class FriendSaveTest : public test::GameFixture {};

TEST_F(FriendSaveTest, AFriendThatCannotBeWrittenIsNotReportedAsMade) {
  const fs::path folder = fs::temp_directory_path() / ("ef-friend-save-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A plain file stands where a folder is needed, so making folders below it fails even for a user
  // whom permissions would not stop.
  std::ofstream(folder / "not-a-folder") << "a file where the friends folder would be";
  struct Case {
    const char* name;
    fs::path file;
    bool saved;
  } cases[] = {
      {"a folder that cannot be made", folder / "not-a-folder" / "Friends" / "friendlist.json", false},
      {"a folder that can", folder / "Friends" / "friendlist.json", true}};
  for (const Case& c : cases) {
    // A manager for each row, so the first row's result cannot change the count in the second. The
    // path is set before SaveFriend, and then the return value, the list in memory and the file
    // must all agree.
    auto* manager = engine.CreateObject("Friends")->AddComponent<FriendManager>();
    manager->path = c.file.string();
    EXPECT_EQ(manager->SaveFriend({"Bob", std::string(64, 'b'), false}), c.saved) << c.name;
    EXPECT_EQ(manager->myFriends.size(), c.saved ? 1u : 0u) << c.name;
    EXPECT_EQ(fs::exists(c.file), c.saved) << c.name;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace ef
