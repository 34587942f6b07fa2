#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/type_registry.hpp"

namespace ef::test {

// The main of a test program: applies the registration lists of the libraries
// its tests use, then runs the tests.
inline int RunTests(int argc, char** argv, std::initializer_list<void (*)(TypeRegistry&)> lists) {
  ::testing::InitGoogleTest(&argc, argv);
  for (auto registerLibrary : lists) registerLibrary(TypeRegistry::Get());
  return RUN_ALL_TESTS();
}

}  // namespace ef::test
