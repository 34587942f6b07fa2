/*
 * Shows the first picture whose file name contains the selected language code. Start subscribes to
 * the selector and OnEnable refreshes directly, both ending in UpdatePicture.
 */
#include "game/localization/translate_picture.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "game/localization/translate_word.hpp"

namespace ef {
namespace {

std::string Lower(std::string text) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which non-ASCII
  // bytes can be in a signed char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "flags/bubble_TR" is named "bubble_TR": the folders do not take part.
std::string PictureName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void TranslatePicture::Awake() {
  if (!image) image = gameObject()->GetComponent<Image>();
}

void TranslatePicture::Start() {
  auto* selector = TranslateWord::FindSelector();
  if (!selector) return;
  subscription_.Subscribe(*selector, [this] { UpdatePicture(); });
  // Runs this component's new listener at once, and with it the others already on the selector.
  selector->onChangeLanguage.Invoke();
}

void TranslatePicture::UpdatePicture() {
  if (!image) return;
  std::string code = Lower(ChangeLocalization::GetCountry());
  for (const auto& picture : locations) {
    // Code "TR" becomes "tr" and is found in "bubble_tr". An empty code is found in any name, so
    // the first location is shown.
    if (Lower(PictureName(picture)).find(code) == std::string::npos) continue;
    image->sprite = picture;
    return;
  }
}

EF_COMPONENT(TranslatePicture) {
  t.Field("image", &TranslatePicture::image)
      .Field("locations", &TranslatePicture::locations)
      .Op("UpdatePicture", &TranslatePicture::UpdatePicture);
}

}  // namespace ef
