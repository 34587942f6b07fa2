/*
 * Lays out the canvases at the start of a frame for the event system, then lays them out again to
 * draw them through an overlay callback on the renderer. Both passes share one CanvasLayout, so
 * the list from one run is valid only until the next. The constructor also registers script
 * commands: a command's lambda checks the words and returns a step or an error, and the steps that
 * name an object look it up only when they run.
 */
#include "engine/ui/ui_system.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {
namespace {

// "type Hello there" adds the words, one space apart, to this frame's typed text.
class TypeStep : public ScriptStep {
 public:
  explicit TypeStep(std::string text) : text_(std::move(text)) {}
  bool Run(std::string&) override {
    Input::AddText(text_);
    return true;
  }

 private:
  std::string text_;
};

constexpr int kUiOverlayOrder = 100;
// The focus ring: warm gold over a dark rim, so it reads on light and dark buttons.
constexpr Color kFocusColor{1.f, 0.76f, 0.24f, 1};
constexpr Color kFocusRim{0.08f, 0.09f, 0.13f, 0.8f};
// In canvas units; DrawFocus multiplies them by the scale of the focused object's canvas.
constexpr float kFocusGap = 5, kFocusWidth = 4, kFocusCorner = 14;

// "select Panel/Region 2" picks entry 2 of a drop-down, as a player choosing it would.
class SelectStep : public ScriptStep {
 public:
  SelectStep(std::string path, int entry) : path_(std::move(path)), entry_(entry) {}
  // Run returns true in every case and reports a failure through error alone. The command refuses
  // negative entries before it makes the step, so only the upper bound is tested here.
  bool Run(std::string& error) override {
    GameObject* go = GameObject::FindByPath(path_, true);
    auto* dropdown = go ? go->GetComponent<Dropdown>() : nullptr;
    if (!dropdown)
      error = "no drop-down \"" + path_ + "\"";
    else if (!dropdown->IsInteractable())
      error = "drop-down \"" + path_ + "\" cannot be used now";
    else if (entry_ >= static_cast<int>(dropdown->options.size()))
      error = "drop-down \"" + path_ + "\" has " + std::to_string(dropdown->options.size()) + " entries";
    else
      dropdown->SetValue(entry_);
    return true;
  }

 private:
  std::string path_;
  int entry_;
};

// "scroll Panel/List -3" turns the wheel three notches towards the player over the
// middle of the object, as a mouse there would.
class ScrollStep : public ScriptStep {
 public:
  ScrollStep(std::string path, float notches) : path_(std::move(path)), notches_(notches) {}
  bool Run(std::string& error) override {
    GameObject* go = GameObject::FindByPath(path_, true);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt || !go->activeInHierarchy()) {
      error = "no shown object \"" + path_ + "\" to scroll over";
      return true;
    }
    ScreenRect r = rt->ScreenRectangle();
    // AddScroll takes no position, so the pointer is moved to the middle of the object first.
    Input::SetPointer({r.x + r.w / 2, r.y + r.h / 2});
    Input::AddScroll(notches_);
    return true;
  }

 private:
  std::string path_;
  float notches_;
};

// A rounded rectangle as a closed line.
std::vector<Vec2> RoundedOutline(const ScreenRect& r, float corner) {
  std::vector<Vec2> points;
  // A corner larger than half the shorter side would make neighbouring arcs overlap; on a 20×100
  // rectangle a corner of 14 is cut to 10.
  corner = std::min({corner, r.w / 2, r.h / 2});
  // Clockwise on screen from the top right, since y points down here. The arcs below rely on this
  // order.
  const Vec2 centres[4] = {{r.x + r.w - corner, r.y + corner},
                           {r.x + r.w - corner, r.y + r.h - corner},
                           {r.x + corner, r.y + r.h - corner},
                           {r.x + corner, r.y + corner}};
  constexpr int kSteps = 6;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= kSteps; ++i) {
      // Each corner sweeps a quarter turn, starting at -90° for c = 0, which is straight up on
      // screen. Halfway through that corner, at i = 3, the angle is -45°.
      float a = static_cast<float>(M_PI) / 2 * (static_cast<float>(c) - 1 + static_cast<float>(i) / kSteps);
      points.push_back({centres[c].x + corner * std::cos(a), centres[c].y + corner * std::sin(a)});
    }
  // Repeating the first point closes the line: 4 × 7 + 1 = 29 points.
  points.push_back(points.front());
  return points;
}

// Like GameObject::Find, but also finds inactive objects, so a script can be told why
// it cannot press one.
GameObject* FindByPath(const std::string& path) {
  // The part before the first slash is matched against root names and the rest is looked up below
  // that root. When several roots share the name, a root without the rest of the path is passed
  // over and the next one is tried.
  auto slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (GameObject* root : Engine::Instance().Roots()) {
    if (root->name != rootName) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

UiSystem::UiSystem() {
  RegisterScriptCommand("select", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    // Stays -1 unless there are exactly two words and the second is a number to its last
    // character: "2" gives 2, while "2x" stops at used = 1 and is reset. std::stoi throws when
    // there is no number or it does not fit; the empty catch leaves -1, so every bad form ends in
    // the same message.
    int entry = -1;
    try {
      size_t used = 0;
      if (words.size() == 2) {
        entry = std::stoi(words[1], &used);
        if (used != words[1].size()) entry = -1;
      }
    } catch (...) {
    }
    if (entry < 0)
      error = "select takes a drop-down's path and the entry's number from 0";
    else
      step = std::make_unique<SelectStep>(words[0], entry);
    return step;
  });
  RegisterScriptCommand("scroll", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    // Here 0 marks a bad count, so a scroll of 0 notches is refused like unreadable text.
    float notches = 0;
    try {
      size_t used = 0;
      if (words.size() == 2) {
        notches = std::stof(words[1], &used);
        if (used != words[1].size()) notches = 0;
      }
    } catch (...) {
    }
    if (notches == 0)
      error = "scroll takes an object's path and the wheel notches (up is positive)";
    else
      step = std::make_unique<ScrollStep>(words[0], notches);
    return step;
  });
  SetPointerDriver(
      [this](const std::string& path, PointerAction action) { return PressByPath(path, action); });
  RegisterScriptCommand("type", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    if (words.empty()) {
      error = "type takes the text to type";
      return step;
    }
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    step = std::make_unique<TypeStep>(text);
    return step;
  });
}

// The driver's lambda holds this pointer, so it has to be taken back before the system goes away.
UiSystem::~UiSystem() { SetPointerDriver(nullptr); }

void UiSystem::BeginFrame() {
  const auto& canvases = layout_.Run(ScreenSize());
  events_.Process(canvases);
  events_.Navigate(canvases);
}

std::string UiSystem::PressByPath(const std::string& path, PointerAction action) {
  GameObject* object = FindByPath(path);
  if (!object) return "no object \"" + path + "\"";
  // A separate layout, so a scripted press does not rewrite the list held by layout_.
  return events_.Press(object, action, LayoutCanvases(ScreenSize()));
}

void UiSystem::Draw(Graphics& graphics) {
  // Laid out anew because objects may have moved, appeared or gone since BeginFrame, and this size
  // comes from the graphics being drawn to.
  for (const UiCanvasPass& pass : layout_.Run(graphics.Size())) {
    UiPainter painter(graphics, pass.space);
    for (const UiNode& node : pass.nodes) {
      // Set for each node, so an unclipped node lifts the clip left by the one before.
      graphics.SetClip(node.clipped ? &node.clip : nullptr);
      for (const auto& c : node.object->Components()) {
        if (!c->isActiveAndEnabled()) continue;
        // A component that is both a Graphic and a UiDecorator draws itself first and its
        // decoration second. As parents come before children in the list, the decoration still
        // lies under the object's children.
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Draw(painter);
        if (auto* d = dynamic_cast<UiDecorator*>(c.get())) d->DrawOver(painter);
      }
    }
  }
  // Without this the last node's clip would also cut the focus ring.
  graphics.SetClip(nullptr);
  DrawFocus(graphics);
}

void UiSystem::DrawFocus(Graphics& graphics) {
  GameObject* focused = events_.selected();
  // The order matters: focused is dereferenced only after ShowsFocus has returned true, so that
  // answer has to imply a selected object.
  if (!events_.ShowsFocus() || !focused->activeInHierarchy()) return;
  auto* rt = focused->GetComponent<RectTransform>();
  if (!rt) return;
  float scale = rt->canvasSpace().scale;
  ScreenRect r = rt->ScreenRectangle();
  float gap = kFocusGap * scale;
  ScreenRect ring{r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap};
  // The rim goes first and is 3 units wider than the gold line, 7 against 4, so 1.5 units of it
  // show on each side.
  graphics.DrawPolyline(RoundedOutline(ring, kFocusCorner * scale), (kFocusWidth + 3) * scale, kFocusRim);
  graphics.DrawPolyline(RoundedOutline(ring, kFocusCorner * scale), kFocusWidth * scale, kFocusColor);
}

nlohmann::json UiSystem::DumpState() const {
  // No object becomes a JSON null, not an empty path.
  auto path = [](GameObject* go) { return go ? nlohmann::json(go->Path()) : nlohmann::json(); };
  return {{"selected", path(events_.selected())}, {"hovered", path(events_.hovered())}};
}

void UiSystem::DescribeObject(const GameObject& object, nlohmann::ordered_json& entry) const {
  entry["focused"] = events_.selected() == &object;
}

UiSystem* InstallUi(Engine& engine) {
  auto* ui = engine.AddSystem<UiSystem>();
  // Without a renderer the system still lays out and handles events; it just has no overlay that
  // draws it. The callback keeps the plain ui pointer, so the system must live as long as the
  // overlay can be called.
  if (auto* renderer = engine.GetSystem<RenderSystem>())
    renderer->AddOverlay(kUiOverlayOrder, [ui](Graphics& graphics) { ui->Draw(graphics); });
  return ui;
}

}  // namespace ef
