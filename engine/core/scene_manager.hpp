#pragma once

#include <string>

namespace ef {

struct Scene {
  std::string name;
  int buildIndex = -1;
};

// The scene calls the game makes; loads happen at the start of the next frame.
class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static Scene GetActiveScene();
  static int SceneCountInBuildSettings();
};

}  // namespace ef
