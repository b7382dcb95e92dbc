// SPDX-License-Identifier: MIT
// The page's use of the parts every front end shares with the native shell: the settings and
// what they take (runtime_config), the check of the document before the machine gets it
// (image_check), the words of a refusal and the report of a run's end (exit_report), and the
// text that leaves a program (devices/host_text) for the print view and the downloads. The page
// hands its text in through one buffer and reads each answer from another.
#include <stdint.h>

#include <string>
#include <vector>

#include "devices/host_text.h"
#include "frontends/keys/host_keys.h"
#include "frontends/runtime/exit_report.h"
#include "frontends/runtime/runtime_config.h"
#include "image_check/image_check.h"

#define LESOMATIK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::vector<uint8_t> given;
std::string answer;

std::string given_text(uint32_t from, uint32_t length) {
  return {reinterpret_cast<const char*>(given.data()) + from, length};
}

// A message of the shell names the setting as the page's address does.
std::string with_page_names(std::string message) {
  const std::pair<const char*, const char*> names[] = {{"LESOMATIK_VIDEO is ", "video="},
                                                       {"LESOMATIK_MOUSE is ", "mouse="},
                                                       {"LESOMATIK_TEXT is ", "text="}};
  for (const auto& [variable, parameter] : names) {
    if (message.rfind(variable, 0) == 0)
      message = parameter + message.substr(std::string(variable).size());
  }
  // The page's mouse has a third setting: as on the PC, its right button the program's ESC.
  const std::string two = "; it takes on or off";
  if (message.rfind("mouse=", 0) == 0 && message.find(two) != std::string::npos)
    message.replace(message.find(two), two.size(), "; it takes on, off or pc");
  return message;
}

}  // namespace

// Room for size bytes that the page writes in before a call.
LESOMATIK_EXPORT(page_given) uint8_t* page_given(uint32_t size) {
  given.assign(size, 0);
  return given.data();
}

LESOMATIK_EXPORT(page_answer) const char* page_answer() { return answer.data(); }
LESOMATIK_EXPORT(page_answer_size) uint32_t page_answer_size() {
  return static_cast<uint32_t>(answer.size());
}

// The settings, given one after the other (video, mouse, text; empty: not set): the display
// (bits 0-3), the mouse (bit 4) and dos bytes (bit 5), or -1 with the answer saying why.
LESOMATIK_EXPORT(page_settings) int page_settings(uint32_t video, uint32_t mouse, uint32_t text) {
  const std::string video_value = given_text(0, video);
  const std::string mouse_value = given_text(video, mouse);
  const std::string text_value = given_text(video + mouse, text);
  std::string error;
  const std::optional<runtime::RuntimeConfig> config =
      runtime::read_config(video_value.c_str(), mouse_value.c_str(), error);
  const std::optional<devices::TextMode> mode =
      config ? devices::text_mode(text_value.c_str(), error) : std::nullopt;
  if (!config || !mode) {
    answer = with_page_names(error);
    return -1;
  }
  return static_cast<int>(config->display) | (config->mouse ? 1 << 4 : 0) |
         (*mode == devices::TextMode::dos ? 1 << 5 : 0);
}

// The document image given (its line records from records_start) for program (1 pageview, 2
// listview, 3 listprint): 0 when it keeps every rule, else 1 with the refusal as the answer.
LESOMATIK_EXPORT(page_check) int page_check(uint32_t program, uint32_t records_start) {
  const std::optional<std::string> fault = image_check::image_fault(
      given, static_cast<uint16_t>(records_start), static_cast<image_check::Program>(program));
  if (!fault) return 0;
  answer = runtime::damaged_document_message(*fault);
  return 1;
}

LESOMATIK_EXPORT(page_no_document) void page_no_document() {
  answer = runtime::no_document_message();
}

// The report of a run of program that ended with code (or, with has_code 0, did not end), the
// given text being a fault of the program (or empty): the status, with the report's lines as
// the answer, one a line.
LESOMATIK_EXPORT(page_exit_report) int page_exit_report(uint32_t program, int has_code, int code) {
  runtime::RunEnd end;
  if (has_code) end.exit_code = code;
  end.fault = given_text(0, static_cast<uint32_t>(given.size()));
  const runtime::ExitReport report =
      runtime::exit_report(end, static_cast<image_check::Program>(program));
  answer.clear();
  for (const std::string& line : report.lines) answer += line + "\n";
  return report.status;
}

// The given DOS bytes as form 0 (the bytes), 1 (UTF-8 for a printer: CR, LF and form feed
// kept) or 2 (a UTF-8 text file with LF line ends), as the answer.
LESOMATIK_EXPORT(page_encode) void page_encode(uint32_t form) {
  devices::TextEncoder encoder(static_cast<devices::TextForm>(form));
  answer = encoder.encode(given_text(0, static_cast<uint32_t>(given.size())));
  answer += encoder.finish();
}

// The page's keys for program (1 pageview, 2 listview, 3 listprint) from the host key table, a
// line each, the fields between TABs: "key", KeyboardEvent.key and the scan code of each PC key
// the browser names; "alt", a letter and the scan code of Alt with it; "button", the label and
// the DOS bytes (one or two) of each of the program's buttons.
LESOMATIK_EXPORT(page_keys) void page_keys(uint32_t program) {
  answer.clear();
  for (const keys::PcKey& key : keys::PC_KEYS) {
    if (key.browser.empty()) continue;
    answer.append("key\t").append(key.browser).append("\t");
    answer.append(std::to_string(key.plain)).append("\n");
  }
  for (const keys::AltKey& key : keys::ALT_KEYS) {
    if (key.ch < 'a' || key.ch > 'z') continue;
    answer.append("alt\t").append(1, key.ch).append("\t");
    answer.append(std::to_string(key.scan)).append("\n");
  }
  const uint8_t bit = keys::program_bit(static_cast<keys::Program>(program));
  for (const keys::ProgramKey& key : keys::program_keys()) {
    if ((key.programs & bit) == 0 || key.button.empty()) continue;
    answer.append("button\t").append(key.button).append("\t");
    if (key.extended) answer.append("0\t");
    // A letter's button types the small letter, as the keyboard does without Shift.
    const bool letter = !key.extended && key.code >= 'A' && key.code <= 'Z';
    answer.append(std::to_string(letter ? key.code + 0x20 : key.code)).append("\n");
  }
}
