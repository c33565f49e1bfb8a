// A plain fuzzing driver for compilers without libFuzzer: runs every seed file of the
// corpus directories through LLVMFuzzerTestOneInput, then random mutations of them
// (byte flips, inserts, deletes, splices) until the time is up. Same command line as
// libFuzzer's: target [-max_total_time=N] [-seed=N] CORPUS_DIR...
// An input that crashes the target is left in crash-<pid> in the current directory.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present when a sanitizer is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMaxLength = 4096;

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The input under test, written to crash_path when the target crashes: from a signal
// handler, or from the sanitizers' death callback (they end the process without a signal).
const Bytes* current = nullptr;
char crash_path[64];

void save_current() {
  if (!current) return;
  const int fd = ::open(crash_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (std::size_t done = 0; done < current->size();) {
    const ssize_t n = ::write(fd, current->data() + done, current->size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  ::close(fd);
  static const char note[] = "lxfuzz driver: the failing input is saved as ";
  (void)!::write(2, note, sizeof note - 1);
  (void)!::write(2, crash_path, std::strlen(crash_path));
  (void)!::write(2, "\n", 1);
}

void on_signal(int sig) {
  save_current();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void run(const Bytes& input) {
  current = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  current = nullptr;
}

Bytes mutate(const std::vector<Bytes>& pool, std::mt19937_64& rng) {
  const auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(rng() % n); };
  Bytes b = pool[pick(pool.size())];
  const int steps = 1 + int(pick(4));
  for (int s = 0; s < steps; ++s) {
    switch (pick(6)) {
      case 0:  // flip a bit
        if (!b.empty()) b[pick(b.size())] ^= std::uint8_t(1u << pick(8));
        break;
      case 1:  // set a byte to an interesting value
        if (!b.empty()) {
          static const std::uint8_t values[] = {0, 1, 0x7F, 0x80, 0xFF, '\n', '\r', '=', '[', '#', '*', '<', '@'};
          b[pick(b.size())] = values[pick(std::size(values))];
        }
        break;
      case 2:  // insert random bytes
        if (b.size() < kMaxLength) {
          const std::size_t at = pick(b.size() + 1), n = 1 + pick(8);
          for (std::size_t i = 0; i < n; ++i) b.insert(b.begin() + std::ptrdiff_t(at), std::uint8_t(rng()));
        }
        break;
      case 3:  // delete a run
        if (!b.empty()) {
          const std::size_t at = pick(b.size()), n = 1 + pick(std::min<std::size_t>(16, b.size() - at));
          b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
        }
        break;
      case 4: {  // splice in a piece of another input
        const Bytes& other = pool[pick(pool.size())];
        if (other.empty()) break;
        const std::size_t from = pick(other.size()), n = 1 + pick(std::min<std::size_t>(64, other.size() - from));
        const std::size_t at = pick(b.size() + 1);
        b.insert(b.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(from),
                 other.begin() + std::ptrdiff_t(from + n));
        break;
      }
      default:  // repeat a run
        if (!b.empty() && b.size() < kMaxLength) {
          const std::size_t at = pick(b.size()), n = 1 + pick(std::min<std::size_t>(8, b.size() - at));
          const Bytes run_bytes(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
          b.insert(b.begin() + std::ptrdiff_t(at), run_bytes.begin(), run_bytes.end());
        }
        break;
    }
  }
  if (b.size() > kMaxLength) b.resize(kMaxLength);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0;
  std::uint64_t seed = std::random_device{}();
  std::vector<std::string> dirs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0)
      seconds = std::stod(arg.substr(16));
    else if (arg.rfind("-seed=", 0) == 0)
      seed = std::stoull(arg.substr(6));
    else if (!arg.empty() && arg[0] == '-')
      std::cerr << "ignored: " << arg << "\n";  // libFuzzer options this driver does not have
    else
      dirs.push_back(arg);
  }

  std::vector<Bytes> pool;
  for (const std::string& d : dirs) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(d, ec)) {
      pool.push_back(read_file(d));
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(d, ec))
      if (entry.is_regular_file()) pool.push_back(read_file(entry.path()));
  }
  if (pool.empty()) pool.emplace_back();

  std::snprintf(crash_path, sizeof crash_path, "crash-%d", int(::getpid()));
  for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_signal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(save_current);
  for (const Bytes& input : pool) run(input);
  std::mt19937_64 rng(seed);
  std::uint64_t runs = pool.size();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    run(mutate(pool, rng));
    ++runs;
  }
  // The summary lines libFuzzer prints with -print_final_stats=1, which scripts/fuzz reads.
  std::cout << "Done " << runs << " runs in " << seconds << " second(s), seed " << seed << "\n"
            << "stat::number_of_executed_units: " << runs << "\n"
            << "stat::average_exec_per_sec: " << std::uint64_t(seconds > 0 ? double(runs) / seconds : 0) << "\n";
  return 0;
}
