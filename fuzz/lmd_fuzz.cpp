// Language modules: the bytes as an .lmd file, and as the stored form of a component
// that keeps its language modules as the spell component does ("LangCount", "Lang").
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/core/components.h"
#include "host/core/errors.h"
#include "host/core/stored_forms.h"
#include "lxpack/lang/language_module.h"

namespace {

class LangHolder : public lx::TComponent {
 public:
  using TComponent::TComponent;
  void declare_properties(lx::PropertyList& props) override {
    TComponent::declare_properties(props);
    auto p = props.of<LangHolder>();
    p.object("Languages", [](LangHolder& h) -> lx::TPersistent* { return &h.langs; });
    p.string("Title", &LangHolder::title, &LangHolder::title);
    p.integer("Count", &LangHolder::count, &LangHolder::count);
    p.boolean("Flag", &LangHolder::flag, &LangHolder::flag);
  }
  lx::TLanguages langs;
  std::string title;
  std::int32_t count = 0;
  bool flag = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  static const bool registered = (RegisterClass<LangHolder>("TLangHolder"), true);
  (void)registered;
  const std::string_view bytes = fuzz::AsText(data, size);

  TLanguageModule module;
  try {
    module.LoadFromFile(fuzz::WriteScratch("input.lmd", bytes));
    for (int i = 0; i < module.Captions.Count() && i < kCaptionCount; ++i) (void)SplitLines(module.Captions[i]);
  } catch (const EListError&) {
    // an empty file
  }

  LangHolder root(nullptr);
  try {
    ComponentFromText(bytes, &root);
  } catch (const EFilerError&) {}
  try {
    std::unique_ptr<TComponent> made(ComponentFromText(bytes, nullptr, nullptr));
  } catch (const EFilerError&) {}
  return 0;
}
