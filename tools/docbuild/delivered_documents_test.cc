// SPDX-License-Identifier: MIT
// The six documents the build compiles keep every rule of their programs.
#include <gtest/gtest.h>

#include <cstring>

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
  // The image as it was before docbuild expanded TABs by default: the delivered documents are
  // built with --tabs keep, and their programs (whose DOS images layout_test compares with
  // these) stay byte for byte the same.
  size_t size;
  uint64_t fnv1a;
};
void PrintTo(const Delivered& c, std::ostream* os) { *os << c.name; }

// The 64-bit FNV-1a hash of bytes: any changed byte changes it.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  return hash;
}

class DeliveredDocuments : public ::testing::TestWithParam<Delivered> {};

TEST_P(DeliveredDocuments, KeepTheirStructure) {
  const Delivered& d = GetParam();
  const std::vector<uint8_t> image = fixture::delivered(d.name);
  EXPECT_EQ(image_check::image_fault(image, HOST_RECORDS_START, d.program), std::nullopt);
  ASSERT_GE(image.size(), HEADER_END);
  const DocumentHeader header = fixture::header_of(image);
  EXPECT_EQ(header.line_count, d.lines);
  EXPECT_EQ(std::string(header.export_name, strnlen(header.export_name, sizeof header.export_name)),
            d.export_name);
  EXPECT_EQ(image.size(), d.size);
  EXPECT_EQ(fnv1a(image), d.fnv1a);
}

const Delivered kDelivered[] = {
    {"info", Program::pageview, 528, "INFOTXT.TXT", 22810, 0xaf7c489910c16d17u},
    {"handbuch", Program::pageview, 432, "INFOTXT.TXT", 20230, 0x3eaa2dbd7f63bdc1u},
    {"share", Program::pageview, 480, "SHARETXT.TXT", 21322, 0x65d051feb2f7a03eu},
    {"bestell", Program::pageview, 384, "SHARETXT.TXT", 16587, 0xd74be9493d889e1fu},
    {"preise", Program::listview, 55, "PREISE.TXT", 2954, 0x9fac1f2316ceffa6u},
    {"preisdr", Program::listprint, 55, "PREISDR.TXT", 2712, 0x1646aded54a0815fu},
};

INSTANTIATE_TEST_SUITE_P(Build, DeliveredDocuments, ::testing::ValuesIn(kDelivered),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace docbuild
