#include "apps/lxdemo/demo_services.h"

#include <algorithm>
#include <filesystem>

#include "host/core/application.h"
#include "host/core/files.h"
#include "lxpack/config/configuration.h"
#include "lxpack/lang/language_module.h"

namespace lxdemo {

namespace fs = std::filesystem;

namespace {
// On first use the configuration holds only what it found beside the configuration file;
// the bundled dictionary joins it, active, so the first check needs no options.
void add_bundled_dictionary(lx::TLorvexSpell& spell, const std::string& dictionary) {
  lx::TConfiguration* config = spell.Configuration();
  if (!config || !config->Mains.empty() || !lx::FileExists(dictionary)) return;
  auto main = std::make_unique<lx::TMain>(dictionary);
  try {
    main->ReadTitle();
  } catch (const std::exception&) {
    return;  // not a readable dictionary: the first check offers the options instead
  }
  main->Active = true;
  config->Mains.push_back(std::move(main));
  config->Modified = true;
  // A configuration that cannot be written still serves this run; the user is told.
  lx::Application().report_failure([config] { config->Save(); });
  spell.SynchLists();
}

// The interface languages shipped as language-module files (*.lmd), after English.
void add_language_modules(lx::TLorvexSpell& spell, const std::string& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".lmd") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    auto module = std::make_unique<lx::TLanguageModule>();
    try {
      module->LoadFromFile(file.string());
    } catch (const std::exception&) {
      continue;  // a damaged module is left out
    }
    if (module->LanguageName.empty() || module->Captions.Count() != lx::kCaptionCount) continue;
    spell.Languages().Modules.push_back(std::move(module));
  }
}
}  // namespace

Services::Services(const std::string& config_dir) : root_(std::make_unique<lx::TComponent>(nullptr)) {
  std::error_code ec;
  fs::create_directories(config_dir, ec);
  config_file_ = fs::absolute(fs::path(config_dir) / "lxdemo.cfg", ec).lexically_normal().string();

  spell_ = new lx::TLorvexSpell(root_.get());
  spell_->SetFileName(config_file_);
  add_bundled_dictionary(*spell_, lx::BundledDataDir() + "/english.dct");
  add_language_modules(*spell_, lx::BundledDataDir() + "/lang");

  thesaurus_ = new lx::TThesaurus(root_.get());
  thesaurus_->UseAppDir = false;
  thesaurus_->FileName = lx::BundledDataDir() + "/lorvex.thr";
}

Services::~Services() = default;

}  // namespace lxdemo
