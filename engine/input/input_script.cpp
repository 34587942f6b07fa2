/*
 * Turns script text into a list of commands and plays that list back frame by frame into Input and
 * the pointer driver. ParseInputScript looks first for "until", then for registered verbs, then
 * for the built-in ones, so verbs and conditions must be registered before a script is parsed.
 * InputScriptPlayer::BeginFrame then ends timed holds, counts down a wait, runs the unfinished
 * step and executes commands until one takes time. A failed pointer press only records an error,
 * while a step that fails or times out stops the script.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {
namespace {

constexpr double kUntilDefaultSeconds = 30;

// Each engine's UI is pressed by its own scripts.
PointerDriver& Driver() {
  static PerEngine<PointerDriver> driver;
  return driver.Value();
}

// Built on the first call, so a registration made during static initialisation finds the map
// ready.
std::map<std::string, ScriptStepFactory>& StepFactories() {
  static std::map<std::string, ScriptStepFactory> factories;
  return factories;
}

// Takes a count such as "30" or seconds such as "1.5s" (90 frames). The number must fill the word,
// so "30x" is refused, and frames stays untouched on failure.
bool ParseFrames(const std::string& word, int& frames) {
  try {
    size_t used = 0;
    if (!word.empty() && word.back() == 's') {
      double seconds = std::stod(word.substr(0, word.size() - 1), &used);
      // The same bound as frame counts; it also turns away "nan" and "inf".
      if (used != word.size() - 1 || !(seconds >= 0 && seconds <= 10'000'000 / 60.0)) return false;
      // A part of a frame rounds up: 0.01s is 0.6 frames and gives 1. The small subtraction keeps
      // rounding noise just above a whole number from adding a frame.
      frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-9));
      return true;
    }
    long n = std::stol(word, &used);
    if (used != word.size() || n < 0 || n > 10'000'000) return false;
    frames = static_cast<int>(n);
    return true;
  } catch (...) {
    // stod and stol throw when the word is empty, holds no number or holds one out of range.
    return false;
  }
}

// "Left", or "Pad2A" for the second gamepad's A.
bool ParseKey(const std::string& word, Key& key, int& pad) {
  pad = 0;
  std::string name = word;
  // The digit counts gamepads from 1 and pad counts from 0, so "Pad2A" gives pad 1 and the name
  // "PadA". "Pad1A" is not split and is looked up as it stands.
  if (name.size() > 4 && name.rfind("Pad", 0) == 0 && name[3] >= '2' && name[3] < '1' + kMaxGamepads) {
    pad = name[3] - '1';
    name.erase(3, 1);
  }
  auto k = KeyFromName(name);
  if (!k || (pad > 0 && !IsPadButton(*k))) return false;
  key = *k;
  return true;
}

// The first gamepad's buttons go through SetKey just as keyboard keys do; only higher pads carry a
// number.
void SetScriptKey(Key key, int pad, bool down) {
  if (pad > 0)
    Input::SetPadButton(pad, key, down);
  else
    Input::SetKey(key, down);
}

struct UntilKind {
  // The exact number of words after the name, which lets MakeUntil tell a trailing timeout from an
  // argument.
  int words;
  UntilFactory factory;
};

std::map<std::string, UntilKind>& UntilKinds() {
  static std::map<std::string, UntilKind> kinds;
  return kinds;
}

// Polls a condition. Run never sets an error, so the step ends when the condition holds or when
// its time is up.
class UntilStep : public ScriptStep {
 public:
  UntilStep(std::string what, UntilPredicate holds, double seconds)
      : what_(std::move(what)), holds_(std::move(holds)), seconds_(seconds) {}
  bool Run(std::string&) override { return holds_(); }
  // Stays in frames at 60 per second, since RunStep scales the limit to the run's own rate.
  int TimeoutFrames() const override { return static_cast<int>(std::ceil(seconds_ * 60 - 1e-9)); }
  std::string TimeoutMessage() const override {
    return fmt::format("until {}: still not so after {} seconds", what_, seconds_);
  }

 private:
  std::string what_;
  UntilPredicate holds_;
  double seconds_;
};

// The trailing s is optional here, so "5" and "5s" mean the same. Zero is refused, and the upper
// bound keeps the later frame count within an int.
bool ParseSeconds(const std::string& word, double& seconds) {
  try {
    size_t used = 0;
    std::string number = !word.empty() && word.back() == 's' ? word.substr(0, word.size() - 1) : word;
    seconds = std::stod(number, &used);
    return used == number.size() && seconds > 0 && seconds <= 10'000'000 / 60.0;
  } catch (...) {
    return false;
  }
}

// The words come without the verb: for "scene lv0 5s" the condition is "scene", needed is 2 and
// the third word is the timeout.
std::unique_ptr<ScriptStep> MakeUntil(const std::vector<std::string>& words, std::string& error) {
  std::string known;
  for (const auto& [name, kind] : UntilKinds()) known += (known.empty() ? "" : ", ") + name;
  auto kind = words.empty() ? UntilKinds().end() : UntilKinds().find(words[0]);
  if (kind == UntilKinds().end()) {
    error = "takes one of " + known;
    return nullptr;
  }
  size_t needed = 1 + static_cast<size_t>(kind->second.words);
  double seconds = kUntilDefaultSeconds;
  if (words.size() < needed || words.size() > needed + 1 ||
      (words.size() == needed + 1 && !ParseSeconds(words.back(), seconds))) {
    error = words[0] + " takes " + std::to_string(kind->second.words) + " word(s) and then seconds at most";
    return nullptr;
  }
  std::vector<std::string> args(words.begin() + 1, words.begin() + static_cast<long>(needed));
  UntilPredicate holds = kind->second.factory(args, error);
  // An empty predicate means the factory refused the words; its reason is already in error.
  if (!holds) return nullptr;
  std::string what;
  for (size_t i = 0; i < needed; ++i) what += (i ? " " : "") + words[i];
  return std::make_unique<UntilStep>(what, std::move(holds), seconds);
}

}  // namespace

int ScriptStep::TimeoutFrames() const { return kScriptStepTimeoutFrames; }

std::string ScriptStep::TimeoutMessage() const {
  // The call is virtual, so a step that overrides only TimeoutFrames still reports its own limit,
  // unscaled.
  return "step not done after " + std::to_string(TimeoutFrames()) + " frames";
}

void RegisterUntilCondition(const std::string& name, int words, UntilFactory factory) {
  UntilKinds()[name] = {words, std::move(factory)};
}

void SetPointerDriver(PointerDriver driver) { Driver() = std::move(driver); }

std::string DrivePointer(const std::string& path, PointerAction action) {
  if (!Driver()) return "no UI to press \"" + path + "\"";
  return Driver()(path, action);
}

// Registered verbs are looked up before the built-in ones, so registering "wait" replaces it;
// "until" is handled earlier and cannot be replaced. A second registration replaces the first.
void RegisterScriptCommand(const std::string& verb, ScriptStepFactory factory) {
  StepFactories()[verb] = std::move(factory);
}

// Commands are appended as lines are read, so after a failure script still holds those from before
// the bad line.
bool ParseInputScript(const std::string& text, const std::string& file, InputScript& script,
                      std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& message) {
    error = file + ":" + std::to_string(number) + ": " + message;
    return false;
  };
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so messages match the line in the text.
    ++number;
    // Cuts at the first '#' anywhere, and words split at whitespace, so an object path can contain
    // neither.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream wordStream(line);
    std::vector<std::string> words;
    for (std::string w; wordStream >> w;) words.push_back(w);
    if (words.empty()) continue;
    const std::string& verb = words[0];
    InputCommand c;
    c.line = number;
    if (verb == "until") {
      std::string why;
      // The step is made once, here, so bad arguments are reported before any frame plays.
      auto step = MakeUntil({words.begin() + 1, words.end()}, why);
      if (!step) return fail("until: " + why);
      c.kind = InputCommand::Kind::Step;
      c.step = std::move(step);
      script.commands.push_back(std::move(c));
      continue;
    }
    if (auto custom = StepFactories().find(verb); custom != StepFactories().end()) {
      std::string why;
      auto step = custom->second({words.begin() + 1, words.end()}, why);
      if (!step) return fail(verb + ": " + why);
      c.kind = InputCommand::Kind::Step;
      c.step = std::move(step);
      script.commands.push_back(std::move(c));
      continue;
    }
    if (words.size() > 3) return fail("too many words");
    std::string arg = words.size() > 1 ? words[1] : "", extra = words.size() > 2 ? words[2] : "";
    if (verb == "wait") {
      c.kind = InputCommand::Kind::Wait;
      if (arg.empty() || !extra.empty() || !ParseFrames(arg, c.frames))
        return fail("wait takes a frame count or seconds such as 1.5s");
    } else if (verb == "hold" || verb == "release" || verb == "press") {
      if (!ParseKey(arg, c.key, c.pad)) return fail("unknown key \"" + arg + "\"");
      c.kind = verb == "hold"      ? InputCommand::Kind::Hold
               : verb == "release" ? InputCommand::Kind::Release
                                   : InputCommand::Kind::Press;
      if (!extra.empty()) {
        // Zero is refused because Execute takes 0 frames to mean a hold without a timed release.
        if (verb != "hold" || !ParseFrames(extra, c.frames) || c.frames == 0)
          return fail("only hold takes a duration, and it must be more than 0");
      }
    } else if (verb == "click" || verb == "down" || verb == "up") {
      if (arg.empty() || !extra.empty()) return fail(verb + " takes one object path");
      c.kind = verb == "click"  ? InputCommand::Kind::Click
               : verb == "down" ? InputCommand::Kind::PointerDown
                                : InputCommand::Kind::PointerUp;
      c.path = arg;
    } else {
      return fail("unknown command \"" + verb + "\"");
    }
    script.commands.push_back(std::move(c));
  }
  return true;
}

void InputScriptPlayer::Fail(int line, const std::string& message) {
  errors_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
  LogErrorLine(errors_.back());
}

// At 30 frames per second 90 becomes 45. A count above 0 never becomes 0, so a short wait still
// takes a frame at a low rate.
int InputScriptPlayer::Scaled(int frames) const {
  if (frames == 0 || framesPerSecond_ == 60) return frames;
  return std::max(1, static_cast<int>(std::lround(frames * static_cast<double>(framesPerSecond_) / 60.0)));
}

// False means the step needs another frame or has just stopped the script; either way BeginFrame
// must not go on to the next command.
bool InputScriptPlayer::RunStep() {
  if (!running_) return true;
  std::string error;
  bool done = running_->step->Run(error);
  // Only unfinished runs count: with a scaled limit of 1800 the error comes on the 1801st, so a
  // step may still finish on the run before.
  if (error.empty() && !done && ++runningFrames_ > Scaled(running_->step->TimeoutFrames()))
    error = running_->step->TimeoutMessage();
  if (!error.empty()) {
    Fail(running_->line, error);
    stopped_ = true;
    running_ = nullptr;
    return false;
  }
  if (done) running_ = nullptr;
  return done;
}

void InputScriptPlayer::Execute(const InputCommand& c) {
  auto pointer = [&](PointerAction action) {
    if (auto err = DrivePointer(c.path, action); !err.empty()) Fail(c.line, err);
  };
  switch (c.kind) {
    case InputCommand::Kind::Wait:
      waitLeft_ = Scaled(c.frames);
      break;
    case InputCommand::Kind::Hold:
      SetScriptKey(c.key, c.pad, true);
      if (c.frames > 0) {
        // The script waits as long as the key is held: after "hold Right 40" the key goes up and
        // the next command runs in the same frame, 40 frames on.
        releases_.push_back({c.key, c.pad, Scaled(c.frames)});
        waitLeft_ = Scaled(c.frames);
      }
      break;
    case InputCommand::Kind::Release:
      SetScriptKey(c.key, c.pad, false);
      break;
    case InputCommand::Kind::Press:
      SetScriptKey(c.key, c.pad, true);
      // Not scaled: the key goes up at the start of the next frame at any rate. The script does
      // not wait for it, so following commands run in this same frame.
      releases_.push_back({c.key, c.pad, 1});
      break;
    case InputCommand::Kind::Click:
      pointer(PointerAction::Click);
      break;
    case InputCommand::Kind::PointerDown:
      pointer(PointerAction::Down);
      break;
    case InputCommand::Kind::PointerUp:
      pointer(PointerAction::Up);
      break;
    case InputCommand::Kind::Step:
      // Points into script_.commands, which must not change while a step runs. BeginFrame gives
      // the step its first run right after this, in the same frame.
      running_ = &c;
      runningFrames_ = 0;
      break;
  }
}

void InputScriptPlayer::BeginFrame() {
  // Comes before the stopped_ check so that timed keys still go up after an error, and before the
  // commands so that an old release cannot undo a new hold of the same key.
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (--it->framesLeft <= 0) {
      SetScriptKey(it->key, it->pad, false);
      it = releases_.erase(it);
    } else {
      ++it;
    }
  }
  if (stopped_) return;
  // With 2 left this frame counts down to 1 and returns; the next reaches 0 and goes on to the
  // commands.
  if (waitLeft_ > 0 && --waitLeft_ > 0) return;
  if (!RunStep()) return;
  // Commands that take no time all run in one frame, up to the first wait, timed hold or
  // unfinished step.
  while (!stopped_ && waitLeft_ == 0 && next_ < script_.commands.size()) {
    Execute(script_.commands[next_++]);
    if (!RunStep()) return;
  }
}

nlohmann::json InputScriptPlayer::DumpState() const {
  return {{"file", file_}, {"finished", Finished()}, {"errors", errors_}};
}

}  // namespace ef
