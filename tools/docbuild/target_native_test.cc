// SPDX-License-Identifier: MIT
// The native target against runtimes made here: a file with a slot is filled, anything else is
// refused and nothing is written.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "frontends/runtime/native_slot.h"
#include "tests/support/scratch_dir.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::run_docbuild;
using testing::RunResult;
using testing::with_path;

// The literal is in two pieces because a hex escape takes every hex digit that follows: in one
// piece, the E of ELF would become part of the escape. The length 30 is the escaped byte plus the
// 29 characters of text.
const std::string kCode = std::string(
    "\x7F"
    "ELF fake code before the slot",
    30);
// Follows the slot directly, so a test can see whether filling the slot spilled over its end or
// moved what comes after.
const std::string kTail = "data after the slot";

// A runtime: some code, the slot header and capacity bytes of empty slot, more data.
std::string runtime(uint16_t program, uint32_t capacity = IMAGE_SLOT_CAPACITY, int magics = 1) {
  // Copied by array size, not as a C string, because the fields must start 16 bytes into the slot.
  std::string slot(IMAGE_SLOT_MAGIC, sizeof IMAGE_SLOT_MAGIC);
  // Little-endian fields: bytes 0 to 3 hold the capacity, 4 to 7 the image length, 8 and 9 the
  // records start, 10 and 11 the program. Length and start are zero while the slot is empty. A
  // capacity of 65280 (0xFF00) becomes 00 FF 00 00. The program's high byte is fixed at 0, so its
  // number must stay below 256.
  const uint8_t fields[12] = {static_cast<uint8_t>(capacity),
                              static_cast<uint8_t>(capacity >> 8),
                              static_cast<uint8_t>(capacity >> 16),
                              static_cast<uint8_t>(capacity >> 24),
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              static_cast<uint8_t>(program),
                              0};
  slot.append(reinterpret_cast<const char*>(fields), sizeof fields);
  slot.append(capacity, '\0');
  std::string file = kCode + slot + kTail;
  // Counts from 1 because the slot already has its marker: magics = 2 adds one bare marker after
  // the tail, without fields.
  for (int i = 1; i < magics; ++i) file += std::string(IMAGE_SLOT_MAGIC, sizeof IMAGE_SLOT_MAGIC);
  return file;
}

// Reads four little-endian bytes: 00 FF 00 00 gives 65280. The top byte is cast before the shift
// because a value of 128 or more would reach the sign bit of an int.
uint32_t u32(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}

// Builds the same document as a program and as a bare image, then checks the program from front to
// back: code, slot fields, image, zero fill, tail and permission bits.
TEST(NativeTarget, WritesTheImageIntoTheSlotOfACopy) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Erste Zeile\n\tzweite \xCE\xB1Zeile\xCE\xB1\n");
  const std::string rt = ws.write("rt/pageview", runtime(1));
  ::chmod(rt.c_str(), 0755);
  // No --target is given, so this also shows that docbuild makes a native program by default.
  const RunResult native =
      run_docbuild({"--program", "pageview", "--runtime", rt, "-o", ws.path("prog"), doc});
  ASSERT_EQ(native.status, 0) << native.err;
  const RunResult image =
      run_docbuild({"--program", "pageview", "--target", "image", "-o", ws.path("img"), doc});
  ASSERT_EQ(image.status, 0) << image.err;

  const std::vector<uint8_t> prog = ws.read("prog");
  const std::vector<uint8_t> img = ws.read("img");
  const std::string original = runtime(1);
  // The slot is overwritten in place. A change in size would shift the tail and break the offsets
  // used below.
  ASSERT_EQ(prog.size(), original.size());
  const size_t slot = kCode.size();
  EXPECT_TRUE(std::equal(prog.begin(), prog.begin() + slot, original.begin()));
  EXPECT_TRUE(std::equal(prog.end() - kTail.size(), prog.end(), kTail.begin()));
  EXPECT_EQ(u32(prog, slot + 16), IMAGE_SLOT_CAPACITY);
  EXPECT_EQ(u32(prog, slot + 20), img.size());
  EXPECT_EQ(prog[slot + 24] | (prog[slot + 25] << 8), 45);
  EXPECT_EQ(prog[slot + 26] | (prog[slot + 27] << 8), 1);
  // The image starts at 28: 16 bytes of marker and 12 bytes of fields.
  EXPECT_TRUE(std::equal(img.begin(), img.end(), prog.begin() + slot + 28));
  EXPECT_TRUE(std::all_of(prog.begin() + slot + 28 + img.size(), prog.end() - kTail.size(),
                          [](uint8_t b) { return b == 0; }));

  struct stat info {};
  ASSERT_EQ(::stat(ws.path("prog").c_str(), &info), 0);
  // Only the execute bits are compared, less what the umask takes away: a umask of 022 leaves
  // 0111, one of 077 leaves 0100.
  EXPECT_EQ(
      info.st_mode & 0111, 0111 & ~[] {
        // The umask can only be read by setting it, so 0 goes in and the old value is put back at
        // once.
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
      }());
}

TEST(NativeTarget, FillsAProgramAgainAndFindsTheDefaultRuntime) {
  // A program already carrying a document can take another; the runtime beside docbuild is used
  // when none is named.
  ScratchDir ws;
  // The default runtime is looked up relative to the directory passed as run_docbuild's second
  // argument: from bin, in the sibling lib/lesomatik, under the machine's name.
  ws.write("lib/lesomatik/" + machine_arch() + "/listview", runtime(2));
  const std::string long_doc = ws.write("long.txt", std::string(80, 'a') + "\nzwei\ndrei\n");
  const std::string short_doc = ws.write("short.txt", "eins\n");
  RunResult r = run_docbuild({"--program", "listview", "-o", ws.path("bin/listview"), long_doc},
                             ws.path("bin"));
  ASSERT_NE(r.status, 0);  // bin/ does not exist yet
  std::filesystem::create_directory(ws.path("bin"));
  r = run_docbuild({"--program", "listview", "-o", ws.path("bin/listview"), long_doc},
                   ws.path("bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The program just made serves as the runtime here, so its slot already holds the longer
  // document's image.
  r = run_docbuild({"--program", "listview", "--runtime", ws.path("bin/listview"), "-o",
                    ws.path("again"), short_doc});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<uint8_t> prog = ws.read("again");
  const size_t slot = kCode.size();
  // 45 bytes come before the records; the one line "eins" takes its 4 letters and one byte more.
  EXPECT_EQ(u32(prog, slot + 20), 45u + 5u);
  // Bytes left over from the longer document would show up here, so the fill must clear the rest
  // of the slot as well as write the new image.
  EXPECT_TRUE(std::all_of(prog.begin() + slot + 28 + 50, prog.end() - kTail.size(),
                          [](uint8_t b) { return b == 0; }));
}

TEST(NativeTarget, ArchPicksTheRuntimeOfThatMachine) {
  // Each machine's runtime beside docbuild, told apart by the program its slot is for.
  ScratchDir ws;
  std::filesystem::create_directory(ws.path("bin"));
  ws.write("lib/lesomatik/x86_64/listview", runtime(2));
  // All three runtimes have a slot for program 2, so only the first four bytes tell them apart.
  // The prefix also moves the slot 4 bytes further into the file than in the x86_64 one.
  ws.write("lib/lesomatik/aarch64/listview", std::string("ARM ") + runtime(2));
  ws.write("lib/lesomatik/windows-x86_64/listview.exe", std::string("MZ  ") + runtime(2));
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const std::map<std::string, std::string> starts = {{"x86_64",
                                                      "\x7F"
                                                      "ELF"},
                                                     {"aarch64", "ARM "},
                                                     {"windows-x86_64", "MZ  "}};
  for (const auto& [arch, start] : starts) {
    SCOPED_TRACE(arch);
    const RunResult r =
        run_docbuild({"--program", "listview", "--arch", arch, "-o", ws.path(arch + ".prog"), doc},
                     ws.path("bin"));
    ASSERT_EQ(r.status, 0) << r.err;
    // A Windows program is named as Windows runs it.
    const std::string written = arch + (arch == "windows-x86_64" ? ".prog.exe" : ".prog");
    ASSERT_TRUE(ws.exists(written)) << written;
    const std::vector<uint8_t> prog = ws.read(written);
    EXPECT_EQ(std::string(prog.begin(), prog.begin() + 4), start);
  }
  // A name that ends in .exe already, in any case, is taken as it is.
  const RunResult named = run_docbuild(
      {"--program", "listview", "--arch", "windows-x86_64", "-o", ws.path("Info.EXE"), doc},
      ws.path("bin"));
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(ws.exists("Info.EXE"));
  EXPECT_FALSE(ws.exists("Info.EXE.exe"));
  // Without --arch, the machine docbuild runs on.
  const RunResult own =
      run_docbuild({"--program", "listview", "-o", ws.path("own.prog"), doc}, ws.path("bin"));
  ASSERT_EQ(own.status, 0) << own.err;
  // Relies on the loop above having built the same document for this machine under its arch name.
  EXPECT_EQ(ws.read("own.prog"), ws.read(machine_arch() + ".prog"));
  // A machine with no runtime installed is named where it was looked for.
  std::filesystem::remove(ws.path("lib/lesomatik/aarch64/listview"));
  const RunResult missing = run_docbuild(
      {"--program", "listview", "--arch", "aarch64", "-o", ws.path("none"), doc}, ws.path("bin"));
  EXPECT_EQ(missing.status, 1);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the path.
  EXPECT_EQ(missing.err.rfind(ws.path("lib/lesomatik/aarch64/listview") + ": ", 0), 0u)
      << missing.err;
  EXPECT_FALSE(ws.exists("none"));
}

// One row of the refusal table: a runtime file, the program asked for and the exact error output.
// The document comes last with a default, so a row names it only when its size matters.
struct RefusedRuntime {
  const char* name;
  std::string file;
  std::string program;
  std::string message;  // RT stands for the runtime's path
  std::string document = "Zeile\n";
};
// GoogleTest calls this to print a failing parameter; without it the output would be a dump of the
// object's bytes.
void PrintTo(const RefusedRuntime& c, std::ostream* os) { *os << c.name; }

class NativeRefusals : public ::testing::TestWithParam<RefusedRuntime> {};

TEST_P(NativeRefusals, NothingIsWritten) {
  const RefusedRuntime& c = GetParam();
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", c.document);
  const std::string rt = ws.write("rt", c.file);
  const RunResult r =
      run_docbuild({"--program", c.program, "--runtime", rt, "-o", ws.path("prog"), doc});
  const std::string expected = with_path(c.message, "RT", rt);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected);
  // Comparing the whole directory listing catches a leftover temporary file as well as an output
  // file.
  EXPECT_EQ(ws.files(), (std::vector<std::string>{"doc.txt", "rt"}));
}

// Built from kCode and kTail when the program starts, so it must stay below them in this file.
// ImageTooLarge needs 45 + 74 + 1 = 120 bytes against a slot of 100. SlotPastTheEnd keeps 1000 of
// the 65280 slot bytes its header promises, and SlotHeaderCut ends after one of the twelve field
// bytes.
const RefusedRuntime kRefused[] = {
    {"NoSlot", kCode + kTail, "pageview",
     "RT: error: no image slot in the file (no \"LESOMATIK-SLOT1\"); is it a Lesomatik runtime?\n"},
    {"TwoMagics", runtime(1, IMAGE_SLOT_CAPACITY, 2), "pageview",
     "RT: error: 2 image slot markers in the file; a runtime has exactly one\n"},
    {"WrongProgram", runtime(3), "listview",
     "RT: error: this is the runtime of listprint, not of listview\n"},
    {"UnknownProgram", runtime(9), "pageview",
     "RT: error: this is the runtime of an unknown program (9), not of pageview\n"},
    {"ImageTooLarge", runtime(1, 100), "pageview",
     "RT: error: the image (120 bytes) does not fit the slot of 100 bytes\n",
     std::string(74, 'x') + "\n"},
    {"SlotPastTheEnd", runtime(1).substr(0, kCode.size() + 28 + 1000), "pageview",
     "RT: error: the image slot (65280 bytes) runs past the end of the file\n"},
    {"SlotHeaderCut", kCode + std::string(IMAGE_SLOT_MAGIC, sizeof IMAGE_SLOT_MAGIC) + "\x10",
     "pageview", "RT: error: the image slot is cut off by the end of the file\n"},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Runtime, NativeRefusals, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NativeTarget, UnreadableRuntime) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const RunResult r = run_docbuild(
      {"--program", "pageview", "--runtime", ws.path("none"), "-o", ws.path("prog"), doc});
  EXPECT_EQ(r.status, 1);
  // The reason after the last colon is the system's text for ENOENT, taken from errno when the
  // open fails.
  EXPECT_EQ(r.err,
            ws.path("none") + ": error: cannot read the runtime: No such file or directory\n");
  EXPECT_EQ(ws.files(), std::vector<std::string>{"doc.txt"});
}

}  // namespace
}  // namespace docbuild
