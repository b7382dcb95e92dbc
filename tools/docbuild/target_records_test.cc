// SPDX-License-Identifier: MIT
// The targets and the machines as records: each record says where its runtimes lie and whether
// it takes --arch, and the build tree, the command line and --help all follow the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

// Where the build puts docbuild; its runtimes lie beside it as they do once installed.
std::filesystem::path bin_dir() { return std::filesystem::path(DOCBUILD_EXECUTABLE).parent_path(); }

TEST(TargetRecords, TheBuildTreeHoldsEveryRuntimeWhereItsTargetLooks) {
  for (const Target* target : all_targets()) {
    if (!target->takes_runtime()) continue;
    std::vector<std::string_view> arches = {""};
    if (target->takes_arch()) {
      arches.clear();
      for (const Arch& arch : ARCHES) arches.push_back(arch.name);
    }
    for (const std::string_view arch : arches) {
      for (const Program program : PROGRAMS) {
        const auto path = installed_runtime(bin_dir(), *target, program_name(program), arch);
        // A build without the cross compiler has no folder for that machine at all, and a
        // sanitizer build makes no pages.
        if (!std::filesystem::exists(path.parent_path())) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << target->name << " " << path;
      }
    }
  }
  EXPECT_TRUE(std::filesystem::exists(
      installed_runtime(bin_dir(), *find_target("native"), "pageview", machine_arch())));
}

TEST(TargetRecords, ArchAndRuntimeAreTakenByTheTargetsThatSayTheyTakeThem) {
  for (const Target* target : all_targets()) {
    SCOPED_TRACE(target->name);
    const auto parse = [&](std::vector<std::string> extra) {
      std::vector<std::string> args = {
          "--program", "pageview", "--target", std::string(target->name), "-o", "OUT", "DOC"};
      args.insert(args.end(), extra.begin(), extra.end());
      return parse_command_line(args);
    };
    if (target->takes_arch()) {
      for (const Arch& arch : ARCHES) {
        EXPECT_EQ(parse({"--arch", std::string(arch.name)}).options.arch, arch.name);
      }
    } else {
      EXPECT_THROW(parse({"--arch", std::string(ARCHES[0].name)}), UsageError);
    }
    if (target->takes_runtime()) {
      EXPECT_EQ(parse({"--runtime", "rt"}).options.runtime, "rt");
    } else {
      EXPECT_THROW(parse({"--runtime", "rt"}), UsageError);
    }
  }
}

TEST(TargetRecords, HelpNamesEveryTargetItsRuntimeAndEveryMachine) {
  std::string help = help_text();
  // Wrapped lines read as one text.
  for (size_t at; (at = help.find("\n ")) != std::string::npos;) {
    size_t end = at + 1;
    while (end < help.size() && help[end] == ' ') ++end;
    help.replace(at, end - at, 1, ' ');  // a fill: the string form trips gcc 12 -Wrestrict
  }
  // Words made by appending, not operator+: gcc 12 at -O3 warns of an overlapping memcpy there
  // (-Wrestrict, a false positive of its own string code).
  const auto word = [](std::string_view name) { return std::string(" ").append(name).append(" "); };
  for (const Target* target : all_targets()) {
    EXPECT_NE(help.find(word(target->name)), std::string::npos) << target->name;
    if (!target->runtime) continue;
    const std::string home = target->takes_arch() ? "<arch>/<program>"
                                                  : std::string(target->runtime->folder)
                                                        .append("/<program>")
                                                        .append(target->runtime->suffix);
    EXPECT_NE(help.find(home), std::string::npos) << target->name;
  }
  for (const Arch& arch : ARCHES) {
    EXPECT_NE(help.find(word(arch.name)), std::string::npos) << arch.name;
  }
}

}  // namespace
}  // namespace docbuild
