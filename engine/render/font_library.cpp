/*
 * Asks fontconfig once, in the constructor, which font files to use, then opens them through
 * SDL_ttf at each size and weight when first wanted. Font keeps every opened font until the
 * library is destroyed, so callers must not close one. FaceFor walks the faces in order and so
 * decides which font draws a character. If SDL_ttf or fontconfig does not start, the face list
 * stays empty and Ready is false.
 */
#include "engine/render/font_library.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/core/log.hpp"

namespace ef {
namespace {

// The file and face index fontconfig picks for a pattern such as "DejaVu Sans:bold".
bool Lookup(const char* pattern, const char* wantedFamily, std::string& file, int& index) {
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, query, &result);
  bool found = false;
  FcChar8 *path = nullptr, *family = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    FcPatternGetString(match, FC_FAMILY, 0, &family);
    // fontconfig always answers with something; only the wanted family will do, or
    // for a language query any face that covers the language.
    found = !wantedFamily || (family && std::string(reinterpret_cast<char*>(family)) == wantedFamily);
    // Filled in even when the family is wrong: the constructor falls back on this substitute for
    // the regular face. The strings belong to the match, so they are copied before it is
    // destroyed.
    file = reinterpret_cast<char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(query);
  return found;
}

}  // namespace

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    LogError("text: SDL_ttf did not start: {}", TTF_GetError());
    return;
  }
  if (!FcInit()) {
    LogError("text: fontconfig did not start");
    return;
  }
  Face main, cjk;
  if (!Lookup("DejaVu Sans", "DejaVu Sans", main.regular, main.regularIndex)) {
    LogError("text: font \"DejaVu Sans\" not found (package fonts-dejavu-core); using \"{}\"", main.regular);
    if (main.regular.empty()) return;
  }
  // A failed lookup has already written some other font's file into main.bold, so both file and
  // index are replaced by the regular ones.
  if (!Lookup("DejaVu Sans:bold", "DejaVu Sans", main.bold, main.boldIndex)) {
    main.bold = main.regular;
    main.boldIndex = main.regularIndex;
  }
  faces_.push_back(main);
  // The second query runs only when the named font is missing, and overwrites what the first one
  // left.
  if (Lookup("WenQuanYi Micro Hei", "WenQuanYi Micro Hei", cjk.regular, cjk.regularIndex) ||
      Lookup(":lang=zh-cn", nullptr, cjk.regular, cjk.regularIndex)) {
    cjk.bold = cjk.regular;
    cjk.boldIndex = cjk.regularIndex;
    // When the main face came from the same file, a second entry would add nothing.
    if (cjk.regular != main.regular) faces_.push_back(cjk);
  } else {
    LogError("text: no Chinese font found (package fonts-wqy-microhei)");
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Font(int face, int pixelSize, bool bold) {
  if (face < 0 || face >= FaceCount()) return nullptr;
  // Clamped before the key is made, so sizes 600 and 512 share one open font.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_tuple(face, pixelSize, bold);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const Face& f = faces_[face];
  TTF_Font* font = TTF_OpenFontIndex(bold ? f.bold.c_str() : f.regular.c_str(), pixelSize,
                                     bold ? f.boldIndex : f.regularIndex);
  if (!font) LogError("text: {} not opened: {}", bold ? f.bold : f.regular, TTF_GetError());
  // A failed open is stored as null too, so it is logged once and not tried again for every
  // character.
  open_[key] = font;
  return font;
}

int FontLibrary::FaceFor(std::uint32_t codepoint, int pixelSize, bool bold) {
  for (int face = 0; face < FaceCount(); ++face) {
    TTF_Font* font = Font(face, pixelSize, bold);
    if (font && TTF_GlyphIsProvided32(font, codepoint)) return face;
  }
  return -1;
}

}  // namespace ef
