// Small helpers shared by the benchmark commands: a clock, statistics over samples, the
// results file, and code page conversions for the peers.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace lxbench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size() - 1) + 0.5));
  return v[i];
}

// The lines of a text file (a CR before the line feed dropped), at most limit of them.
inline std::vector<std::string> read_lines(const std::string& path, std::size_t limit = SIZE_MAX) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  for (std::string line; lines.size() < limit && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Keeps a value alive so the loop that made it is not optimised away.
template <typename T>
inline void keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

// One line per figure: section, metric, engine, value, unit (tab-separated). Appends, so
// several commands can write to one file that `lxbench summary` reads.
class Results {
 public:
  explicit Results(const std::string& path) {
    if (!path.empty()) out_.open(path, std::ios::app);
  }
  void add(const std::string& section, const std::string& metric, const std::string& engine, double value,
           const std::string& unit) {
    if (out_) out_ << section << '\t' << metric << '\t' << engine << '\t' << value << '\t' << unit << '\n';
  }

 private:
  std::ofstream out_;
};

// A deterministic generator (splitmix64), so every machine builds the same word sets.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return n ? std::size_t(next() % n) : 0; }

 private:
  std::uint64_t state_;
};

}  // namespace lxbench
