// Helpers the configuration dialog and its pages build their controls with.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "host/ui/buttons.h"
#include "host/ui/graphics.h"
#include "lxpack/lang/language_module.h"

namespace lx {

inline TButton* make_button(TComponent* owner, TWinControl* parent, const std::string& caption, std::int32_t help,
                            TNotifyEvent click) {
  auto* b = make_control<TButton>(owner, parent);
  b->SetCaption(caption);
  b->HelpContext = help;
  b->OnClick = std::move(click);
  return b;
}

// A raised or sunken frame width pixels wide just inside r, top and left in top,
// bottom and right in bottom; r becomes the area inside the frame.
void Frame3D(TCanvas& canvas, TRect& r, TColor top, TColor bottom, int width);

// Caption index of the module, or the English text when there is no module.
inline std::string module_caption(const TLanguageModule* module, TCaptionIndex index) {
  if (module && index < module->Captions.Count()) return module->Captions[index];
  return kEnglishCaptions[index];
}

}  // namespace lx
