// The provider under several threads, as Enchant's clients use it: each thread with its
// own broker and dictionaries, checking and asking suggestions at the same time, must get
// the answers one thread alone gets. Run with the module folder shim (run-enchant-tests).
#include <enchant.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Answers {
  std::vector<int> checks;
  std::string first_suggestion;
};

const std::vector<std::string> kWords = {"the", "teh", "wrld", "naïve", "café", "Febuary", "dog's", "crêpe"};

Answers Ask(EnchantDict* dict) {
  Answers a;
  for (const std::string& w : kWords) a.checks.push_back(enchant_dict_check(dict, w.c_str(), -1));
  size_t n = 0;
  char** suggestions = enchant_dict_suggest(dict, "teh", -1, &n);
  if (n) a.first_suggestion = suggestions[0];
  enchant_dict_free_string_list(dict, suggestions);
  return a;
}

TEST(EnchantProvider, ConcurrentDictionariesAnswerAsOneThreadAlone) {
  EnchantBroker* broker = enchant_broker_init();
  enchant_broker_set_ordering(broker, "*", "lxpack");
  EnchantDict* dict = enchant_broker_request_dict(broker, "en_US");
  ASSERT_NE(dict, nullptr) << enchant_broker_get_error(broker);
  const Answers expected = Ask(dict);
  enchant_broker_free_dict(broker, dict);
  enchant_broker_free(broker);
  ASSERT_EQ(expected.first_suggestion, "the");
  ASSERT_EQ(expected.checks[0], 0);
  ASSERT_EQ(expected.checks[1], 1);

  std::atomic<int> mismatches{0}, missing{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      EnchantBroker* b = enchant_broker_init();
      enchant_broker_set_ordering(b, "*", "lxpack");
      EnchantDict* d = enchant_broker_request_dict(b, t % 2 ? "en_US" : "en");
      if (!d) {
        ++missing;
      } else {
        for (int round = 0; round < 20; ++round) {
          const Answers got = Ask(d);
          if (got.checks != expected.checks || got.first_suggestion != expected.first_suggestion) ++mismatches;
        }
        enchant_broker_free_dict(b, d);
      }
      enchant_broker_free(b);
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
