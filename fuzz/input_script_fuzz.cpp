// Any bytes given as an input script either parse or fail with "file:line: ...".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ef::InputScript script;
  std::string error;
  bool ok =
      ef::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", script, error);
  if (!ok && error.rfind("fuzz.txt:", 0) != 0) std::abort();
  return 0;
}
