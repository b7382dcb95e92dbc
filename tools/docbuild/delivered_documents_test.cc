// SPDX-License-Identifier: MIT
// The six documents the build compiles keep every rule of their programs.
#include <gtest/gtest.h>

#include "image_check/image_check.h"
#include "tests/support/fixture_image.h"
#include "tools/docbuild/image_builder.h"

namespace docbuild {
namespace {

struct Delivered {
  const char* name;
  Program program;
  unsigned lines;
  const char* export_name;
};
void PrintTo(const Delivered& c, std::ostream* os) { *os << c.name; }

class DeliveredDocuments : public ::testing::TestWithParam<Delivered> {};

TEST_P(DeliveredDocuments, KeepTheirStructure) {
  const Delivered& d = GetParam();
  const std::vector<uint8_t> image = fixture::delivered(d.name);
  EXPECT_EQ(image_check::image_fault(image, HOST_RECORDS_START, slot_program(d.program)),
            std::nullopt);
  ASSERT_GE(image.size(), HEADER_END);
  EXPECT_EQ(image[3] | (image[4] << 8), d.lines);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 31)), d.export_name);
}

const Delivered kDelivered[] = {
    {"info", Program::pageview, 528, "INFOTXT.TXT"},
    {"handbuch", Program::pageview, 432, "INFOTXT.TXT"},
    {"share", Program::pageview, 480, "SHARETXT.TXT"},
    {"bestell", Program::pageview, 384, "SHARETXT.TXT"},
    {"preise", Program::listview, 55, "PREISE.TXT"},
    {"preisdr", Program::listprint, 55, "PREISDR.TXT"},
};

INSTANTIATE_TEST_SUITE_P(Build, DeliveredDocuments, ::testing::ValuesIn(kDelivered),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace docbuild
