/*
 * Breaks UTF-8 text into lines of runs, each run drawn with a single font face. LayoutText decodes
 * the text, picks a face for each character and splits it into paragraphs at newlines. LineBuilder
 * then gathers glyphs into a pending line and flushes it into the layout when the next word would
 * not fit or the paragraph ends. The line metrics and total height come last, once the number of
 * lines is known.
 */
#include "engine/render/text_layout.hpp"

#include <algorithm>

#include "engine/render/font_library.hpp"

namespace ef {
namespace {

bool IsCjk(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

struct Glyph {
  std::uint32_t code;
  int face;
};

// Lays out one paragraph; the line-breaking unit is a word with its trailing spaces,
// or a single CJK character.
class LineBuilder {
 public:
  LineBuilder(const TextStyle& style, TextLayout& out) : style_(style), out_(out) {}

  // "ab cd" is split into "ab " and "cd". An empty paragraph still flushes, so a blank line in the
  // text keeps its place.
  void Paragraph(const std::vector<Glyph>& glyphs) {
    size_t i = 0;
    while (i < glyphs.size()) {
      size_t end = i + 1;
      if (!IsCjk(glyphs[i].code)) {
        while (end < glyphs.size() && glyphs[end].code != ' ' && glyphs[end - 1].code != ' ' &&
               !IsCjk(glyphs[end].code))
          ++end;
        while (end < glyphs.size() && glyphs[end].code == ' ') ++end;
      }
      Word({glyphs.begin() + i, glyphs.begin() + end});
      i = end;
    }
    Flush();
  }

 private:
  // Measures whole stretches of one face rather than single glyphs, so that kerning between them
  // counts. A face without a font adds no width.
  int Measure(const std::vector<Glyph>& glyphs, bool trimSpaces) const {
    size_t n = glyphs.size();
    if (trimSpaces)
      while (n > 0 && glyphs[n - 1].code == ' ') --n;
    int width = 0;
    for (size_t i = 0; i < n;) {
      std::string run;
      int face = glyphs[i].face;
      for (; i < n && glyphs[i].face == face; ++i) AppendUtf8(run, glyphs[i].code);
      int w = 0, h = 0;
      if (TTF_Font* font = FontLibrary::Get().Font(face, style_.pixelSize, style_.bold))
        TTF_SizeUTF8(font, run.c_str(), &w, &h);
      width += w;
    }
    return width;
  }

  void Word(const std::vector<Glyph>& word) {
    if (style_.wrapWidth > 0 && !line_.empty()) {
      auto joined = line_;
      joined.insert(joined.end(), word.begin(), word.end());
      // Trailing spaces are left out, so a space at the end of a word cannot push that word to the
      // next line.
      if (Measure(joined, true) > style_.wrapWidth) Flush();
    }
    if (style_.wrapWidth > 0 && line_.empty() && word.size() > 1 && Measure(word, true) > style_.wrapWidth) {
      // A word wider than the box breaks between characters.
      for (const Glyph& g : word) {
        auto joined = line_;
        joined.push_back(g);
        // A line takes at least one character, however narrow the box. With a wrap width of 30 and
        // glyphs 12 wide, each line gets two.
        if (!line_.empty() && Measure(joined, true) > style_.wrapWidth) Flush();
        line_.push_back(g);
      }
      // The rest of the word stays pending, so the next word can follow it on the same line.
      return;
    }
    line_.insert(line_.end(), word.begin(), word.end());
  }

  void Flush() {
    TextLine line;
    size_t n = line_.size();
    // Without wrapping, trailing spaces stay and count towards the line's width.
    if (style_.wrapWidth > 0)
      while (n > 0 && line_[n - 1].code == ' ') --n;
    for (size_t i = 0; i < n;) {
      TextRun run;
      run.face = line_[i].face;
      run.x = line.width;
      size_t start = i;
      for (; i < n && line_[i].face == run.face; ++i) AppendUtf8(run.utf8, line_[i].code);
      // Spaces count here, since a run in another face may follow and starts where this one ends.
      run.width = Measure({line_.begin() + start, line_.begin() + i}, false);
      line.width += run.width;
      line.runs.push_back(std::move(run));
    }
    out_.width = std::max(out_.width, line.width);
    out_.lines.push_back(std::move(line));
    line_.clear();
  }

  const TextStyle& style_;
  TextLayout& out_;
  // The glyphs of the line not flushed yet.
  std::vector<Glyph> line_;
};

}  // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte announces, or -1 if it cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    std::uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto cont = static_cast<unsigned char>(s[i + k]);
      ok = (cont >> 6) == 2;
      // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
      c = (c << 6) | (cont & 0x3F);
    }
    // Only one byte is skipped after an error, so a valid character right behind it is still read.
    // A sequence cut off after E2 82 gives two replacement characters.
    if (!ok || c > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// The reverse of DecodeUtf8: 0x20AC becomes E2 82 AC. The value is not checked, so it must be at
// most 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

TextLayout LayoutText(std::string_view utf8, const TextStyle& style) {
  TextLayout layout;
  FontLibrary& fonts = FontLibrary::Get();
  if (!fonts.Ready()) return layout;
  std::vector<std::vector<Glyph>> paragraphs(1);
  for (std::uint32_t c : DecodeUtf8(utf8)) {
    if (c == '\n') {
      paragraphs.emplace_back();
      continue;
    }
    if (c == '\r') continue;
    if (c == '\t') c = ' ';
    int face = fonts.FaceFor(c, style.pixelSize, style.bold);
    ++layout.glyphs;
    if (face < 0) {
      ++layout.missing;
      // Falls back to the first face so that the character still belongs to a run.
      face = 0;
    }
    paragraphs.back().push_back({c, face});
  }
  LineBuilder builder(style, layout);
  for (const auto& p : paragraphs) builder.Paragraph(p);
  // All faces count, not just those used, so line spacing does not depend on which characters the
  // text has.
  for (int face = 0; face < fonts.FaceCount(); ++face)
    if (TTF_Font* font = fonts.Font(face, style.pixelSize, style.bold)) {
      layout.lineHeight = std::max(layout.lineHeight, TTF_FontLineSkip(font));
      layout.ascent = std::max(layout.ascent, TTF_FontAscent(font));
    }
  int step = static_cast<int>(layout.lineHeight * style.lineSpacing + 0.5f);
  // The last line takes its full height instead of a step: three lines of height 20 with a step of
  // 25 make 70.
  layout.height =
      layout.lines.empty() ? 0 : step * static_cast<int>(layout.lines.size() - 1) + layout.lineHeight;
  return layout;
}

}  // namespace ef
