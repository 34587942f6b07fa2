#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/input/input.hpp"

namespace ef {

// An input script drives a headless run, one command per line ('#' starts a comment):
//   wait 30            let 30 frames pass
//   wait 1.5s          let 1.5 seconds of frames pass (90 frames at 60 per second)
//   hold Right         keep a key down until it is released
//   hold Right 40      keep a key down for 40 frames, then release it
//   release Right
//   press Up           down for one frame
//   hold Pad2A         keys of the second (third, fourth) gamepad: Pad2A, Pad3Left...
//   click CanvasController/ButtonSwap   pointer down and up on a UI object
//   down CanvasController/ButtonA       pointer down on a UI object (held)
//   up CanvasController/ButtonA
//   until scene lv0 [SECONDS]           wait until that scene runs (30 seconds at most)
//   until active Canvas/PopEasy [SECONDS]
// Commands other than waits take no time; a script runs from the first frame.
// Frame counts are frames at 60 per second: a run at another rate waits as long.
// The game adds closed-loop steps of its own ("walk 12.5", "until won") with
// RegisterScriptCommand; such a step runs every frame until it is done.
class ScriptStep {
 public:
  virtual ~ScriptStep() = default;
  // Called once per frame, before the frame's updates; true when the step is done.
  // Setting error stops the script.
  virtual bool Run(std::string& error) = 0;
  // How long the step may take, and what to say when it takes longer.
  virtual int TimeoutFrames() const;
  virtual std::string TimeoutMessage() const;
};

// Makes a step from the words after the verb; null with error set when they do not fit.
using ScriptStepFactory =
    std::function<std::unique_ptr<ScriptStep>(const std::vector<std::string>& words, std::string& error)>;
void RegisterScriptCommand(const std::string& verb, ScriptStepFactory factory);

// A step that is not done after this many frames stops the script with an error.
constexpr int kScriptStepTimeoutFrames = 1800;

// "until NAME WORDS... [SECONDS]" waits until a named condition holds, and stops the
// script when it still does not after SECONDS (30 unless given). A condition takes a
// fixed number of words; "scene NAME" and "active PATH" are built in, and the game adds
// its own ("won").
using UntilPredicate = std::function<bool()>;
using UntilFactory = std::function<UntilPredicate(const std::vector<std::string>& words, std::string& error)>;
void RegisterUntilCondition(const std::string& name, int words, UntilFactory factory);

struct InputCommand {
  enum class Kind { Wait, Hold, Release, Press, Click, PointerDown, PointerUp, Step } kind;
  std::shared_ptr<ScriptStep> step;
  Key key = Key::Count;
  int pad = 0;  // for a gamepad button: which gamepad
  std::string path;
  int frames = 0;
  int line = 0;
};

struct InputScript {
  std::vector<InputCommand> commands;
};

// Parses the text; on failure returns false with "file:line: message" in error.
bool ParseInputScript(const std::string& text, const std::string& file, InputScript& script,
                      std::string& error);

enum class PointerAction { Click, Down, Up };

// Presses UI objects by path; the UI layer installs it. Returns "" or what went wrong.
using PointerDriver = std::function<std::string(const std::string& path, PointerAction action)>;
void SetPointerDriver(PointerDriver driver);
// Presses a UI object through the installed driver; "" or what went wrong.
std::string DrivePointer(const std::string& path, PointerAction action);

// Clears the input edges at the start of each frame (every run has one).
class InputFrameSystem : public System {
 public:
  int Order() const override { return -1000; }
  void BeginFrame() override { Input::NewFrame(); }
};

// Plays a script, one step per frame, right after the input edges are cleared.
class InputScriptPlayer : public System {
 public:
  InputScriptPlayer(InputScript script, std::string file, float framesPerSecond = 60)
      : script_(std::move(script)), file_(std::move(file)), framesPerSecond_(framesPerSecond) {}
  int Order() const override { return -900; }
  void BeginFrame() override;
  bool Finished() const {
    return stopped_ || (next_ >= script_.commands.size() && waitLeft_ == 0 && releases_.empty() && !running_);
  }
  const std::vector<std::string>& Errors() const { return errors_; }
  std::string StateName() const override { return "input"; }
  nlohmann::json DumpState() const override;

 private:
  struct TimedRelease {
    Key key;
    int pad;
    int framesLeft;
  };
  // A count of frames at 60 per second, in frames of this run.
  int Scaled(int frames) const;
  void Execute(const InputCommand& c);
  bool RunStep();  // true when the current step is done (or there is none)
  void Fail(int line, const std::string& message);

  InputScript script_;
  std::string file_;
  size_t next_ = 0;
  int waitLeft_ = 0;
  std::vector<TimedRelease> releases_;
  std::vector<std::string> errors_;
  const InputCommand* running_ = nullptr;
  int runningFrames_ = 0;
  bool stopped_ = false;
  float framesPerSecond_;
};

}  // namespace ef
