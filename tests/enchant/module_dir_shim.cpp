// Preloaded into Enchant's own programs by the provider tests: Enchant 2.3 reads its
// providers from one fixed folder, so the folder's listing and the modules loaded from it
// are taken from $LX_ENCHANT_MODULE_DIR instead. Only lxpack's module is then seen, and
// nothing is installed for the test.
#include <dlfcn.h>
#include <gmodule.h>

#include <cstdlib>
#include <string>

namespace {

// path, with the fixed folder (ENCHANT_SYSTEM_MODULE_DIR) at its start replaced.
std::string Redirect(const char* path) {
  const char* to = std::getenv("LX_ENCHANT_MODULE_DIR");
  const std::string from = ENCHANT_SYSTEM_MODULE_DIR;
  std::string p = path ? path : "";
  if (to && *to && p.compare(0, from.size(), from) == 0 && (p.size() == from.size() || p[from.size()] == '/'))
    p = to + p.substr(from.size());
  return p;
}

template <typename Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) GDir* g_dir_open(const gchar* path, guint flags, GError** error) {
  static const auto next = Next<GDir* (*)(const gchar*, guint, GError**)>("g_dir_open");
  return next(path ? Redirect(path).c_str() : nullptr, flags, error);
}

extern "C" __attribute__((visibility("default"))) GModule* g_module_open(const gchar* file, GModuleFlags flags) {
  static const auto next = Next<GModule* (*)(const gchar*, GModuleFlags)>("g_module_open");
  return next(file ? Redirect(file).c_str() : nullptr, flags);
}
