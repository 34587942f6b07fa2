/*
 * Lays out text and checks the glyph counts, the choice of font face, the line breaks and the
 * handling of UTF-8. Widths are mostly compared with each other or with the wrap width, so few
 * checks depend on the exact measures of the fonts.
 */
#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

namespace ef {
namespace {

TEST(TextLayoutTest, EveryLanguageFindsItsGlyphs) {
  struct Case {
    const char* name;
    const char* text;
    // Spaces and punctuation count as glyphs, and a letter of several bytes counts once. A
    // character that no face has is counted in both numbers.
    int glyphs, missing;
  } cases[] = {
      {"English", "Both heroes reach their doors", 29, 0},
      {"Turkish", "Işığı yansıt, kapıyı aç: ğüşöçİ", 31, 0},
      {"Chinese", "点亮光束，打开大门", 9, 0},
      {"mixed", "Ateş 火 ice", 10, 0},
      {"no face has it", "a\xF3\xBF\xBF\xBD", 2, 1},  // a private-use character
  };
  for (const auto& c : cases) {
    TextLayout layout = LayoutText(c.text, {});
    EXPECT_EQ(layout.glyphs, c.glyphs) << c.name;
    EXPECT_EQ(layout.missing, c.missing) << c.name;
    EXPECT_GT(layout.width, 0) << c.name;
  }
}

TEST(TextLayoutTest, ChineseUsesTheFallbackFaceWithinOneLine) {
  TextLayout layout = LayoutText("Ateş 火", {});
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& runs = layout.lines[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  // The space stays in the run before it, so the switch of face comes exactly at the Chinese
  // character.
  EXPECT_EQ(runs[0].utf8, "Ateş ");
  EXPECT_EQ(runs[0].face, 0);
  EXPECT_EQ(runs[1].utf8, "火");
  EXPECT_NE(runs[1].face, 0);
  EXPECT_EQ(runs[1].x, runs[0].width);
}

TEST(TextLayoutTest, LinesBreakAtNewlinesAndWrapInsideTheWidth) {
  struct Case {
    const char* name;
    const char* text;
    // In pixels; 0 turns wrapping off. Newlines break in either case, and an empty line between
    // two of them counts as a line.
    float wrap;
    size_t lines;  // 0: more than one, as many as the font's widths need
  } cases[] = {
      {"newlines", "one\ntwo\n\nfour", 0, 4},
      {"no wrap", "a fairly long line of words", 0, 1},
      {"words", "a fairly long line of words", 90, 3},
      {"chinese between characters", "点亮光束打开大门", 50, 4},
      {"long word", "Aaaaaaaaaaaaaaaaaaaa", 60, 0},
  };
  for (const auto& c : cases) {
    TextStyle style;
    style.pixelSize = 20;
    style.wrapWidth = c.wrap;
    TextLayout layout = LayoutText(c.text, style);
    if (c.lines > 0) {
      EXPECT_EQ(layout.lines.size(), c.lines) << c.name;
    } else {
      EXPECT_GT(layout.lines.size(), 1u) << c.name;
    }
    for (const auto& line : layout.lines) {
      if (c.wrap > 0) {
        // Holds for the long word too, so a word wider than the limit has to be broken inside.
        EXPECT_LE(line.width, c.wrap) << c.name;
      }
    }
  }
}

TEST(TextLayoutTest, TextIsTakenAsItIs) {
  // Mark-up is not read: the tags are characters like any other.
  TextLayout plain = LayoutText("red", {});
  TextLayout tagged = LayoutText("<color=red>red</color>", {});
  // The opening tag has 11 characters, the word 3 and the closing tag 8.
  EXPECT_EQ(tagged.glyphs, 22);
  EXPECT_GT(tagged.width, plain.width);
}

TEST(TextLayoutTest, BrokenUtf8ReadsAsReplacementCharacters) {
  auto codes = DecodeUtf8("a\xC3(b");
  // The byte C3 announces a second byte, but the bracket cannot be one. Only C3 is replaced and
  // the bracket is kept, which makes four codes: a, the replacement, the bracket and b.
  ASSERT_EQ(codes.size(), 4u);
  EXPECT_EQ(codes[1], 0xFFFDu);
  std::string back;
  for (auto c : DecodeUtf8("ış火")) AppendUtf8(back, c);
  EXPECT_EQ(back, "ış火");
}

}  // namespace
}  // namespace ef
