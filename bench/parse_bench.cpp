// parsebench: words per second of the string parser and of the memo parser over a
// control, on about 10 MB of English text (the benchmark corpus repeated).
//
//   parsebench CORPUS.txt [MEGABYTES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common.h"
#include "host/core/files.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/headless_widgetset.h"
#include "lxpack/parse/parsers.h"

namespace {

// Walks every word; returns the number of words.
long walk(lx::TParser& parser) {
  long words = 0;
  std::string w;
  for (;;) {
    parser.NextWord(w);
    if (parser.Finished) return words;
    ++words;
  }
}

template <typename Make>
void measure(const char* name, Make make, double megabytes) {
  std::vector<double> rates;
  long words = 0;
  for (int run = 0; run < 3; ++run) {
    auto parser = make();
    const auto start = lxbench::Clock::now();
    words = walk(*parser);
    rates.push_back(double(words) / lxbench::seconds_since(start));
  }
  std::printf("%-14s %8.1f MB %10ld words  %12.0f words/s (median of 3)\n", name, megabytes, words,
              lxbench::median(rates));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: parsebench CORPUS.txt [MEGABYTES]\n");
    return 2;
  }
  const std::string corpus = lx::ReadFileBytes(argv[1]);
  const double want = argc > 2 ? std::atof(argv[2]) : 10.0;
  std::string text;
  while (!corpus.empty() && double(text.size()) < want * 1e6) text += corpus;
  // Memos hold CR LF line ends.
  std::string crlf;
  crlf.reserve(text.size() * 21 / 20);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    if (c != '\r') crlf += c;
  }
  const double mb = double(text.size()) / 1e6;

  measure(
      "string parser", [&] { return std::make_unique<lx::TStringParser>(&text); }, mb);

  lx::THeadlessWidgetSet::install();
  lx::TForm form(nullptr);
  auto* memo = new lx::TMemo(&form);
  memo->SetParent(&form);
  memo->SetText(crlf);
  measure(
      "memo parser", [&] { return std::make_unique<lx::TCustomMemoParser>(memo); }, mb);
  return 0;
}
