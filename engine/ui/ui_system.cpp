#include "engine/ui/ui_system.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/graphic.hpp"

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

// Like GameObject::Find, but also finds inactive objects, so a script can be told why
// it cannot press one.
GameObject* FindByPath(const std::string& path) {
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

UiSystem::~UiSystem() { SetPointerDriver(nullptr); }

void UiSystem::BeginFrame() { events_.Process(layout_.Run(ScreenSize())); }

std::string UiSystem::PressByPath(const std::string& path, PointerAction action) {
  GameObject* object = FindByPath(path);
  if (!object) return "no object \"" + path + "\"";
  return events_.Press(object, action, LayoutCanvases(ScreenSize()));
}

void UiSystem::Draw(Graphics& graphics) {
  for (const UiCanvasPass& pass : layout_.Run(graphics.Size())) {
    UiPainter painter(graphics, pass.space);
    for (const UiNode& node : pass.nodes) {
      graphics.SetClip(node.clipped ? &node.clip : nullptr);
      for (const auto& c : node.object->Components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Draw(painter);
        if (auto* d = dynamic_cast<UiDecorator*>(c.get())) d->DrawOver(painter);
      }
    }
  }
  graphics.SetClip(nullptr);
}

nlohmann::json UiSystem::DumpState() const {
  auto path = [](GameObject* go) { return go ? nlohmann::json(go->Path()) : nlohmann::json(); };
  return {{"selected", path(events_.selected())}, {"hovered", path(events_.hovered())}};
}

UiSystem* InstallUi(Engine& engine) {
  auto* ui = engine.AddSystem<UiSystem>();
  if (auto* renderer = engine.GetSystem<RenderSystem>())
    renderer->AddOverlay(kUiOverlayOrder, [ui](Graphics& graphics) { ui->Draw(graphics); });
  return ui;
}

}  // namespace ef
