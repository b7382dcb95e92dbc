// SPDX-License-Identifier: MIT
// The Unicorn PC of dos_pc.h.
#include "tests/dos/dos_pc.h"

#include <unicorn/unicorn.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace dospc {
namespace {

// Loads an MZ executable into one 64 KB segment, maps that segment into a 16-bit Unicorn x86
// engine and runs it until it exits, lacks scripted input or faults. The Pc constructor prepares
// memory and registers, then run() installs the hooks and starts the CPU. Hooks pass requests to
// the emulated PC through serve(), or refuse them through fail(); both record the outcome in the
// object and stop the engine. Once the emulator has returned, run() turns that record into a
// result or an exception.
constexpr uint32_t PSP_LINEAR = static_cast<uint32_t>(PSP_SEGMENT) << 4;
// One 4 KB page, the smallest unit Unicorn maps; the 256 vectors of 4 bytes fill only its first
// 400h bytes.
constexpr uint32_t IVT_BYTES = 0x1000;
constexpr uint32_t VIDEO_LINEAR = 0xB0000;  // B000h and B800h, 64 KB
constexpr uint32_t VIDEO_WINDOW = 0x10000;
// A driver's address for vector 33h; never run: the interrupt hook serves the call.
constexpr uint32_t MOUSE_VECTOR = 0xF000'1234;
// A run that asks for no service in this long has lost its way.
constexpr uint64_t RUN_TIMEOUT_US = 20'000'000;

std::string hex(uint32_t v, int digits) {
  static const char* d = "0123456789ABCDEF";
  std::string s(digits, '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = d[v & 15];
  return s + "h";
}

uint16_t u16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Serves one run: the recorded outcome is never cleared. The engine maps memory_ by pointer and
// the hooks hold this, so neither the segment nor the object may move or die before the engine is
// closed.
class Pc {
 public:
  Pc(std::span<const uint8_t> exe, Segment& memory) : memory_(memory) {
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "uc_open");
    load(exe);
  }
  ~Pc() {
    if (uc_ != nullptr) uc_close(uc_);
  }
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  std::optional<emu::ProgramExit> run() {
    uc_hook h;
    // A begin of 1 above an end of 0 tells Unicorn to hook every address; the ranged hooks below
    // have inclusive ends, hence the - 1.
    check(
        uc_hook_add(uc_, &h, UC_HOOK_INTR, reinterpret_cast<void*>(&Pc::on_interrupt), this, 1, 0),
        "hook intr");
    check(uc_hook_add(uc_, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&Pc::on_in), this, 1, 0,
                      UC_X86_INS_IN),
          "hook in");
    check(uc_hook_add(uc_, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&Pc::on_out), this, 1, 0,
                      UC_X86_INS_OUT),
          "hook out");
    check(uc_hook_add(uc_, &h, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&Pc::on_video_write),
                      this, VIDEO_LINEAR, VIDEO_LINEAR + VIDEO_WINDOW - 1),
          "hook video");
    check(uc_hook_add(uc_, &h, UC_HOOK_MEM_READ, reinterpret_cast<void*>(&Pc::on_video_read), this,
                      VIDEO_LINEAR, VIDEO_LINEAR + VIDEO_WINDOW - 1),
          "hook video reads");
    check(uc_hook_add(uc_, &h, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&Pc::on_prefix_write),
                      this, PSP_LINEAR, PSP_LINEAR + 0x7F),
          "hook prefix");
    check(uc_hook_add(uc_, &h, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&Pc::on_invalid), this,
                      1, 0),
          "hook invalid");

    const uint32_t start = (static_cast<uint32_t>(reg(UC_X86_REG_CS)) << 4) + reg(UC_X86_REG_IP);
    // Reaching the timeout also returns UC_ERR_OK, so it is recognised below only by the lack of
    // any recorded outcome.
    const uc_err err = uc_emu_start(uc_, start, 0, RUN_TIMEOUT_US, 0);
    // A hook's own text comes first: it is more exact than the Unicorn error that may accompany
    // the same stop, as after on_invalid().
    if (!fault_.empty()) throw emu::Fault(fault_ + " at " + where());
    if (err != UC_ERR_OK)
      throw emu::Fault(std::string("the CPU stopped: ") + uc_strerror(err) + " at " + where());
    if (exit_) return exit_;
    if (input_exhausted_) return std::nullopt;
    throw emu::Fault("the program asked for no service for 20 s at " + where());
  }

 private:
  static void check(uc_err err, const char* what) {
    if (err != UC_ERR_OK)
      throw std::runtime_error(std::string("unicorn: ") + what + ": " + uc_strerror(err));
  }

  // Unicorn writes only as many bytes as the register has, so v starts at zero; a 16-bit CS would
  // otherwise leave stray upper bytes.
  uint32_t reg(int id) const {
    uint64_t v = 0;
    uc_reg_read(uc_, id, &v);
    return static_cast<uint32_t>(v);
  }
  void set(int id, uint32_t value) {
    uint64_t v = value;
    uc_reg_write(uc_, id, &v);
  }
  // Takes the 32-bit register's id: for EAX = 5A5A4C05h, high() gives AH = 4Ch and low() gives AL
  // = 05h.
  uint8_t high(int id) const { return static_cast<uint8_t>(reg(id) >> 8); }
  uint8_t low(int id) const { return static_cast<uint8_t>(reg(id)); }
  // Sets the 16-bit register inside the 32-bit one, keeping the upper half as the CPU has it.
  void set16(int id32, uint16_t value) { set(id32, (reg(id32) & 0xFFFF0000u) | value); }
  void set_al(uint8_t value) { set(UC_X86_REG_EAX, (reg(UC_X86_REG_EAX) & 0xFFFFFF00u) | value); }
  // Carry is bit 0. The hook stands in for the INT and pushes no flags, so the change is made in
  // the live register the program tests next.
  void set_carry(bool on) {
    const uint32_t flags = reg(UC_X86_REG_EFLAGS);
    set(UC_X86_REG_EFLAGS, on ? (flags | 1u) : (flags & ~1u));
  }

  std::string where() const {
    return hex(reg(UC_X86_REG_CS), 4) + ":" + hex(reg(UC_X86_REG_EIP), 8);
  }

  // A pointer into the program's segment for DS:offset .. +count, or a fault.
  const uint8_t* data(uint16_t offset, uint32_t count, const char* what) {
    if (reg(UC_X86_REG_DS) != PSP_SEGMENT)
      throw emu::Fault(std::string(what) + " with DS outside the program's segment");
    // The sum is 32 bits wide and cannot wrap: FFF8h + 10h is 10008h, above 10000h, and faults.
    if (offset + count > memory_.size())
      throw emu::Fault(std::string(what) + " runs past the end of the segment");
    return memory_.data() + offset;
  }

  void load(std::span<const uint8_t> exe) {
    if (exe.size() < 64 || exe[0] != 'M' || exe[1] != 'Z') throw std::runtime_error("no MZ header");
    const MzHeader h = read_mz_header(exe);
    // pages counts 512-byte blocks including a partial last one: 3 pages with 100 bytes in the
    // last give 2 * 512 + 100 = 1124; 0 means the last is full.
    const size_t file_size =
        h.last_page_bytes == 0 ? h.pages * 512u : (h.pages - 1u) * 512u + h.last_page_bytes;
    if (file_size != exe.size()) throw std::runtime_error("the header's size is not the file's");
    if (h.relocations != 0) throw std::runtime_error("relocations in the header");
    const size_t header_bytes = h.header_paragraphs * 16u;
    const size_t image_size = exe.size() - header_bytes;
    // DOS gives the program at least min_alloc paragraphs above the image; the segment must hold
    // the whole of what the program may use.
    const size_t image_paragraphs = (image_size + 15) / 16;
    if (0x100 + image_size > memory_.size())
      throw std::runtime_error("the image does not fit one segment");
    // In paragraphs: 16 for the prefix, the image and min_alloc together must reach 1000h, which
    // is 64 KB. An image of 10000 bytes takes 625, so min_alloc must be at least 3455.
    if (16 + image_paragraphs + h.min_alloc < 0x1000)
      throw std::runtime_error("min_alloc leaves part of the segment out");

    // Filled first, then overwritten by prefix and image; what stays A5h exposes a program that
    // counts on zeroed memory.
    memory_.fill(FILL_BYTE);
    // The program segment prefix: INT 20h, the top of memory, an empty command line.
    std::memset(memory_.data(), 0, 0x100);
    memory_[0] = 0xCD;
    memory_[1] = 0x20;
    memory_[2] = 0x00;
    memory_[3] = 0xA0;
    memory_[0x80] = 0;
    memory_[0x81] = 0x0D;
    std::memcpy(memory_.data() + 0x100, exe.data() + header_bytes, image_size);

    // Mapped, not copied: the CPU and data() work on the same bytes, and run_exe() finds the final
    // state in them.
    check(uc_mem_map_ptr(uc_, PSP_LINEAR, memory_.size(), UC_PROT_ALL, memory_.data()),
          "map segment");
    // Read-only to the program, so its write to a vector stops the CPU with an error;
    // uc_mem_write() from the host is still allowed.
    check(uc_mem_map(uc_, 0, IVT_BYTES, UC_PROT_READ), "map vectors");
    if (emu::machine().mouse_installed) {
      const uint32_t vector = MOUSE_VECTOR;
      check(uc_mem_write(uc_, 0x33 * 4, &vector, 4), "mouse vector");
    }
    check(uc_mem_map(uc_, VIDEO_LINEAR, VIDEO_WINDOW, UC_PROT_READ | UC_PROT_WRITE), "map video");

    // This is 0810h. The sums with it below wrap at 16 bits: cs FFF0h and ip 100h give
    // 0800h:0100h, linear 8100h, the image's first byte.
    const uint16_t load_segment = PSP_SEGMENT + 0x10;
    // Real DOS leaves the upper halves as it finds them: never zero here.
    const uint32_t junk = 0x5A5A0000;
    for (int id : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                   UC_X86_REG_EDI, UC_X86_REG_EBP}) {
      set(id, junk | 0x1234);
    }
    set(UC_X86_REG_DS, PSP_SEGMENT);
    set(UC_X86_REG_ES, PSP_SEGMENT);
    set(UC_X86_REG_FS, 0x1234);
    set(UC_X86_REG_GS, 0x4321);
    set(UC_X86_REG_SS, static_cast<uint16_t>(load_segment + h.ss));
    set(UC_X86_REG_ESP, junk | h.sp);
    set(UC_X86_REG_CS, static_cast<uint16_t>(load_segment + h.cs));
    set(UC_X86_REG_EIP, h.ip);
  }

  // Runs a service; what it throws ends the run.
  template <class F>
  void serve(F&& f) {
    // Exceptions must not unwind through Unicorn's C frames, so they end here and run() reports
    // them after uc_emu_start() returns.
    try {
      f();
      return;
    } catch (const emu::ProgramExit& e) {
      exit_ = e;
    } catch (const emu::InputExhausted&) {
      input_exhausted_ = true;
    } catch (const std::exception& e) {
      fault_ = e.what();
    }
    uc_emu_stop(uc_);
  }

  void fail(const std::string& why) {
    if (fault_.empty()) fault_ = why;
    uc_emu_stop(uc_);
  }

  static void on_interrupt(uc_engine*, uint32_t intno, Pc* pc) {
    pc->serve([&] { pc->interrupt(intno); });
  }
  static uint32_t on_in(uc_engine*, uint32_t port, int size, Pc* pc) {
    uint32_t value = 0xFF;
    if (size != 1) {
      pc->fail("a " + std::to_string(size) + "-byte read of port " + hex(port, 4));
    } else {
      pc->serve([&] { value = port_read(static_cast<uint16_t>(port)); });
    }
    return value;
  }
  static void on_out(uc_engine*, uint32_t port, int size, uint32_t value, Pc* pc) {
    if (size != 1)
      return pc->fail("a " + std::to_string(size) + "-byte write to port " + hex(port, 4));
    pc->serve([&] { port_write(static_cast<uint16_t>(port), static_cast<uint8_t>(value)); });
  }
  static void on_video_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t value,
                             Pc* pc) {
    pc->serve([&] {
      // Splits the window at B8000h: B80A2h becomes offset A2h of the colour segment, while B4000h
      // is offset 4000h of the mono one and fails the 16 KB check.
      const uint16_t segment = address >= 0xB8000 ? VIDEO_COLOUR : VIDEO_MONO;
      const uint32_t offset =
          static_cast<uint32_t>(address - (static_cast<uint32_t>(segment) << 4));
      if (offset + size > emu::Machine::VIDEO_BYTES) {
        throw emu::Fault("video write at " + hex(static_cast<uint32_t>(address), 5) +
                         " beyond 16 KB");
      }
      // Low word first, as x86 stores it: 1F421F41h at offset 0 gives 1F41h at 0 and 1F42h at 2. A
      // single byte skips the loop and is written below.
      for (int i = 0; i + 1 < size; i += 2) {
        video_write_word(segment, static_cast<uint16_t>(offset + i),
                         static_cast<uint16_t>(value >> (8 * i)));
      }
      if (size % 2 != 0) {
        video_write_byte(segment, static_cast<uint16_t>(offset + size - 1),
                         static_cast<uint8_t>(value >> (8 * (size - 1))));
      }
    });
  }
  // The programs only write video memory; what they would read is what the emulated PC holds.
  static void on_video_read(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, Pc* pc) {
    pc->fail("a read of video memory at " + hex(static_cast<uint32_t>(address), 5));
  }
  // Below 80h the prefix is DOS's; a write there is most likely through a null pointer.
  static void on_prefix_write(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, Pc* pc) {
    pc->fail("a write into the program segment prefix at offset " +
             hex(static_cast<uint32_t>(address - PSP_LINEAR), 2) + " (a null pointer?)");
  }
  static bool on_invalid(uc_engine*, Pc* pc) {
    pc->fail("an invalid instruction");
    // False tells Unicorn the instruction was not handled; run() still reports the text above,
    // because it looks at fault_ before the error code.
    return false;
  }

  // Replaces the INT itself: the vectors are not followed, results go straight into the registers,
  // and the program continues behind the instruction.
  void interrupt(uint32_t intno) {
    switch (intno) {
      case 0x21: return dos();
      case 0x10: return video_bios();
      case 0x11: return set16(UC_X86_REG_EAX, bios_equipment());
      case 0x33: return mouse();
      default: throw emu::Fault("INT " + hex(intno, 2) + ", which this PC does not serve");
    }
  }

  void unknown(const char* what) {
    throw emu::Fault(std::string(what) + " function " + hex(high(UC_X86_REG_EAX), 2) + " (AX " +
                     hex(reg(UC_X86_REG_EAX) & 0xFFFF, 4) + "), which this PC does not serve");
  }

  void answer(const DosResult& r) {
    set16(UC_X86_REG_EAX, r.value);
    set_carry(r.failed);
  }

  void dos() {
    const uint16_t bx = static_cast<uint16_t>(reg(UC_X86_REG_EBX));
    const uint16_t cx = static_cast<uint16_t>(reg(UC_X86_REG_ECX));
    const uint16_t dx = static_cast<uint16_t>(reg(UC_X86_REG_EDX));
    switch (high(UC_X86_REG_EAX)) {
      case 0x02: dos_write_char(low(UC_X86_REG_EDX)); return set_al(low(UC_X86_REG_EDX));
      case 0x07: return set_al(dos_read_direct());
      case 0x08: return set_al(dos_read_char());
      case 0x0B: return set_al(dos_input_ready() ? 0xFF : 0x00);
      case 0x3C: {
        // Only the first byte is checked here, as the length is unknown; the search for 00h then
        // stays within the segment: dx FFF0h leaves 16 bytes.
        const char* name = reinterpret_cast<const char*>(data(dx, 1, "a file name"));
        if (std::memchr(name, 0, memory_.size() - dx) == nullptr)
          throw emu::Fault("a file name without 00h");
        return answer(dos_create(name, cx));
      }
      case 0x3E: return answer(dos_close(bx));
      case 0x40: return answer(dos_write(bx, data(dx, cx, "a write"), cx));
      case 0x4C: return dos_exit(low(UC_X86_REG_EAX));
      default: unknown("DOS");
    }
  }

  void video_bios() {
    const uint16_t cx = static_cast<uint16_t>(reg(UC_X86_REG_ECX));
    // BH is the page only for some functions: 06h takes it as the fill attribute and 0Bh as a
    // palette id.
    const uint8_t page = high(UC_X86_REG_EBX);
    const auto page_zero = [&] {
      if (page != 0) throw emu::Fault("video BIOS call on display page " + std::to_string(page));
    };
    switch (high(UC_X86_REG_EAX)) {
      case 0x01: return bios_set_cursor_shape(high(UC_X86_REG_ECX), low(UC_X86_REG_ECX));
      case 0x02: page_zero(); return bios_set_cursor(high(UC_X86_REG_EDX), low(UC_X86_REG_EDX));
      case 0x03: {
        page_zero();
        const BiosCursor c = bios_read_cursor();
        set16(UC_X86_REG_ECX, static_cast<uint16_t>(c.start_line << 8 | c.end_line));
        return set16(UC_X86_REG_EDX, static_cast<uint16_t>(c.row << 8 | c.column));
      }
      case 0x06:
        return bios_scroll_up(low(UC_X86_REG_EAX), high(UC_X86_REG_EBX), high(UC_X86_REG_ECX),
                              low(UC_X86_REG_ECX), high(UC_X86_REG_EDX), low(UC_X86_REG_EDX));
      case 0x09:
        page_zero();
        return bios_write_char_attr(low(UC_X86_REG_EAX), low(UC_X86_REG_EBX), cx);
      case 0x0A: page_zero(); return bios_write_char(low(UC_X86_REG_EAX), cx);
      case 0x0B:
        if (page != 0) throw emu::Fault("video BIOS 0Bh with palette id " + std::to_string(page));
        return bios_set_border(low(UC_X86_REG_EBX));
      case 0x12: {
        if (low(UC_X86_REG_EBX) != 0x10) unknown("video BIOS 12h sub-function");
        const EgaInfo info = bios_ega_info({high(UC_X86_REG_EBX), low(UC_X86_REG_EBX)});
        return set16(UC_X86_REG_EBX, static_cast<uint16_t>(info.mono_flag << 8 | info.memory_size));
      }
      default: unknown("video BIOS");
    }
  }

  void mouse() {
    uint32_t vector = 0;
    uc_mem_read(uc_, 0x33 * 4, &vector, 4);
    // load() writes this vector only with a mouse installed; without one a real call would jump to
    // 0000:0000.
    if (vector == 0) throw emu::Fault("INT 33h through a null vector (no mouse driver)");
    switch (reg(UC_X86_REG_EAX) & 0xFFFF) {
      case 0x0000: set16(UC_X86_REG_EAX, mouse_reset()); return set16(UC_X86_REG_EBX, 2);
      case 0x0005: {
        const MousePress p = mouse_press_info(static_cast<uint16_t>(reg(UC_X86_REG_EBX)));
        set16(UC_X86_REG_EAX, p.buttons);
        set16(UC_X86_REG_EBX, p.count);
        set16(UC_X86_REG_ECX, p.column);
        return set16(UC_X86_REG_EDX, p.row);
      }
      case 0x000B: {
        const MouseMotion m = mouse_motion();
        // The cast keeps two's complement, so a motion of -3 reaches the program as FFFDh.
        set16(UC_X86_REG_ECX, static_cast<uint16_t>(m.horizontal));
        return set16(UC_X86_REG_EDX, static_cast<uint16_t>(m.vertical));
      }
      default: unknown("mouse driver");
    }
  }

  uc_engine* uc_ = nullptr;
  Segment& memory_;
  std::optional<emu::ProgramExit> exit_;
  bool input_exhausted_ = false;
  // Empty means no fault so far; run() and fail() rely on that.
  std::string fault_;
};

}  // namespace

// Positional: the offsets follow the field order of MzHeader, after the MZ signature at 0, so
// fields and offsets must change together.
MzHeader read_mz_header(std::span<const uint8_t> exe) {
  return {u16(exe, 2),  u16(exe, 4),  u16(exe, 6),  u16(exe, 8),  u16(exe, 10), u16(exe, 12),
          u16(exe, 14), u16(exe, 16), u16(exe, 18), u16(exe, 20), u16(exe, 22), u16(exe, 24)};
}

std::optional<emu::ProgramExit> run_exe(std::span<const uint8_t> exe, Segment* segment) {
  // The segment is mapped into the CPU; it must stay put for the whole run.
  auto memory = std::make_unique<Segment>();
  std::optional<emu::ProgramExit> result;
  {
    // The inner scope closes the engine while the memory it maps still exists.
    Pc pc(exe, *memory);
    result = pc.run();
  }
  // Reached only after a normal return; when run() throws, the caller's segment keeps its old
  // contents.
  if (segment != nullptr) *segment = *memory;
  return result;
}

}  // namespace dospc
