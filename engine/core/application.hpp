#pragma once

namespace ef {

// What the running program is and how it ends.
class Application {
 public:
  static inline bool isHeadless = false;
  static void Quit() { quitRequested_ = true; }
  static bool QuitRequested() { return quitRequested_; }
  static void ResetQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace ef
