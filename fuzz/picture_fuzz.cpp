// Any bytes offered as a downloaded picture are decoded or refused without crashing,
// and what is decoded is never larger than the limits nor other than its header says.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/picture_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ef::PictureLimits limits{64 * 1024, 512};
  std::string error;
  ef::SurfacePtr picture = ef::DecodePicture(bytes, "https://news.emberfrost.org/fuzz.png", limits, error);
  if (!picture) {
    if (error.empty()) std::abort();
    return 0;
  }
  ef::PictureHeader header = ef::ReadPictureHeader(bytes);
  if (picture->w > limits.maxSide || picture->h > limits.maxSide) std::abort();
  if (picture->w != header.width || picture->h != header.height) std::abort();
  if (picture->format->format != SDL_PIXELFORMAT_ARGB8888) std::abort();
  return 0;
}
