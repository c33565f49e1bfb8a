// The subcommands of lxbench, one per file.
#pragma once
#include <string>
#include <vector>

namespace lxbench {

using Args = std::vector<std::string>;

int corpus_command(const Args& args);
int dictionary_command(const Args& args);
int compile_command(const Args& args);
int summary_command(const Args& args);
int ranked_command(const Args& args);
int ratios_command(const Args& args);
int rss_command(const Args& args);

// A child process's wall time, CPU time (user and system) and peak resident memory, as
// the kernel counts them (wait4).
struct Run {
  double seconds = 0;
  double cpu_seconds = 0;
  double max_rss_mb = 0;
};
// Runs argv with its output going to log; returns false when it failed.
bool run_child(const std::vector<std::string>& argv, const std::string& log, Run& run);

// Value of --name in args, or fallback.
std::string option(const Args& args, const std::string& name, const std::string& fallback = "");
bool flag(const Args& args, const std::string& name);
// Arguments that are neither options nor option values.
std::vector<std::string> positional(const Args& args, const std::vector<std::string>& flags = {});

}  // namespace lxbench
