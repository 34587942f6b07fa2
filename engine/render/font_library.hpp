#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ef {

// The fonts of the text layer, found through fontconfig: the interface face (DejaVu
// Sans, regular and bold) and, for characters it lacks, a CJK face (WenQuanYi Micro
// Hei), so English, Turkish and Chinese all render.
class FontLibrary {
 public:
  static FontLibrary& Get();
  ~FontLibrary();

  // Faces in fallback order; 0 is the interface face.
  int FaceCount() const { return static_cast<int>(faces_.size()); }
  TTF_Font* Font(int face, int pixelSize, bool bold);
  // The first face that has the character; -1 when none has it.
  int FaceFor(std::uint32_t codepoint, int pixelSize, bool bold);
  bool Ready() const { return !faces_.empty(); }

 private:
  FontLibrary();
  struct Face {
    std::string regular, bold;
    int regularIndex = 0, boldIndex = 0;
  };

  std::vector<Face> faces_;
  std::map<std::tuple<int, int, bool>, TTF_Font*> open_;
};

}  // namespace ef
