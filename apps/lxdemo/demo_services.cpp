/*
 * Creates the demo's spell component and thesaurus as children of one root component, and points
 * them at a configuration file inside config_dir and at the bundled dictionary, language modules
 * and thesaurus.
 */
#include "apps/lxdemo/demo_services.h"

#include <filesystem>

#include "host/core/application.h"
#include "qt/qt_spelling.h"

namespace lxdemo {

namespace fs = std::filesystem;

Services::Services(const std::string& config_dir) : root_(std::make_unique<lx::TComponent>(nullptr)) {
  std::error_code ec;
  // Errors land in ec and are not checked, so a directory that cannot be made does not stop
  // construction.
  fs::create_directories(config_dir, ec);
  config_file_ = fs::absolute(fs::path(config_dir) / "lxdemo.cfg", ec).lexically_normal().string();

  spell_ = new lx::TLorvexSpell(root_.get());
  spell_->SetFileName(config_file_);
  lx::qt::use_interactive_defaults(*spell_);
  lx::qt::add_default_dictionary(*spell_, lx::BundledDataDir() + "/english.dct");
  lx::qt::add_language_modules(*spell_, lx::BundledDataDir() + "/lang");

  thesaurus_ = new lx::TThesaurus(root_.get());
  thesaurus_->UseAppDir = false;
  thesaurus_->FileName = lx::BundledDataDir() + "/lorvex.thr";
}

Services::~Services() = default;

}  // namespace lxdemo
