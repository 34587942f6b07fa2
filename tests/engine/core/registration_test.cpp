/*
 * Checks that the type registry holds one type per name. Two namespaces declare a class named
 * Gate, and the DescribeGate functions that EF_COMPONENT gives them are applied by hand to a
 * registry local to the test. The same rule of one entry per item is then checked for the statics
 * resets.
 */
#include "engine/core/registration.hpp"

#include <gtest/gtest.h>

#include "engine/core/statics.hpp"

namespace ef {
namespace {

namespace first {
class Gate : public Component {
 public:
  float speed = 1;
};
EF_COMPONENT(Gate) { t.Field("speed", &Gate::speed); }
}  // namespace first

namespace second {
class Gate : public Component {};
EF_COMPONENT(Gate) {}
}  // namespace second

TEST(Registration, TwoTypesUnderOneNameFailNamingBothTypesAndFiles) {
  TypeRegistry registry;
  first::DescribeGate(registry);
  try {
    second::DescribeGate(registry);
    FAIL() << "a second type named Gate was accepted";
  } catch (const DuplicateRegistration& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"Gate\""), std::string::npos) << what;
    EXPECT_NE(what.find("first::Gate"), std::string::npos) << what;
    EXPECT_NE(what.find("second::Gate"), std::string::npos) << what;
    EXPECT_NE(what.find("registration_test.cpp"), std::string::npos) << what;
  }
  // The refused type must leave the first entry as it was, not replace it or sit beside it.
  ASSERT_EQ(registry.All().size(), 1u);
  EXPECT_EQ(registry.Find("Gate")->type, std::type_index(typeid(first::Gate)));
}

// A list applied again, as each test fixture may do, leaves one entry with its fields once.
TEST(Registration, TheSameTypeAgainIsKeptOnce) {
  TypeRegistry registry;
  first::DescribeGate(registry);
  first::DescribeGate(registry);
  ASSERT_EQ(registry.All().size(), 1u);
  EXPECT_EQ(registry.Find("Gate")->fields.size(), 1u);
}

int resets = 0;
EF_STATIC_RESET(Counter) { ++resets; }

TEST(Registration, AStaticsResetAddedTwiceRunsOnce) {
  AddStaticReset(&ResetCounterStatics);
  AddStaticReset(&ResetCounterStatics);
  // Zeroed after both adds, so what is counted is the work of ResetStatics alone; two entries
  // would give 2.
  resets = 0;
  ResetStatics();
  EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace ef
