// lxspell list over a large UTF-8 text: builds about N MB of English prose from the
// words of data/sample.txt, accented words the default dictionary holds and common
// misspellings (bench/misspellings.txt) dropped in at a fixed rate, then times
// `lxspell list` on it as a child process and checks what it reported: every word
// reported must be one of the misspellings put in, and no accented word may be among
// them.
//
//   lxspellbench --lxspell build-bench/bin/lxspell --dict build/data/english.dct [--mb 10] [--runs 5]
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "common.h"

namespace {

using lxbench::Clock;

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Words of the sample without the misspellings it holds on purpose.
std::vector<std::string> sample_words(const std::string& text) {
  static const std::set<std::string> deliberate = {"recieve", "seperate", "definately", "occured"};
  std::vector<std::string> words;
  std::string w;
  auto flush = [&] {
    if (!w.empty() && !deliberate.count(w)) words.push_back(w);
    w.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c) || c >= 0x80 || (c == '\'' && !w.empty()))
      w += char(c);
    else
      flush();
  }
  flush();
  return words;
}

std::vector<std::string> misspellings(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line.substr(0, line.find(' ')));
  return out;
}

// Runs argv with its standard output in out; the exit status.
int run(const std::vector<std::string>& argv, std::string& out) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    std::_Exit(127);
  }
  ::close(fds[1]);
  out.clear();
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe = "build-bench/bin/lxspell", dict = "build/data/english.dct";
  double mb = 10;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--lxspell")
      exe = argv[i + 1];
    else if (a == "--dict")
      dict = argv[i + 1];
    else if (a == "--mb")
      mb = std::atof(argv[i + 1]);
    else if (a == "--runs")
      runs = std::atoi(argv[i + 1]);
  }
  try {
    const std::string source = LXBENCH_SOURCE_DIR;
    std::vector<std::string> vocabulary = sample_words(read_file(source + "/data/sample.txt"));
    const std::vector<std::string> accented = {"café",   "Zürich",  "Gödel",      "Schrödinger", "attaché", "blasé",
                                               "aperçu", "Fabergé", "Düsseldorf", "Pokémon",     "soupçon", "doesn’t"};
    const std::vector<std::string> wrong = misspellings(read_file(source + "/bench/misspellings.txt"));

    // The text: sentences of 6 to 20 words, lines of about 80 characters, a misspelling
    // about every 150 words, an accented word about every 40; never a word twice in a row.
    std::mt19937 random(20260101);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    const std::size_t target = std::size_t(mb * 1024 * 1024);
    std::string text, line, previous;
    std::size_t words = 0, put_in = 0;
    std::set<std::string> inserted;
    while (text.size() < target) {
      const std::size_t length = 6 + random() % 15;
      for (std::size_t i = 0; i < length; ++i) {
        std::string w;
        const auto roll = random() % 600;
        if (roll < 4) {
          w = pick(wrong);
          inserted.insert(w);
          ++put_in;
        } else if (roll < 19) {
          w = pick(accented);
        } else {
          do w = pick(vocabulary);
          while (w == previous);
        }
        if (w == previous) continue;
        previous = w;
        if (i + 1 == length) w += random() % 4 ? "." : ",";
        if (line.size() + w.size() + 1 > 80) {
          text += line + "\n";
          line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
        ++words;
      }
    }
    text += line + "\n";
    const std::string path = (std::filesystem::temp_directory_path() / "lxspellbench.txt").string();
    std::ofstream(path, std::ios::binary) << text;

    std::vector<double> times;
    std::string out;
    for (int r = 0; r < std::max(runs, 1); ++r) {
      const auto start = Clock::now();
      const int status = run({exe, "list", "--dict", dict, "--user", "", path}, out);
      times.push_back(lxbench::seconds_since(start));
      if (status != 0 && status != 1)
        throw std::runtime_error("lxspell list exited with status " + std::to_string(status));
    }
    std::filesystem::remove(path);

    // What was reported: the word after the last ": " of each line.
    std::size_t reported = 0, wrongly = 0;
    std::map<std::string, int> others;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
      const std::string w = l.substr(l.rfind(": ") + 2);
      ++reported;
      if (!inserted.count(w)) {
        ++wrongly;
        ++others[w];
      }
    }
    const double best = *std::min_element(times.begin(), times.end()), med = lxbench::median(times);
    std::printf("lxspell list over %.1f MB of UTF-8 text (%zu words, %zu misspellings put in):\n",
                double(text.size()) / (1024 * 1024), words, put_in);
    std::printf("  median %.3f s, fastest %.3f s over %zu runs: %.1f MB/s, %.2f M words/s\n", med, best, times.size(),
                double(text.size()) / (1024 * 1024) / med, double(words) / med / 1e6);
    std::printf("  reported %zu words; %zu of them not among the misspellings put in\n", reported, wrongly);
    for (const auto& [w, n] : others) std::printf("    %s (%d)\n", w.c_str(), n);
    return wrongly == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lxspellbench: %s\n", e.what());
    return 2;
  }
}
