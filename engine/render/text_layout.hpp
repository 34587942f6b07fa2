#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ef {

// Where text sits in its box, in the usual nine positions.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  int pixelSize = 20;
  bool bold = false;
  float wrapWidth = 0;  // 0: lines break only at '\n'
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

// A piece of a line drawn with one face.
struct TextRun {
  int face = 0;
  std::string utf8;
  int x = 0, width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0, height = 0, lineHeight = 0, ascent = 0;
  int glyphs = 0;
  int missing = 0;  // characters no face has: drawn as boxes
};

// Breaks text into lines (at '\n', and at spaces or between CJK characters when
// wrapping) and each line into runs of the face that has its characters. The text is
// taken as it is: no mark-up is read from it.
TextLayout LayoutText(std::string_view utf8, const TextStyle& style);

// Code points of UTF-8 text; a broken byte reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, std::uint32_t codepoint);

}  // namespace ef
