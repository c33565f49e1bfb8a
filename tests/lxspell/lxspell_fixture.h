// Test support for lxspell: a scratch home directory, a small compiled dictionary, and
// runs of the command line in-process with given standard input.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/dict_fixture.h"
#include "host/core/files.h"
#include "tools/lxspell/cli.h"

namespace lx::testing {

// A word that brings every letter into a dictionary's character set: the letters it
// lacks would end words.
inline const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZàäçéèêëïñöü";

inline const std::vector<std::string> kLxspellWords = {
    "the",   "cat",  "sat",  "on",   "mat",  "a",      "dog",   "and",   "is",     "hello",
    "world", "this", "that", "test", "café", "Zürich", "naïve", "don't", "it",     "was",
    "in",    "by",   "far",  "good", "well", "known",  "mail",  "or",    kAlphabet};

struct RunResult {
  int status;
  std::string out, err;
};

class LxspellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = ::getenv("HOME");
    saved_home_ = home ? home : "";
    ::setenv("HOME", dir.path().c_str(), 1);  // the default user dictionary lands here
    dict = compile_words(dir, kLxspellWords, "words.dct");
  }
  void TearDown() override { ::setenv("HOME", saved_home_.c_str(), 1); }

  // lxspell ARGS with the test dictionary and user dictionary first.
  RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all = args;
    if (!args.empty() && args[0] != "-a")
      all.insert(all.begin() + 1, {"--dict", dict, "--user", user()});
    else
      all.insert(all.end(), {"--dict", dict, "--user", user()});
    return run_plain(all, input);
  }
  RunResult run_plain(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = lxspell::Main(args, in, out, err);
    return {status, out.str(), err.str()};
  }
  std::string write(const std::string& name, const std::string& bytes) {
    WriteFileAtomically(dir.file(name), bytes);
    return dir.file(name);
  }
  std::string user() const { return dir.file("user.udt"); }
  std::string read(const std::string& path) const { return ReadFileBytes(path); }

  TempDir dir;
  std::string dict;

 private:
  std::string saved_home_;
};

}  // namespace lx::testing
