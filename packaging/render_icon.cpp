// Rasterizes the game's SVG icon into a PNG with the same rasterizer the game
// draws its art with, so the menu icon matches the pictures in the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ICON.svg ICON.png\n", argv[0]);
    return 2;
  }
  SDL_Surface* picture = IMG_Load(argv[1]);
  if (!picture) {
    std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[2]);
  if (saved != 0) std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
  SDL_FreeSurface(picture);
  return saved == 0 ? 0 : 1;
}
