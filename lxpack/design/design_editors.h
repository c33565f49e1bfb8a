// What the library brings to a form designer: the spell component's editor (the
// settings form, the language editor and the version box), the editor of its
// "Languages" property, and the registration of the components and editors.
#pragma once
#include <string>

#include "host/ui/designer.h"

namespace lx {

inline constexpr const char* kLorvexVersion = "2.34";

class TLorvexEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  // The settings form on the whole component.
  void Edit() override;
  // 0: Edit; 1: the language modules alone; 2: the version box.
  void ExecuteVerb(int Index) override;
  std::string GetVerb(int Index) override;
  int GetVerbCount() override { return 3; }
};

class TLanguagesProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override { return {paDialog, paReadOnly}; }
  std::string GetValue() override { return "(TLanguages)"; }
  // The settings form on the language modules alone.
  void Edit() override;
};

// Puts the components on the palette page "Lorvex" and registers their editors.
void Register();

}  // namespace lx
