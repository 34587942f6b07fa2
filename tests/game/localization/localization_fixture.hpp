/*
 * Gives localization tests a small world of their own: temporary language files, empty settings,
 * reset statics and an engine. LoadScene writes a scene file with the selector in front of the
 * test's objects, loads it and fills in selector. Log lines that report errors are collected so
 * that tests can count them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/statics.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/localization/change_localization.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef::test {

// Three tiny languages and a scene built from the objects a test lists.
class LocalizationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    Settings::Store().DeleteAll();
    SetLogSink([this](std::string_view line) {
      if (line.starts_with("ERROR: ")) errors.emplace_back(line);
    });
    // All three files keep the same four keys in the same order, since translations are matched by
    // line position. The doubled backslash puts a written backslash-n into the file, not a line
    // break.
    assets.Write("Resources/Langs/USA.txt",
                 "play=Play\nhint=Two\\nlines\nmap=MAP SELECTED: \nroom=[Playing]\n");
    assets.Write("Resources/Langs/TR.txt",
                 "play=Oyna\nhint=İki\\nsatır\nmap=SEÇİLEN HARİTA: \nroom=[Oynanıyor]\n");
    assets.Write("Resources/Langs/CN.txt", "play=开始游戏\nhint=两\\n行\nmap=已选地图： \nroom=[游戏中]\n");
  }
  void TearDown() override {
    SetLogSink(nullptr);
    Settings::Store().DeleteAll();
    ResetStatics();
  }
  // The language selector first, then the given objects; one frame runs every Start.
  void LoadScene(const std::string& objects) {
    // The objects are a comma-separated list without brackets. The joining comma is added only
    // when there are some, because JSON allows no trailing comma.
    assets.Write("scenes/langs.json", R"({"objects": [
      {"name": "Selector", "components": [{"type": "ChangeLocalization", "defaultLocalization": "USA"}]})" +
                                          (objects.empty() ? "" : ", " + objects) + "]}");
    ASSERT_TRUE(engine.LoadSceneNow("langs"));
    engine.Frame(0.02f);
    selector = GameObject::Find("Selector")->GetComponent<ChangeLocalization>();
  }
  // By path, hidden objects too.
  GameObject* Object(const std::string& path) {
    for (GameObject* go : engine.Objects())
      if (go->Path() == path) return go;
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  // An unknown path fails the test and gives null, as does a missing component.
  template <typename T>
  T* Get(const std::string& path) {
    GameObject* go = Object(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // Declared before the engine, so the engine is destroyed first and the files outlast it.
  TempAssets assets;
  Engine engine;
  // Null until LoadScene has succeeded.
  ChangeLocalization* selector = nullptr;
  std::vector<std::string> errors;
};

}  // namespace ef::test
