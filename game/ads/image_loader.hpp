#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace ef {

class Image;

// Downloads a picture and keeps it in the screen's texture cache; `done` gets the key an
// Image shows it by, only when the reply is a picture within the configured limits.
// Anything else (a failed request, an error page, an oversized file) is logged, naming
// the address, and `done` never runs.
void FetchPicture(const std::string& url, std::function<void(const std::string& key)> done);

// The maker's logo from the web: tinted red while it loads, shown in white once it has
// arrived. A failed download leaves the image as it was, still red.
class ImageLoader : public Component {
 public:
  std::string url;  // empty: the configured logo address
  Ref<Image> thisRenderer;

  void Start() override;
};

}  // namespace ef
