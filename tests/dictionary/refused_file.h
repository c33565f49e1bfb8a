// Test support: a damaged dictionary file is refused whole.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx::testing {

// Writes bytes to path and expects the load to raise the read error and keep nothing:
// not loaded, no sub-dictionary, no word found. what names the case in a failure.
inline void ExpectRefusedWhole(const std::string& path, const std::string& bytes, const std::string& what) {
  WriteFileAtomically(path, bytes);
  TDictionary d(path);
  EXPECT_THROW(d.load(), EReadError) << what;
  EXPECT_FALSE(d.Loaded()) << what;
  EXPECT_TRUE(d.SubDictionaries().empty()) << what;
  EXPECT_FALSE(d.exists("a")) << what;
}

}  // namespace lx::testing
