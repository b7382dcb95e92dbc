// SPDX-License-Identifier: MIT
// The documents the build delivers (documents/CMakeLists.txt's table) keep every rule of their
// programs, and their images stay byte for byte as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "image_check/image_check.h"
#include "tests/delivered.h"
#include "tests/support/fixture_image.h"
#include "tools/docbuild/image_builder.h"

namespace docbuild {
namespace {

// The image as it was before docbuild expanded TABs by default: the delivered documents are
// built with --tabs keep, and their programs (whose DOS images layout_test compares with these)
// stay byte for byte the same.
struct Golden {
  const char* name;
  size_t size;
  uint64_t fnv1a;
};
const Golden GOLDEN[] = {
    {"info", 22810, 0xaf7c489910c16d17u},  {"handbuch", 20230, 0x3eaa2dbd7f63bdc1u},
    {"share", 21322, 0x65d051feb2f7a03eu}, {"bestell", 16587, 0xd74be9493d889e1fu},
    {"preise", 2954, 0x9fac1f2316ceffa6u}, {"preisdr", 2712, 0x1646aded54a0815fu},
};

using Delivered = delivered::Document;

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
  const Golden* golden = nullptr;
  for (const Golden& g : GOLDEN) {
    if (std::string_view(g.name) == d.name) golden = &g;
  }
  ASSERT_NE(golden, nullptr) << "a delivered document with no size and hash here";
  EXPECT_EQ(image.size(), golden->size);
  EXPECT_EQ(fnv1a(image), golden->fnv1a);
}

INSTANTIATE_TEST_SUITE_P(Build, DeliveredDocuments, ::testing::ValuesIn(delivered::DOCUMENTS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace docbuild
