// SPDX-License-Identifier: MIT
#include "bench/pty/proc_stats.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ptybench {

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

long clock_ticks_per_second() { return sysconf(_SC_CLK_TCK); }

CpuTime cpu_time(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  CpuTime t;
  // The command name in parentheses may hold blanks: the fields start after the last ')'.
  const std::string stat = read_text(dir + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) throw std::runtime_error("unexpected " + dir + "/stat");
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // Fields 3 (state) to 13 come first; utime is field 14, stime 15.
  for (int i = 3; i <= 13; ++i) fields >> field;
  uint64_t utime = 0, stime = 0;
  if (!(fields >> utime >> stime)) throw std::runtime_error("unexpected " + dir + "/stat");
  t.ticks = utime + stime;

  DIR* tasks = opendir((dir + "/task").c_str());
  if (tasks == nullptr) throw std::runtime_error("cannot read " + dir + "/task");
  while (dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    try {
      std::istringstream s(read_text(dir + "/task/" + e->d_name + "/schedstat"));
      uint64_t on_cpu = 0;
      s >> on_cpu;
      t.nanoseconds += on_cpu;
    } catch (const std::runtime_error&) {
      // A thread that ended between the listing and the read used no more time.
    }
  }
  closedir(tasks);
  return t;
}

uint64_t peak_rss_kib(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::istringstream status(read_text(path));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6));
  }
  throw std::runtime_error("no VmHWM in " + path);
}

}  // namespace ptybench
