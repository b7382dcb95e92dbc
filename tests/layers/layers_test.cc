// SPDX-License-Identifier: MIT
// Every #include of the tree points down the layer table; the fixture (tests/layers/fixture, a
// tree of its own) shows that an include pointing up or sideways, one of a folder no layer holds,
// and a file in an unranked folder each fail the check.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "tests/layers/layer_check.h"

namespace {

const std::filesystem::path SOURCE = LESOMATIK_SOURCE_DIR;

TEST(Layers, EveryIncludeOfTheTreePointsDown) {
  const std::string_view skip[] = {"tests/layers/fixture"};
  const auto faults = layers::check_tree(SOURCE, layers::tree_layers(), skip);
  for (const layers::Fault& f : faults)
    ADD_FAILURE() << f.file << ":" << f.line << ": " << f.message;
  EXPECT_TRUE(faults.empty());
}

TEST(Layers, TheFixturesUpwardSidewaysAndUnrankedIncludesFail) {
  std::set<std::tuple<std::string, int, std::string>> found;
  for (const layers::Fault& f :
       layers::check_tree(SOURCE / "tests/layers/fixture", layers::tree_layers())) {
    const std::string kind = f.message.find(": up from") != std::string::npos         ? "up"
                             : f.message.find(": sideways from") != std::string::npos ? "sideways"
                                                                                      : f.message;
    found.insert({f.file, f.line, kind});
  }
  const std::set<std::tuple<std::string, int, std::string>> expected = {
      {"screen/upward.h", 5, "up"},
      {"listprint/sideways.h", 6, "sideways"},
      {"gadgets/gadget.h", 0, "lies in a folder the layer table does not rank"},
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
