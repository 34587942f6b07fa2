/*
 * Turns styled text into textures. Get builds a key from the text and the style values that affect
 * its pixels, and returns the kept texture if there is one. Otherwise the text is laid out, Render
 * paints its runs onto a transparent surface, and RecentTextures makes the texture and frees that
 * surface.
 */
#include "engine/render/text_cache.hpp"

#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <iterator>

#include "engine/render/font_library.hpp"

namespace ef {
namespace {

// 0 is left, 1 centre and 2 right.
int AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }

}  // namespace

SDL_Surface* TextCache::Render(const TextLayout& layout, const TextStyle& style) const {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(layout.width, 1), std::max(layout.height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  SDL_FillRect(target, nullptr, 0);
  // Must round as LayoutText does, or the last line would not fit the height computed there.
  int step = static_cast<int>(layout.lineHeight * style.lineSpacing + 0.5f);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    int column = AnchorColumn(style.anchor);
    int indent = column == 0 ? 0 : column == 1 ? (layout.width - line.width) / 2 : layout.width - line.width;
    for (const TextRun& run : line.runs) {
      TTF_Font* font = FontLibrary::Get().Font(run.face, style.pixelSize, style.bold);
      if (!font || run.utf8.empty()) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (!glyphs) continue;
      // Runs never overlap, so their pixels are copied as they are (no darkened edges).
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      // Puts all faces on one baseline: if the tallest ascent is 18 and this font's is 15, its
      // glyphs start 3 pixels lower.
      SDL_Rect at{indent + run.x, static_cast<int>(i) * step + layout.ascent - TTF_FontAscent(font),
                  glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, target, &at);
      SDL_FreeSurface(glyphs);
    }
  }
  return target;
}

Picture TextCache::Get(std::string_view text, const TextStyle& style) {
  if (!renderer_ || text.empty()) return {};
  key_.clear();
  // Only the anchor's column enters the key, as Render uses nothing else of it.
  fmt::format_to(std::back_inserter(key_), "{}{}{:f}/{:f}/{}|{}", style.pixelSize, style.bold ? "b" : "r",
                 style.wrapWidth, style.lineSpacing, AnchorColumn(style.anchor), text);
  if (Picture kept = images_.Find(key_)) return kept;
  TextLayout layout = LayoutText(text, style);
  // Nothing is kept for an empty layout, such as when the fonts are not ready, so the next call
  // tries again.
  if (layout.width == 0 || layout.height == 0) return {};
  return images_.Keep(renderer_, key_, Render(layout, style));
}

}  // namespace ef
