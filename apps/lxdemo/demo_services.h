// The spell checker and thesaurus the demo uses, set up to work without options: the
// bundled English dictionary and thesaurus are found beside the program (../data), and
// the configuration and user dictionary live in the user's configuration directory.
#pragma once
#include <memory>
#include <string>

#include "host/core/components.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/thesaurus/thesaurus.h"

namespace lxdemo {

class Services {
 public:
  // config_dir: where the configuration file and the default user dictionary are kept.
  explicit Services(const std::string& config_dir);
  ~Services();

  lx::TLorvexSpell& spell() { return *spell_; }
  lx::TThesaurus& thesaurus() { return *thesaurus_; }
  // Where the configuration file is.
  const std::string& config_file() const { return config_file_; }

 private:
  std::unique_ptr<lx::TComponent> root_;
  lx::TLorvexSpell* spell_ = nullptr;
  lx::TThesaurus* thesaurus_ = nullptr;
  std::string config_file_;
};

}  // namespace lxdemo
