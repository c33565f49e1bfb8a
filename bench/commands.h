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

// Value of --name in args, or fallback.
std::string option(const Args& args, const std::string& name, const std::string& fallback = "");
bool flag(const Args& args, const std::string& name);
// Arguments that are neither options nor option values.
std::vector<std::string> positional(const Args& args, const std::vector<std::string>& flags = {});

}  // namespace lxbench
