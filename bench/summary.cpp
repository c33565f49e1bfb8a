// The summary table: every figure of a results file beside its goal.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "commands.h"

namespace lxbench {
namespace {

using Key = std::pair<std::string, std::string>;  // section/metric, engine

// Keys each value by "section/metric" and engine, so a metric name here reads like
// "lookup/words_per_s".
class Table {
 public:
  explicit Table(const std::string& path) {
    std::ifstream in(path);
    // summary_command does not catch this, so an unreadable file ends the command with the
    // exception.
    if (!in) throw std::runtime_error("cannot read " + path);
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      std::string section, metric, engine, value;
      // A line with fewer than four tab-separated fields is skipped, and anything after the fourth
      // field is ignored. A value std::stod cannot parse throws, which abandons the whole table.
      if (std::getline(f, section, '\t') && std::getline(f, metric, '\t') && std::getline(f, engine, '\t') &&
          std::getline(f, value, '\t'))
        values_[{section + "/" + metric, engine}] = std::stod(value);  // the last one counts
    }
  }
  // Map keys are unique, so count is 0 or 1.
  bool has(const std::string& metric, const std::string& engine) const { return values_.count({metric, engine}); }
  double get(const std::string& metric, const std::string& engine) const { return values_.at({metric, engine}); }

 private:
  std::map<Key, double> values_;
};

// A figure in the given format; "%.0f" figures get thousands separators.
std::string cell(const Table& t, const std::string& metric, const std::string& engine, const char* format) {
  if (!t.has(metric, engine)) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, format, t.get(metric, engine));
  // Only the exact format "%.0f" gets separators; "%.1f" and the others come back as printed.
  if (std::string(format) != "%.0f") return buf;
  const std::string digits = buf;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: "1234567" (size
    // 7) gets commas before index 1 and index 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void row(const std::string& what, const std::string& a, const std::string& b, const std::string& c,
         const std::string& goal, const std::string& verdict) {
  // The label is left-aligned in 26 columns, each engine is right-aligned in 14 and the goal is
  // left-aligned in 34.
  std::printf("  %-26s %14s %14s %14s   %-34s %s\n", what.c_str(), a.c_str(), b.c_str(), c.c_str(), goal.c_str(),
              verdict.c_str());
}

// A missing figure reads "n/a" whatever met says.
std::string verdict(bool known, bool met) { return !known ? "n/a" : met ? "met" : "MISSED"; }

}  // namespace

int summary_command(const Args& args) {
  const std::vector<std::string> pos = positional(args);
  // Exactly one results path is accepted; otherwise status 2.
  if (pos.size() != 1) {
    std::cerr << "usage: lxbench summary RESULTS\n";
    return 2;
  }
  const Table t(pos[0]);
  char goal[96];
  std::printf("\nSummary (%u hardware threads)\n", std::thread::hardware_concurrency());
  row("", "lxpack", "aspell", "hunspell", "goal", "");

  // The ratio needs both engines; otherwise it stays 0, the goal loses its "(is ...)" part and the
  // verdict is "n/a".
  const bool lookup_known = t.has("lookup/words_per_s", "lxpack") && t.has("lookup/words_per_s", "aspell");
  const double lookup_ratio =
      lookup_known ? t.get("lookup/words_per_s", "lxpack") / t.get("lookup/words_per_s", "aspell") : 0;
  // For example 500000 against 200000 words/s prints "is 2.50x", which is met.
  std::snprintf(goal, sizeof goal, ">= 2x aspell (is %.2fx)", lookup_ratio);
  row("exists, words/s", cell(t, "lookup/words_per_s", "lxpack", "%.0f"),
      cell(t, "lookup/words_per_s", "aspell", "%.0f"), cell(t, "lookup/words_per_s", "hunspell", "%.0f"),
      lookup_known ? goal : ">= 2x aspell", verdict(lookup_known, lookup_ratio >= 2));
  if (t.has("lookup/words_per_s", "lxpack+lc"))
    row("  retried in lower case", cell(t, "lookup/words_per_s", "lxpack+lc", "%.0f"), "", "", "", "");
  row("  words accepted, %", cell(t, "lookup/accepted", "lxpack", "%.1f"), cell(t, "lookup/accepted", "aspell", "%.1f"),
      cell(t, "lookup/accepted", "hunspell", "%.1f"), "", "");
  if (t.has("lookup/accepted", "lxpack+lc"))
    row("  with the lower-case retry", cell(t, "lookup/accepted", "lxpack+lc", "%.1f"), "", "", "", "");

  // Lower is better here: medians of 30 us against 150 us give 0.200, within the quarter.
  const bool sug_known = t.has("suggest/median_us", "lxpack") && t.has("suggest/median_us", "aspell");
  const double sug_ratio = sug_known ? t.get("suggest/median_us", "lxpack") / t.get("suggest/median_us", "aspell") : 0;
  std::snprintf(goal, sizeof goal, "<= 1/4 of aspell (is %.3f)", sug_ratio);
  row("Suggest median, us", cell(t, "suggest/median_us", "lxpack", "%.1f"),
      cell(t, "suggest/median_us", "aspell", "%.1f"), cell(t, "suggest/median_us", "hunspell", "%.1f"),
      sug_known ? goal : "<= 1/4 of aspell", verdict(sug_known, sug_ratio <= 0.25));
  row("Suggest mean, us", cell(t, "suggest/mean_us", "lxpack", "%.1f"), cell(t, "suggest/mean_us", "aspell", "%.1f"),
      cell(t, "suggest/mean_us", "hunspell", "%.1f"), "", "");
  row("  intended word listed, %", cell(t, "suggest/intended_found", "lxpack", "%.1f"),
      cell(t, "suggest/intended_found", "aspell", "%.1f"), cell(t, "suggest/intended_found", "hunspell", "%.1f"), "",
      "");

  // This goal is an absolute bound on lxpack alone, not a ratio.
  const bool load_known = t.has("load/median_ms", "lxpack");
  row("load, median ms", cell(t, "load/median_ms", "lxpack", "%.3f"), cell(t, "load/median_ms", "aspell", "%.3f"),
      cell(t, "load/median_ms", "hunspell", "%.3f"), "< 5 ms",
      verdict(load_known, load_known && t.get("load/median_ms", "lxpack") < 5));

  // A list's two rows appear only when its compile time for lxpack was recorded, and only "insane"
  // carries goals, under 10 s and under 1536 MB.
  for (const char* list : {"large", "huge", "insane"}) {
    const std::string s = std::string("compile/") + list + "_s", m = std::string("compile/") + list + "_rss_mb";
    if (!t.has(s, "lxpack")) continue;
    const bool insane = std::string(list) == "insane";
    row(std::string("compile ") + list + ", s", cell(t, s, "lxpack", "%.2f"), "", "", insane ? "< 10 s" : "",
        insane ? verdict(true, t.get(s, "lxpack") < 10) : "");
    row(std::string("compile ") + list + ", peak MB", cell(t, m, "lxpack", "%.0f"), "", "", insane ? "< 1536 MB" : "",
        insane ? verdict(true, t.get(m, "lxpack") < 1536) : "");
  }
  // The status is 0 whether or not the goals were met.
  return 0;
}

}  // namespace lxbench
