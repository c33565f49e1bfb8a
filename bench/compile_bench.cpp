// Compiling word lists with the dictcompiler program: wall time and the peak resident
// memory of the child process, as the kernel counts it (wait4's ru_maxrss).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "commands.h"
#include "common.h"

namespace lxbench {

namespace {
// Turns a timeval into seconds, so 2 s and 250000 µs give 2.25.
double tv_seconds(const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; }

}  // namespace

// Forks and execs argv in the child, and waits for it with wait4 so that the usage counted is that
// one child's alone. run is filled even when the child exits with a nonzero status. True only when
// the child exited normally with status 0.
bool run_child(const std::vector<std::string>& argv, const std::string& log, Run& run) {
  std::vector<char*> cargs;
  for (const std::string& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
  cargs.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The child's stdout and stderr both go to log, which is truncated on each run, so the log
    // holds only the last run.
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    // execv takes cargs[0] as a path and does not search PATH. If it returns, exit status 127
    // makes the parent report a failure.
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  run.seconds = seconds_since(start);
  run.cpu_seconds = tv_seconds(usage.ru_utime) + tv_seconds(usage.ru_stime);
  // For example, 524288 gives 512 MB.
  run.max_rss_mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int compile_command(const Args& args) {
  const std::string exe = option(args, "--dictcompiler"), dir = option(args, "--out-dir");
  // A --runs of 0 or less gives one run; a value that is not a number makes std::stoi throw.
  const int runs = std::max(1, std::stoi(option(args, "--runs", "3")));
  const std::vector<std::string> jobs = positional(args);
  if (exe.empty() || dir.empty() || jobs.empty()) {
    std::cerr << "usage: lxbench compile --dictcompiler EXE --out-dir DIR [--runs N] [--results F] LABEL=WORDLIST...\n";
    return 2;
  }
  Results results(option(args, "--results"));
  std::printf("\nCompile: dictcompiler compile WORDLIST OUT.dct --name \"English (US)\", %d run(s) each\n", runs);
  std::printf("  %-10s %9s %10s %10s %10s %12s %10s\n", "list", "words", "median s", "min s", "cpu s", "peak RSS MB",
              "dct KB");
  int failures = 0;
  for (const std::string& job : jobs) {
    const std::size_t eq = job.find('=');
    if (eq == std::string::npos) {
      std::cerr << "lxbench: expected LABEL=WORDLIST, got " << job << '\n';
      return 2;
    }
    const std::string label = job.substr(0, eq), list = job.substr(eq + 1);
    const std::string out = dir + "/" + label + ".dct", log = dir + "/" + label + ".log";
    std::vector<double> wall;
    double cpu = 0, rss = 0;
    bool ok = true;
    // Stops at the first failed run, and that label is then skipped. CPU time keeps the least over
    // the runs, and RSS keeps the largest.
    for (int r = 0; r < runs && ok; ++r) {
      Run run;
      ok = run_child({exe, "compile", list, out, "--name", "English (US)"}, log, run);
      wall.push_back(run.seconds);
      cpu = r == 0 ? run.cpu_seconds : std::min(cpu, run.cpu_seconds);
      rss = std::max(rss, run.max_rss_mb);
    }
    if (!ok) {
      std::printf("  %-10s failed, see %s\n", label.c_str(), log.c_str());
      ++failures;
      continue;
    }
    std::size_t words = 0;
    if (FILE* f = std::fopen(list.c_str(), "rb")) {
      // Counts line feeds, so a last line without one is not counted as a word.
      for (int c; (c = std::fgetc(f)) != EOF;) words += c == '\n';
      std::fclose(f);
    }
    struct stat st {};
    // If stat fails, st stays zeroed and the size prints as 0 KB.
    stat(out.c_str(), &st);
    std::printf("  %-10s %9zu %10.2f %10.2f %10.2f %12.1f %10.0f\n", label.c_str(), words, median(wall),
                percentile(wall, 0), cpu, rss, double(st.st_size) / 1024.0);
    results.add("compile", label + "_s", "lxpack", median(wall), "s");
    results.add("compile", label + "_rss_mb", "lxpack", rss, "MB");
  }
  // Exits 1 when any label failed; a malformed job has already returned 2.
  return failures ? 1 : 0;
}

}  // namespace lxbench
