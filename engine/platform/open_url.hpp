#pragma once

#include <string>
#include <vector>

namespace ef {

// Opens a web page in the user's browser (xdg-open). Only http and https addresses
// are opened; headless runs only remember them, so tests see what would have opened.
void OpenUrl(const std::string& url);
// Every address asked to open since the start, in order.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

}  // namespace ef
