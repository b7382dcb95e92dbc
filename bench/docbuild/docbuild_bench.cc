// SPDX-License-Identifier: MIT
// docbuild_bench --docbuild PATH --document PATH [--runs N]: runs docbuild on inputs of every
// size and kind and prints, as rows of scripts/bench.sh's table, the peak memory (the child's
// ru_maxrss from wait4) and the wall time of each: /dev/zero, /dev/urandom, 100 MB of random
// bytes, 100 MB of text lines, 100 MB of line ends, and a delivered document for comparison.
// The 100 MB files are written to a temporary directory first and removed at the end.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

struct Sample {
  long max_rss_kib;
  double seconds;
  int status;
};

// One run of docbuild with args, its output to /dev/null and its messages thrown away.
Sample run(const std::string& docbuild, const std::vector<std::string>& args) {
  std::vector<std::string> strings = {docbuild};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {usage.ru_maxrss, seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

template <typename T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A file of size bytes, each 64 KB block made by make(block, offset).
void write_file(const std::string& path, size_t size,
                void (*make)(std::string& block, std::mt19937& random)) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::mt19937 random(1);
  std::string block(65536, '\0');
  for (size_t done = 0; done < size; done += block.size()) {
    make(block, random);
    std::fwrite(block.data(), 1, std::min(block.size(), size - done), f);
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string docbuild, document;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--docbuild") docbuild = argv[i + 1];
    if (name == "--document") document = argv[i + 1];
    if (name == "--runs") runs = std::atoi(argv[i + 1]);
  }
  if (docbuild.empty() || document.empty() || runs < 1) {
    std::fprintf(stderr, "usage: docbuild_bench --docbuild PATH --document PATH [--runs N]\n");
    return 2;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "docbuild-bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = pattern;
  constexpr size_t HUNDRED_MB = 100u << 20;
  const std::string random_file = (dir / "random.bin").string();
  const std::string text_file = (dir / "text.txt").string();
  const std::string newlines_file = (dir / "newlines.txt").string();
  write_file(random_file, HUNDRED_MB, [](std::string& b, std::mt19937& r) {
    for (char& c : b) c = static_cast<char>(r());
  });
  write_file(text_file, HUNDRED_MB, [](std::string& b, std::mt19937&) {
    // 60 characters and a line end, as an author writes them, over and over.
    const std::string line = "Eine Zeile mit sechzig Zeichen, wie ein Autor sie schreibt.\n";
    for (size_t i = 0; i < b.size(); ++i) b[i] = line[i % line.size()];
  });
  write_file(newlines_file, HUNDRED_MB,
             [](std::string& b, std::mt19937&) { std::fill(b.begin(), b.end(), '\n'); });

  // Each input on docbuild's default target (a terminal program, what authors run); the good
  // document also as the bare image, the part of the work before the runtime is copied.
  struct Input {
    std::string label;
    std::string path;
    const char* target;  // nullptr: the default
  };
  const std::string good = "documents/info.txt (a good document, 22765 bytes of lines)";
  const Input inputs[] = {
      {"/dev/zero", "/dev/zero", nullptr},
      {"/dev/urandom", "/dev/urandom", nullptr},
      {"100 MB of random bytes", random_file, nullptr},
      {"100 MB of 60-character text lines", text_file, nullptr},
      {"100 MB of line ends", newlines_file, nullptr},
      {good, document, nullptr},
      {good + ", --target image", document, "image"},
  };
  const std::string out = (dir / "out").string();
  for (const Input& input : inputs) {
    std::vector<long> rss;
    std::vector<double> seconds;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
      std::vector<std::string> args{"--program", "pageview"};
      if (input.target) args.insert(args.end(), {"--target", input.target});
      args.insert(args.end(), {"-o", out, input.path});
      const Sample s = run(docbuild, args);
      rss.push_back(s.max_rss_kib);
      seconds.push_back(s.seconds);
      status = s.status;
    }
    const long peak = *std::max_element(rss.begin(), rss.end());
    std::printf(
        "row\tdocbuild on %s: peak memory (ru_maxrss, largest of %d), KiB; time (median)\t%ld KiB, "
        "%.1f ms (exit %d)\t—\t—\t<= 8 MiB\t%s\n",
        input.label.c_str(), runs, peak, median(seconds) * 1000, status,
        peak <= 8 * 1024 ? "met" : "MISSED");
  }
  std::filesystem::remove_all(dir);
  return 0;
}
