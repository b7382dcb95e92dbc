// SPDX-License-Identifier: MIT
// docbuild on arbitrary options and document bytes: the command line is parsed, the document is
// built to a bare image through the library's own file reading and writing, and every image it
// writes is checked against the rules with the independent check of this folder. Where the
// outcome can be told from the input alone (code page 437 bytes, or plain ASCII text), docbuild
// must also accept exactly the documents that keep the rules.
//
// Input: a count of arguments, each a token of the command line or raw bytes, then the document.
// A document that ends in "\xF5REP" and a byte n stands for the bytes before that trailer,
// repeated to (n + 1) KB: documents past the largest image and past what docbuild reads at all.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "image_check/image_check.h"
#include "tests/fuzz/byte_reader.h"
#include "tests/fuzz/image_invariants.h"
#include "tools/docbuild/build_options.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/docbuild.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/image_limits.h"
#include "tools/docbuild/source_text.h"

namespace {

using docbuild::BuildOptions;
using docbuild::Program;

constexpr std::string_view TOKENS[] = {
    "--program",
    "pageview",
    "listview",
    "listprint",
    "--target",
    "image",
    "native",
    "dos",
    "--arch",
    "x86_64",
    "aarch64",
    "--encoding",
    "utf-8",
    "cp437",
    "UTF-8",
    "utf8",
    "CP437",
    "--expect-lines",
    "1",
    "55",
    "6144",
    "6145",
    "0",
    "65535",
    "65536",
    "--text-attr",
    "--status-attr",
    "1F",
    "0x4E",
    "4Eh",
    "FF",
    "100",
    "--markup",
    "1=20,E0",
    "2=50,E2",
    "3=07,E2",
    "4=14,F1",
    "1=00,09",
    "3=7,00",
    "2=FF,FF",
    "1=20,41",
    "--export-name",
    "INFOTXT.TXT",
    "A.B",
    "TOOLONGNAME.TXT",
    "X:Y",
    "a/b",
    "--runtime",
    "-o",
    "--output=",
    "--",
    "-h",
    "--help",
    "--version",
    "--program=pageview",
    "--program=listview",
    "--program=listprint",
    "--encoding=cp437",
    "--markup=1=20,41",
    "-",
    "",
    "--unknown",
    "-x",
    "latin-1",
    "windows-1252",
    "--check",
    "--tabs",
    "keep",
    "expand",
};

[[noreturn]] void fail(const std::string& what) {
  fprintf(stderr, "docbuild fuzzer: %s\n", what.c_str());
  abort();
}

const std::filesystem::path& work_dir() {
  static const std::filesystem::path dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "docbuild-fuzz.XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("no temporary directory");
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(work_dir(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

std::vector<std::string> read_arguments(fuzz::ByteReader& in) {
  std::vector<std::string> args;
  const unsigned count = in.byte() % 12;
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t selector = in.byte();
    if (selector < 0xC0) {
      args.emplace_back(TOKENS[selector % std::size(TOKENS)]);
      continue;
    }
    std::string raw;
    for (unsigned n = selector & 0x1F; n > 0; --n) raw += static_cast<char>(in.byte());
    args.push_back(std::move(raw));
  }
  return args;
}

// The lines as the help text promises to split them, when the document's bytes are stored as
// they stand: code page 437, or plain ASCII text in any other encoding. Nothing when that cannot be
// told.
std::optional<std::vector<std::vector<uint8_t>>> predicted_lines(std::string_view content,
                                                                 const BuildOptions& o) {
  if (o.encoding != docbuild::Encoding::cp437) {
    for (size_t i = 0; i < content.size(); ++i) {
      const uint8_t b = static_cast<uint8_t>(content[i]);
      const bool crlf = b == '\r' && i + 1 < content.size() && content[i + 1] == '\n';
      if (!(b == '\t' || b == '\n' || crlf || (b >= 0x20 && b <= 0x7E))) return std::nullopt;
    }
  }
  std::vector<std::vector<uint8_t>> lines;
  size_t start = 0;
  while (start < content.size()) {
    const size_t lf = content.find('\n', start);
    const size_t end = lf == std::string_view::npos ? content.size() : lf;
    std::string_view text = content.substr(start, end - start);
    if (lf != std::string_view::npos && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const bool expand = o.encoding != docbuild::Encoding::cp437 && o.tabs == docbuild::Tabs::expand;
    std::vector<uint8_t> line;
    unsigned cells = 0;  // a TAB goes on to the next stop of 8 screen cells; markup takes none
    for (char c : text) {
      const uint8_t b = static_cast<uint8_t>(c);
      if (b == '\t' && expand) {
        do line.push_back(' ');
        while (++cells % 8 != 0);
        continue;
      }
      line.push_back(b);
      const bool markup = b == o.markup_pairs[0].character || b == o.markup_pairs[1].character ||
                          b == o.markup_pairs[2].character;
      cells += b == '\t' ? 8 : (markup ? 0 : 1);
    }
    if (line.empty()) line.push_back(' ');
    lines.push_back(std::move(line));
    start = lf == std::string_view::npos ? content.size() : lf + 1;
  }
  return lines;
}

// Whether the rules (and docbuild's own for listprint and the line count) take these lines.
bool acceptable(const std::vector<std::vector<uint8_t>>& lines, const BuildOptions& o) {
  if (lines.empty() || lines.size() > 65535) return false;
  if (o.program == Program::pageview && lines.size() > 6144) return false;
  if (o.expect_lines && *o.expect_lines != lines.size()) return false;
  size_t size = 45;
  for (const auto& line : lines) {
    unsigned cells = 0, plain = 0;
    for (uint8_t b : line) {
      const bool markup =
          b != '\t' && (b == o.markup_pairs[0].character || b == o.markup_pairs[1].character ||
                        b == o.markup_pairs[2].character);
      if (markup && o.program == Program::listprint) return false;
      cells += b == '\t' ? 8 : (markup ? 0 : 1);
      plain += b == '\t' ? 8 : 1;
    }
    if (cells > 80 || plain > 128 || (o.program == Program::listprint && plain > 80)) return false;
    size += 1 + line.size();
  }
  return size <= MAX_IMAGE_BYTES;
}

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_image(const std::vector<uint8_t>& image, std::string_view content,
                 const BuildOptions& o) {
  const bool pageview = o.program == Program::pageview;
  if (const auto broken = fuzz::image_rule_broken(image, 45, {pageview}))
    fail("image written that breaks a rule: " + *broken);
  if (const auto fault = image_check::image_fault(image, 45, o.program))
    fail("image written that the image check refuses: " + *fault);
  if (image[5] != o.text_attr || image[6] != o.status_attr) fail("attributes not as asked");
  for (int i = 0; i < 4; ++i) {
    if (image[7 + 2 * i] != o.markup_pairs[i].attribute ||
        image[8 + 2 * i] != o.markup_pairs[i].character) {
      fail("markup pair not as asked");
    }
  }
  const std::string name(reinterpret_cast<const char*>(image.data() + 31));
  if (name != o.export_name) fail("export name '" + name + "', asked for '" + o.export_name + "'");
  if (o.expect_lines && fuzz::image_line_count(image) != *o.expect_lines)
    fail("line count not as expected");

  // The lines stored are the lines read, and the library gives the same image without files.
  docbuild::DiagnosticList problems;
  const auto lines = docbuild::decode_source(o.document, content, o, problems);
  if (!problems.empty()) fail("an image was written for a document with problems");
  if (fuzz::stored_lines(image, 45) != lines) fail("stored lines differ from the lines read");
  if (docbuild::host_image(docbuild::compile_source(o.document, content, o)) != image) {
    fail("compile_source gives another image than the file written");
  }
}

// A message names a line of the document (line 1 of an empty one) and a column inside that line
// or just past its end; the messages come in the order of their lines; no more than the kept
// number are kept, and one that says docbuild stopped reading is the last, where it stopped.
void check_positions(const docbuild::DiagnosticList& list, std::string_view content,
                     const BuildOptions& o) {
  constexpr size_t LIMIT = docbuild::MAX_SOURCE_BYTES + docbuild::SOURCE_READ_MARGIN;
  const std::string_view read = content.substr(0, LIMIT);
  docbuild::DiagnosticList problems;
  const auto lines = docbuild::decode_source(o.document, read, o, problems);
  const auto& kept = list.kept();
  if (kept.size() > docbuild::DiagnosticList::KEPT + 1) fail("more messages kept than shown");
  if (list.total() < kept.size()) fail("fewer messages counted than kept");
  const bool cut = content.size() > LIMIT;
  if (cut != (kept.back().message.rfind("docbuild reads no further", 0) == 0))
    fail(cut ? "no message where docbuild stopped reading" : "a stop message for a whole file");
  int last_line = 0;
  for (const docbuild::Diagnostic& d : kept) {
    if (d.message.empty()) fail("a message with no text");
    if (d.line == 0) continue;
    if (d.line < 0 || static_cast<size_t>(d.line) > std::max<size_t>(lines.size(), 1))
      fail("message for line " + std::to_string(d.line));
    const size_t size = lines.empty() ? 0 : lines[d.line - 1].size();
    if (d.column < 1 || static_cast<size_t>(d.column) > size + 1) {
      fail("message for line " + std::to_string(d.line) + " column " + std::to_string(d.column));
    }
    if (d.line < last_line) fail("messages out of order at line " + std::to_string(d.line));
    last_line = d.line;
  }
}

// The document the input stands for (see the top of this file).
std::string document_of(std::string_view body) {
  constexpr std::string_view TRAILER = "\xF5REP";
  if (body.size() < TRAILER.size() + 1 ||
      body.substr(body.size() - TRAILER.size() - 1, TRAILER.size()) != TRAILER)
    return std::string(body);
  const size_t size = (static_cast<uint8_t>(body.back()) + 1u) * 1024u;
  body.remove_suffix(TRAILER.size() + 1);
  if (body.empty()) body = "\n";
  std::string out;
  out.reserve(size + body.size());
  while (out.size() < size) out += body;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteReader in(data, size);
  std::vector<std::string> args = read_arguments(in);
  const std::string document_bytes = document_of(
      std::string_view(reinterpret_cast<const char*>(data) + (size - in.left()), in.left()));
  const std::string_view content = document_bytes;
  const std::filesystem::path document = work_dir() / "document.txt";
  const std::filesystem::path output = work_dir() / "out.img";
  args.insert(args.end(), {"-o", output.string(), document.string()});

  docbuild::CommandLine command;
  try {
    command = docbuild::parse_command_line(args);
  } catch (const docbuild::UsageError& e) {
    if (std::string_view(e.what()).empty()) fail("usage error without a message");
    return 0;
  }
  if (command.action != docbuild::CommandLine::Action::build) {
    if (docbuild::help_text().empty() || docbuild::version_text().empty())
      fail("no help or version text");
    return 0;
  }
  // Only the bare image is written here: the other targets need runtimes from a full build.
  BuildOptions options = command.options;
  options.target = "image";
  options.runtime.clear();
  if (options.document != document.string() || options.output != output.string())
    fail("file names not as given");

  {
    std::ofstream out(document, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  std::error_code ec;
  std::filesystem::remove(output, ec);

  bool built = true;
  try {
    docbuild::build(options, work_dir().string());
  } catch (const docbuild::BuildError& e) {
    built = false;
    if (e.diagnostics().empty()) fail("build error without a message");
    check_positions(e.list(), content, options);
    if (std::filesystem::exists(output)) fail("output left behind by a failed build");
  }
  for (const auto& entry : std::filesystem::directory_iterator(work_dir())) {
    if (entry.path() != document && entry.path() != output)
      fail("stray file " + entry.path().string());
  }
  if (built && content.size() > docbuild::MAX_SOURCE_BYTES) fail("built a document past the bound");
  if (built && options.check_only) {
    if (std::filesystem::exists(output)) fail("--check wrote the output");
  } else if (built) {
    check_image(read_file(output), content, options);
  }
  if (const auto lines = predicted_lines(content, options)) {
    if (built != acceptable(*lines, options)) {
      fail(built ? "built a document that breaks a rule"
                 : "refused a document that keeps every rule");
    }
  }
  return 0;
}
