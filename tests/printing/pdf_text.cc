// SPDX-License-Identifier: MIT
#include "tests/printing/pdf_text.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>

#include "cp437/cp437.h"

namespace printing {
namespace {

// texttopdf sets 6 lines an inch unless told otherwise.
constexpr double LINE_HEIGHT = 72.0 / 6;

// One numbered object of the PDF, the unit everything below works on. pdf_pages looks them up by
// number: the font's object becomes the glyph map, the page tree leads to the content streams, and
// their runs are set on a grid of rows and columns.
struct Object {
  std::string dict;    // the text between "obj" and "stream" (or "endobj")
  std::string stream;  // the decoded stream, if it had one
};

// Input is offered up to the end of the whole file, because zlib data marks its own end and
// inflate stops there; what follows is ignored. Damaged or cut-off data gives an empty string, not
// the part decoded so far.
std::string inflated(const std::string& data, size_t from) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + from));
  z.avail_in = static_cast<uInt>(data.size() - from);
  std::string out;
  char buffer[65536];
  int status;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (status == Z_OK);
  inflateEnd(&z);
  return status == Z_STREAM_END ? out : std::string();
}

// Scans for "N 0 obj" instead of using the cross-reference table, so only generation 0 is found.
// When a number occurs twice the later object wins, as in a PDF that was updated by appending.
std::map<int, Object> objects_of(const std::string& pdf) {
  std::map<int, Object> objects;
  static const std::regex header(R"((\d+) 0 obj\b)");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), header); it != std::sregex_iterator();
       ++it) {
    const size_t start = static_cast<size_t>(it->position() + it->length());
    const size_t end = pdf.find("endobj", start);
    const size_t stream = pdf.find("stream", start);
    Object object;
    // A "stream" beyond this object's "endobj" belongs to a later object.
    if (stream != std::string::npos && stream < end) {
      object.dict = pdf.substr(start, stream - start);
      // Skips the six letters of "stream" and the line break after it, which is not part of the
      // data; inflate would fail on it.
      size_t data = stream + 6;
      if (pdf.compare(data, 2, "\r\n") == 0)
        data += 2;
      else if (pdf[data] == '\n' || pdf[data] == '\r')
        ++data;
      // Other filters and plain streams are not decoded: their stream stays empty, and to the
      // callers they look like objects without content.
      if (object.dict.find("/FlateDecode") != std::string::npos)
        object.stream = inflated(pdf, data);
    } else {
      object.dict = pdf.substr(start, end == std::string::npos ? end : end - start);
    }
    objects[std::stoi((*it)[1])] = std::move(object);
  }
  return objects;
}

// The object numbers of "N 0 R" references in text, in order.
std::vector<int> references(const std::string& text) {
  static const std::regex reference(R"((\d+) 0 R)");
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), reference);
       it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[1]));
  return numbers;
}

// The references that follow key in dict: an array "[ ... ]", a dictionary "<< ... >>" or one
// reference.
std::vector<int> references_after(const std::string& dict, const std::string& key) {
  // "/Kids [3 0 R 5 0 R]" gives 3 and 5; "/Contents 7 0 R /Parent 2 0 R" gives only 7, since the
  // first " R" closes it. A missing key or closing mark gives an empty list.
  const size_t at = dict.find(key);
  if (at == std::string::npos) return {};
  size_t from = dict.find_first_not_of(" \r\n", at + key.size());
  if (from == std::string::npos) return {};
  std::string close = " R";
  if (dict[from] == '[') close = "]";
  if (dict.compare(from, 2, "<<") == 0) close = ">>";
  const size_t end = dict.find(close, from);
  if (end == std::string::npos) return {};
  return references(dict.substr(from, end + close.size() - from));
}

// TrueType numbers are big-endian: bytes 01 02 are 258. Going through uint8_t keeps a byte above
// 7F from being sign-extended. The string must hold two bytes from at on.
uint16_t u16(const std::string& b, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(b[at]) << 8) |
                               static_cast<uint8_t>(b[at + 1]));
}
uint32_t u32(const std::string& b, size_t at) {
  return (static_cast<uint32_t>(u16(b, at)) << 16) | u16(b, at + 2);
}

// Glyph number to the least character the font's Unicode map gives it.
std::map<uint16_t, char32_t> glyph_characters(const std::string& font, std::string& why) {
  std::map<uint16_t, char32_t> glyphs;
  // Glyph 0 stands for a missing character, and a number above 0xFFFF cannot occur in the
  // four-digit codes that runs_of decodes. If blank (U+0020) and no-break blank (U+00A0) share a
  // glyph, it reads back as U+0020.
  auto add = [&](char32_t c, uint32_t glyph) {
    if (glyph == 0 || glyph > 0xFFFF) return;
    auto [it, added] = glyphs.emplace(static_cast<uint16_t>(glyph), c);
    if (!added && c < it->second) it->second = c;
  };
  if (font.size() < 12) return glyphs;
  size_t cmap = 0;
  // Table records are 16 bytes each and start at byte 12, with the table's offset 8 bytes in: the
  // second record is at 28, its offset at 36.
  for (size_t i = 0, tables = u16(font, 4); i < tables && 12 + 16 * i + 16 <= font.size(); ++i) {
    if (font.compare(12 + 16 * i, 4, "cmap") == 0) cmap = u32(font, 12 + 16 * i + 8);
  }
  if (cmap == 0) {
    why = "the embedded font has no character map";
    return glyphs;
  }
  size_t format4 = 0, format12 = 0;
  // Subtable offsets count from the start of cmap, not of the font. Format 12 is preferred below
  // because it also covers characters above U+FFFF, which format 4 cannot hold.
  for (size_t i = 0, n = u16(font, cmap + 2); i < n; ++i) {
    const size_t record = cmap + 4 + 8 * i;
    const uint16_t platform = u16(font, record), encoding = u16(font, record + 2);
    const size_t table = cmap + u32(font, record + 4);
    if (platform == 3 && encoding == 10 && u16(font, table) == 12) format12 = table;
    if (platform == 3 && encoding == 1 && u16(font, table) == 4) format4 = table;
  }
  if (format12 != 0) {
    // Each group maps consecutive characters to consecutive glyphs: first 0x41, last 0x43, glyph
    // 36 gives A 36, B 37 and C 38.
    for (size_t g = 0, groups = u32(font, format12 + 12); g < groups; ++g) {
      const size_t at = format12 + 16 + 12 * g;
      const uint32_t first = u32(font, at), last = u32(font, at + 4), glyph = u32(font, at + 8);
      // The cap of 0x10000 characters bounds the work for a senseless range, and ends the loop
      // even when last is 0xFFFFFFFF, where c <= last always holds.
      for (uint32_t c = first; c <= last && c - first < 0x10000; ++c) add(c, glyph + (c - first));
    }
  } else if (format4 != 0) {
    // The font stores twice the segment count. Four parallel arrays follow, with one padding word
    // after the first: for 3 segments they start at 14, 22, 28 and 34 from the subtable.
    const size_t segments = u16(font, format4 + 6) / 2;
    const size_t ends = format4 + 14, starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
    for (size_t s = 0; s < segments; ++s) {
      const uint16_t first = u16(font, starts + 2 * s), last = u16(font, ends + 2 * s);
      const uint16_t delta = u16(font, deltas + 2 * s), offset = u16(font, offsets + 2 * s);
      // 0xFFFF is left out: it belongs to the segment that only marks the end of the table.
      for (uint32_t c = first; c <= last && c != 0xFFFF; ++c) {
        uint32_t glyph = 0;
        if (offset == 0) {
          // The sum wraps at 16 bits, which is how negative deltas are stored: 0x41 with delta
          // 0xFFE3 gives 0x10024, cut to glyph 36.
          glyph = (c + delta) & 0xFFFF;
        } else {
          // The offset counts bytes from its own place in the offsets array, hence offsets + 2 * s
          // as the base. An entry of 0 means no glyph and must not get the delta, which would turn
          // it into a real one.
          const size_t at = offsets + 2 * s + offset + 2 * (c - first);
          if (at + 2 <= font.size() && u16(font, at) != 0) glyph = (u16(font, at) + delta) & 0xFFFF;
        }
        add(c, glyph);
      }
    }
  } else {
    why = "the embedded font has no Unicode character map";
  }
  return glyphs;
}

// One run of text as the page shows it.
struct Run {
  // In the PDF's units, 72 to the inch, with y growing upwards.
  double x, y;
  std::string text;  // UTF-8
};

// The runs a content stream draws with Td, Tf, Tz and Tj / TJ.
std::vector<Run> runs_of(const std::string& content, const std::map<uint16_t, char32_t>& glyphs,
                         double& advance, double glyph_width) {
  // Operands precede their operator, so they are collected until an operator uses them and then
  // cleared; an operator not handled here just drops its own. advance is left as the character
  // width of the last run drawn.
  std::vector<Run> runs;
  std::vector<std::string> operands;
  double x = 0, y = 0, size = 0, scaling = 100;
  // Counts from the last operand: in "72 720 Td" number(2) is 72 and number(1) is 720. A missing
  // operand counts as 0.
  auto number = [&](size_t back) {
    return operands.size() >= back ? std::atof(operands[operands.size() - back].c_str()) : 0.0;
  };
  // Four hex digits make one glyph number. A glyph without a character becomes U+FFFD, so that it
  // still takes up a column.
  auto decode = [&](const std::string& hex) {
    std::string text;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
      const auto glyph = static_cast<uint16_t>(std::stoul(hex.substr(i, 4), nullptr, 16));
      const auto found = glyphs.find(glyph);
      cp437::append_utf8(text, found == glyphs.end() ? U'\uFFFD' : found->second);
    }
    return text;
  };
  for (size_t i = 0; i < content.size();) {
    const char c = content[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '<' && i + 1 < content.size() && content[i + 1] != '<') {
      const size_t end = content.find('>', i);
      std::string hex;
      for (size_t j = i + 1; j < end; ++j)
        if (std::isxdigit(static_cast<unsigned char>(content[j]))) hex += content[j];
      // The leading "<" marks text for TJ: of "[<0024> -20 <0025>]" the two strings are decoded
      // and the spacing -20 is passed over.
      operands.push_back("<" + hex);
      i = end + 1;
    } else if (c == '[' || c == ']') {
      operands.push_back(std::string(1, c));
      ++i;
    } else {
      size_t end = i;
      while (end < content.size() && !std::isspace(static_cast<unsigned char>(content[end])) &&
             content[end] != '<' && content[end] != '[' && content[end] != ']' &&
             (end == i || content[end] != '/'))
        ++end;
      const std::string token = content.substr(i, end - i);
      i = end;
      const bool operand = token[0] == '/' || token[0] == '-' || token[0] == '.' ||
                           std::isdigit(static_cast<unsigned char>(token[0]));
      if (operand) {
        operands.push_back(token);
        continue;
      }
      if (token == "BT") {
        // Only the position starts anew; font size and scaling outlive a text object.
        x = y = 0;
      } else if (token == "Td" || token == "TD") {
        // Td moves relative to the position so far: "72 720 Td" and then "0 -12 Td" leads to 72,
        // 708.
        x += number(2);
        y += number(1);
      } else if (token == "Tm") {
        x = number(2);
        y = number(1);
      } else if (token == "Tf") {
        size = number(1);
      } else if (token == "Tz") {
        scaling = number(1);
      } else if (token == "Tj" || token == "TJ") {
        std::string text;
        for (const std::string& o : operands)
          if (!o.empty() && o[0] == '<') text += decode(o.substr(1));
        runs.push_back({x, y, text});
        // Glyph widths are thousandths of the font size and Tz is a percentage: size 10, scaling
        // 100 and width 600 give 6.
        advance = size * scaling / 100 * glyph_width / 1000;
      }
      operands.clear();
    }
  }
  return runs;
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> pdf_pages(const std::string& data,
                                                               std::string& why) {
  // A print job may carry printer commands ahead of the PDF; they are cut off here.
  const size_t start = data.find("%PDF-");
  if (start == std::string::npos) {
    why = "no PDF in the printout";
    return std::nullopt;
  }
  const std::map<int, Object> objects = objects_of(data.substr(start));
  const Object* font = nullptr;
  const Object* pages = nullptr;
  double glyph_width = 1000;
  for (const auto& [number, object] : objects) {
    if (object.dict.find("/FontFile2") != std::string::npos) {
      // Glyph numbers mean something only within their own font, and the runs are decoded with a
      // single map.
      if (font != nullptr) {
        why = "more than one embedded font";
        return std::nullopt;
      }
      const std::vector<int> refs = references_after(object.dict, "/FontFile2");
      if (!refs.empty() && objects.count(refs[0])) font = &objects.at(refs[0]);
    }
    // Inner nodes of a page tree have a /Parent, so this is the root.
    if (object.dict.find("/Type /Pages") != std::string::npos &&
        object.dict.find("/Parent") == std::string::npos)
      pages = &object;
    // The blank in the key keeps "/DW2" from matching. Without a /DW the PDF default of 1000
    // stays.
    const size_t dw = object.dict.find("/DW ");
    if (dw != std::string::npos) glyph_width = std::atof(object.dict.c_str() + dw + 4);
  }
  if (font == nullptr || font->stream.empty() || pages == nullptr) {
    why = "no embedded TrueType font or no page tree";
    return std::nullopt;
  }
  const std::map<uint16_t, char32_t> glyphs = glyph_characters(font->stream, why);
  if (glyphs.empty()) return std::nullopt;

  // Each page: its own content and the forms it draws.
  std::vector<std::vector<Run>> page_runs;
  double advance = 0;
  for (int page : references_after(pages->dict, "/Kids")) {
    if (!objects.count(page)) continue;
    const Object& dict = objects.at(page);
    std::vector<int> streams = references_after(dict.dict, "/Contents");
    for (int form : references_after(dict.dict, "/XObject")) streams.push_back(form);
    std::vector<Run> runs;
    for (int stream : streams) {
      if (!objects.count(stream)) continue;
      for (Run& run : runs_of(objects.at(stream).stream, glyphs, advance, glyph_width))
        runs.push_back(std::move(run));
    }
    // A page without text is kept too, so that the result's indexes stay those of the pages.
    page_runs.push_back(std::move(runs));
  }
  if (page_runs.empty()) {
    why = "the PDF has no pages";
    return std::nullopt;
  }

  // Taken over all pages, so they share one grid: a page whose text starts lower than another's
  // gets empty rows at its top.
  double left = 1e9, top = -1e9;
  for (const auto& runs : page_runs)
    for (const Run& run : runs) {
      left = std::min(left, run.x);
      top = std::max(top, run.y);
    }
  std::vector<std::vector<std::string>> result;
  for (const auto& runs : page_runs) {
    std::vector<std::string> rows;
    for (const Run& run : runs) {
      // With top 720, y 696 is 24 below it and so row 2; with left 72 and advance 6, x 108 is
      // column 6. Rounding absorbs small inaccuracies in the coordinates.
      const auto row = static_cast<size_t>(std::lround((top - run.y) / LINE_HEIGHT));
      const auto column =
          static_cast<size_t>(advance > 0 ? std::lround((run.x - left) / advance) : 0);
      if (rows.size() <= row) rows.resize(row + 1);
      std::string& line = rows[row];
      // Columns count characters: pad with blanks up to the run's column.
      size_t characters = 0;
      // Counted in bytes, an umlaut would count twice and the next run would land a column too far
      // left.
      for (size_t i = 0; i < line.size();) {
        i += cp437::decode_utf8(line, i).length;
        ++characters;
      }
      // If the line already reaches the column, the run simply follows what is there; nothing is
      // overwritten.
      if (characters < column) line.append(column - characters, ' ');
      line += run.text;
    }
    for (std::string& line : rows)
      while (!line.empty() && line.back() == ' ') line.pop_back();
    result.push_back(std::move(rows));
  }
  return result;
}

}  // namespace printing
