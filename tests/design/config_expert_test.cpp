// The design-time editors, driven through a designer that records what the library
// registers and every modification notice: the settings form on a whole spell
// component and on its language modules alone, the option sets with their preview,
// the language list, the previews of both dialogs, and what closing stores.
#include "lxpack/design/config_expert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "host/core/stored_forms.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/grids.h"
#include "host/ui/headless_widgetset.h"
#include "host/ui/list_controls.h"
#include "lxpack/design/design_editors.h"
#include "lxpack/design/expert_files.h"
#include "lxpack/design/radio_mappings.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/thesaurus/thesaurus.h"

namespace lx {
namespace {

using testing::TempDir;

// Counts the designer's modification notices; the tests expect one per editor session, even when
// showing the form fails.
class RecordingDesigner : public TDesigner {
 public:
  void Modified() override { ++modified; }
  int modified = 0;
};

// Lets list contents be compared with EXPECT_EQ against a vector.
std::vector<std::string> item_texts(const TStringList& items) { return items.ToVector(); }

// Each test gets a fresh headless widget set and design registry, and a spell component in design
// mode with two language modules: the English one and a German copy of it.
class ExpertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests queue clicks, selections and dialog answers on this widget set and read back the
    // messages, file dialogs and modal forms it showed.
    ws = &THeadlessWidgetSet::install();
    // Puts the program's file name inside the temporary directory; the file dialog test expects
    // that directory as the dialogs' initial folder.
    Application().set_exe_name(dir.file("designer"));
    // Clearing before Register leaves only this library's registrations for the tests to inspect.
    DesignRegistry().clear();
    Register();
    spell = std::make_unique<TLorvexSpell>(nullptr);
    spell->SetDesigning(true);
    // The German module starts as a full copy of the English captions with its name and the Change
    // All caption changed; it becomes module 1.
    auto german = std::make_unique<TLanguageModule>();
    german->English();
    german->LanguageName = "Deutsch";
    german->Captions.Put(capChangeAll, "Alle Vorkommen &wechseln");
    spell->Languages().Modules.push_back(std::move(german));
  }
  void TearDown() override {
    // The component goes first, before the registry and application it was built against are
    // cleared.
    spell.reset();
    DesignRegistry().clear();
    Application().reset();
  }

  // Opens the form as the designer does (verb 0 or the Languages property); script runs
  // once it is shown, then OK is clicked.
  void component_editor(const std::function<void(TConfigExpert&)>& script) {
    // The handler has to be in place before Edit, which shows the form modally and returns only
    // once it closes.
    expect_form(script);
    DesignRegistry().editor_for(*spell, &designer)->Edit();
  }
  void language_editor(const std::function<void(TConfigExpert&)>& script) {
    expect_form(script);
    // The Languages property editor opens the same form, with the language page alone.
    DesignRegistry().property_editor_for(*spell, "Languages", &designer)->Edit();
  }
  void expect_form(const std::function<void(TConfigExpert&)>& script) {
    // Runs when the form is shown; the script's own posts are queued first, so the OK click is
    // handled after all of them.
    ws->on_modal([this, script](TCustomForm& form) {
      auto& expert = dynamic_cast<TConfigExpert&>(form);
      script(expert);
      ws->post_click(*expert.OKButton);
    });
  }
  // A step run once the input posted before it has been handled.
  void then(std::function<void()> step) { ws->post(std::move(step)); }
  // Module names in collection order, to compare with the list box.
  std::vector<std::string> module_names() const {
    std::vector<std::string> names;
    for (const auto& m : spell->Languages().Modules) names.push_back(m->LanguageName);
    return names;
  }

  TempDir dir;
  THeadlessWidgetSet* ws = nullptr;
  RecordingDesigner designer;
  std::unique_ptr<TLorvexSpell> spell;
};

// ---- Registration and the editors' surface -------------------------------------------------

TEST_F(ExpertTest, RegisterPutsTheComponentsOnOnePageWithTheirEditors) {
  // One palette page holds all three components.
  EXPECT_EQ(DesignRegistry().pages(), std::vector<std::string>{"Lorvex"});
  EXPECT_EQ(DesignRegistry().components_on("Lorvex"),
            (std::vector<std::string>{"TDialogControl", "TLorvexSpell", "TThesaurus"}));

  auto editor = DesignRegistry().editor_for(*spell, &designer);
  ASSERT_TRUE(editor);
  // Three verbs; asking for index 7, past the end, still answers "Version".
  ASSERT_EQ(editor->GetVerbCount(), 3);
  EXPECT_EQ(editor->GetVerb(0), "Component Editor");
  EXPECT_EQ(editor->GetVerb(1), "Language Editor");
  EXPECT_EQ(editor->GetVerb(2), "Version");
  EXPECT_EQ(editor->GetVerb(7), "Version");
  TThesaurus thesaurus(nullptr);
  // The thesaurus gets no component editor.
  EXPECT_FALSE(DesignRegistry().editor_for(thesaurus, &designer));

  // Looked up as "languages" and still found, so property names match without regard to case;
  // ConfigKey and unknown names get no editor.
  auto languages = DesignRegistry().property_editor_for(*spell, "languages", &designer);
  ASSERT_TRUE(languages);
  EXPECT_EQ(languages->GetValue(), "(TLanguages)");
  EXPECT_EQ(languages->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
  EXPECT_FALSE(DesignRegistry().property_editor_for(*spell, "ConfigKey", &designer));
  EXPECT_FALSE(DesignRegistry().property_editor_for(*spell, "NoSuchProperty", &designer));

  // The version box; verbs past the last do nothing and tell the designer nothing.
  editor->ExecuteVerb(2);
  // The version verb shows one message; only its text up to the first CR is compared.
  ASSERT_EQ(ws->messages.size(), 1u);
  EXPECT_EQ(ws->messages[0].request.Text.substr(0, ws->messages[0].request.Text.find('\r')),
            "Lorvex Spell Checker 2.34");
  // Indexes 3 and -1 open nothing and send no notice.
  editor->ExecuteVerb(3);
  editor->ExecuteVerb(-1);
  EXPECT_TRUE(ws->modal_forms.empty());
  EXPECT_EQ(designer.modified, 0);
}

TEST_F(ExpertTest, TheFormIsBuiltAsDesigned) {
  component_editor([](TConfigExpert& e) {
    EXPECT_EQ(e.Caption(), "Lorvex Configuration");
    EXPECT_EQ(e.ClientWidth(), 632);
    EXPECT_EQ(e.ClientHeight(), 424);
    ASSERT_EQ(e.Notebook->PageCount(), 3);
    EXPECT_EQ(e.Notebook->Pages(0)->Caption(), "Configuration Options");
    EXPECT_EQ(e.Notebook->Pages(1)->Caption(), "Language Modules");
    EXPECT_EQ(e.Notebook->Pages(2)->Caption(), "General");

    // The option boxes: caption the option's name, tag its ordinal, in screen order.
    const std::vector<std::string> order = {"soUpcase",   "soNumbers",  "soAutoSuggest", "soPrimaryOnly", "soRecheck",
                                            "soRepeated", "soDualCaps", "soHTML",        "soInternet",    "soQuoted",
                                            "soUser1",    "soUser2",    "soUser3",       "soUser4"};
    // Each box's tag must be its option ordinal; sorting a column's boxes by Top gives the
    // captions in screen order, which is not ordinal order: soHTML has ordinal 2 but shows eighth.
    for (const auto* column : {&e.VisibleBoxes, &e.DefaultBoxes}) {
      std::vector<std::pair<int, std::string>> by_top;
      for (int o = 0; o < kSpellOptionCount; ++o) {
        const TCheckBox* box = (*column)[o];
        EXPECT_EQ(box->Tag, o);
        by_top.emplace_back(box->Top(), box->Caption());
      }
      std::sort(by_top.begin(), by_top.end());
      std::vector<std::string> captions;
      for (auto& [top, caption] : by_top) captions.push_back(caption);
      EXPECT_EQ(captions, order);
    }

    // 65 rows: a header row and one per caption, so row r shows caption r-1, as row 5 with caption
    // 4 below.
    EXPECT_EQ(e.CaptionGrid->RowCount(), 65);
    EXPECT_EQ(e.CaptionGrid->ColWidths(0), 177);
    EXPECT_EQ(e.CaptionGrid->ColWidths(1), 232);
    EXPECT_EQ(e.CaptionGrid->DefaultRowHeight(), 16);
    EXPECT_EQ(e.CaptionGrid->Cells(0, 0), "Control");
    EXPECT_EQ(e.CaptionGrid->Cells(1, 0), "Caption");
    EXPECT_EQ(e.CaptionGrid->Cells(0, 1), "End Message");
    EXPECT_EQ(e.CaptionGrid->Cells(0, 64), "Exit Without Saving Message");
    EXPECT_EQ(e.CaptionGrid->Cells(1, 5), "&Change All");  // the first module's caption 4
    EXPECT_EQ(item_texts(e.SizeCombo->Items()),
              (std::vector<std::string>{"8", "10", "12", "14", "16", "18", "20", "22", "24"}));
    // The font size list starts on its first entry, "8".
    EXPECT_EQ(e.SizeCombo->ItemIndex(), 0);
    // The list box shows the modules in collection order, the first one selected.
    EXPECT_EQ(item_texts(e.LangLB->Items()), (std::vector<std::string>{"English (US)", "Deutsch"}));
    EXPECT_EQ(e.LangLB->ItemIndex(), 0);
    // The dialog help context shows as its number, 100 by default.
    EXPECT_EQ(e.HelpDialogEdit->Text(), "100");
  });
  // Closing with OK sends exactly one modification notice.
  EXPECT_EQ(designer.modified, 1);
}

TEST_F(ExpertTest, TheNoticeComesAlsoWhenShowingTheFormFails) {
  // Nothing answers the form: the headless loop gives up with an error.
  EXPECT_ANY_THROW(DesignRegistry().editor_for(*spell, &designer)->Edit());
  // The notice is still counted although Edit threw; opening the language form through verb 1
  // fails the same way and adds a second.
  EXPECT_EQ(designer.modified, 1);
  EXPECT_ANY_THROW(DesignRegistry().editor_for(*spell, &designer)->ExecuteVerb(1));
  EXPECT_EQ(designer.modified, 2);
}

// ---- The "General" page and the option sets ------------------------------------------------

TEST_F(ExpertTest, GeneralPageShowsAndStoresTheComponentsProperties) {
  // Non-default values, to see the General page show them.
  spell->DialogHourGlass = true;
  spell->HelpContextConfig2 = 777;
  spell->IgnorePrefix = "l'";
  spell->setConfigKey("editor");
  spell->setAlwaysActive(true);
  component_editor([](TConfigExpert& e) {
    EXPECT_TRUE(e.HourGlassBox->Checked());
    EXPECT_TRUE(e.AlwaysActiveBox->Checked());
    EXPECT_EQ(e.HelpConfig2Edit->Text(), "777");
    EXPECT_EQ(e.PrefixEdit->Text(), "l'");
    EXPECT_EQ(e.ConfigKeyEdit->Text(), "editor");
    // The configuration file name shows its default.
    EXPECT_EQ(e.ConfigFileEdit->Text(), "LORVEX.CFG");
    // Each changed control is written to its property when OK closes the form.
    e.HourGlassBox->SetChecked(false);
    e.WaitBox->SetChecked(false);
    e.ConfigKeyEdit->SetText("mail");
    e.DefaultMainEdit->SetText("deutsch.dct");
    e.HelpFileEdit->SetText("app.hlp");
    e.HelpDialogEdit->SetText("250");
    e.SuffixEdit->SetText("'s;'ll");
  });
  EXPECT_FALSE(spell->DialogHourGlass);
  EXPECT_FALSE(spell->WaitForCompletion);
  EXPECT_EQ(spell->ConfigKey(), "mail");
  EXPECT_EQ(spell->DefaultMain(), "deutsch.dct");
  EXPECT_EQ(spell->HelpFile, "app.hlp");
  EXPECT_EQ(spell->HelpContextDialog, 250);
  // An edit left untouched leaves its property as it was.
  EXPECT_EQ(spell->HelpContextConfig2, 777);
  EXPECT_EQ(spell->IgnoreSuffix, "'s;'ll");
  EXPECT_TRUE(spell->AlwaysActive());
}

TEST_F(ExpertTest, HelpContextThatIsNotAWholeNumberLeavesThePropertyAndSaysSo) {
  component_editor([](TConfigExpert& e) {
    // Letters, empty text and a negative number.
    e.HelpDialogEdit->SetText("12a");
    e.HelpConfig1Edit->SetText("");
    e.HelpConfig2Edit->SetText("-5");
  });
  // "12a" and "" are rejected, so the properties keep 100 and 101; -5 reads as a whole number and
  // is stored.
  EXPECT_EQ(spell->HelpContextDialog, 100);
  EXPECT_EQ(spell->HelpContextConfig1, 101);
  EXPECT_EQ(spell->HelpContextConfig2, -5);
  ASSERT_EQ(ws->messages.size(), 2u);
  // One message per rejected edit: the first quotes the text and the value kept, the second gives
  // the kept 101.
  EXPECT_NE(ws->messages[0].request.Text.find("'12a'"), std::string::npos);
  EXPECT_NE(ws->messages[0].request.Text.find("100"), std::string::npos);
  EXPECT_NE(ws->messages[1].request.Text.find("101"), std::string::npos);
}

// One radio item: its group, index and caption, a setter for the matching component value and a
// check for it.
struct RadioCase {
  const char* group;
  int item;
  const char* text;
  std::function<void(TLorvexSpell&)> set;  // the value the item stands for
  std::function<bool(const TLorvexSpell&)> holds;
};

TEST_F(ExpertTest, EveryRadioItemMapsToItsValueBothWays) {
  // Each builds a case for one group from a value; with then fills in the item index and caption.
  const auto position = [](TInitialPos v) {
    return RadioCase{"position", 0, "", [v](TLorvexSpell& s) { s.InitialPosition = v; },
                     [v](const TLorvexSpell& s) { return s.InitialPosition == v; }};
  };
  const auto selection = [](TSelBehavior v) {
    return RadioCase{"selection", 0, "", [v](TLorvexSpell& s) { s.SelectionBehavior = v; },
                     [v](const TLorvexSpell& s) { return s.SelectionBehavior == v; }};
  };
  const auto ending = [](TEndMessage v) {
    return RadioCase{"ending", 0, "", [v](TLorvexSpell& s) { s.EndShowMessage = v; },
                     [v](const TLorvexSpell& s) { return s.EndShowMessage == v; }};
  };
  const auto with = [](RadioCase c, int item, const char* text) {
    c.item = item;
    c.text = text;
    return c;
  };
  // Every item of the three radio groups, with its index and caption.
  const RadioCase cases[] = {
      with(position(ipAvoidControl), 0, "Avoid Control"),
      with(position(ipIgnore), 1, "No Movement"),
      with(position(ipScreenCenter), 2, "Screen Center"),
      with(position(ipUnderSelection), 3, "Under Selection"),
      with(position(ipUserDefined), 4, "User Defined"),
      with(selection(sbAvoid), 0, "Avoid"),
      with(selection(sbAvoidUpDown), 1, "Avoid Up-Down"),
      with(selection(sbMove), 2, "Move"),
      with(selection(sbMoveUpDown), 3, "Move Up-Down"),
      with(selection(sbNone), 4, "None"),
      with(ending(emAlways), 0, "Always Show"),
      with(ending(emExceptCancel), 1, "Except When the Spell Check is Canceled"),
      with(ending(emNever), 2, "Never Show"),
      with(ending(emNoDialog), 3, "Only When the Dialog is not Displayed"),
  };
  const auto group_of = [](TConfigExpert& e, const std::string& name) {
    return name == "position" ? e.PositionGroup : name == "selection" ? e.SelectionGroup : e.EndMessageGroup;
  };
  // Each case opens the form twice: once to see the value shown, once to see a choice stored.
  for (const RadioCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Value → item: shown checked.
    c.set(*spell);
    component_editor([&](TConfigExpert& e) {
      TRadioGroup* g = group_of(e, c.group);
      EXPECT_EQ(g->ItemIndex(), c.item);
      EXPECT_EQ(g->Items()[c.item], c.text);
      // Move away, so that storing the item back is seen.
      g->SetItemIndex((c.item + 1) % g->Items().Count());
    });
    // Closing stored the neighbouring item, so the value no longer holds; the modulo wraps the
    // last item round, for example item 4 of 5 to 0.
    EXPECT_FALSE(c.holds(*spell));
    // Item → value: chosen by the user, stored on close.
    component_editor([&](TConfigExpert& e) {
      // Selects page 2, General, then the item, the way a user would.
      ws->post_select(*e.Notebook, 2);
      ws->post_select(*group_of(e, c.group), c.item);
    });
    // Choosing the item and closing stores its value.
    EXPECT_TRUE(c.holds(*spell));
  }
}

TEST_F(ExpertTest, OptionBoxesToggleTheirBitAndThePreviewFollows) {
  // Two options visible, one of them on by default.
  spell->VisibleOptions = TSpellOptions{soUpcase, soNumbers};
  spell->SetDefaultOptions(TSpellOptions{soNumbers});
  component_editor([this](TConfigExpert& e) {
    EXPECT_TRUE(e.VisibleBoxes[soUpcase]->Checked());
    EXPECT_FALSE(e.VisibleBoxes[soHTML]->Checked());
    EXPECT_TRUE(e.DefaultBoxes[soNumbers]->Checked());
    ASSERT_TRUE(e.PreviewSheet);
    // The preview holds one ignore box per visible option here: two.
    EXPECT_EQ(e.PreviewSheet->IgnoreBoxes.size(), 2u);
    EXPECT_FALSE(e.PreviewSheet->Enabled());  // a picture, not a place for input

    // Making soHTML visible adds a third ignore box to the preview, unchecked since soHTML is not
    // a default.
    ws->post_click(*e.VisibleBoxes[soHTML]);  // tag 2
    then([&] {
      EXPECT_EQ(e.VisibleSet(), (TSpellOptions{soUpcase, soNumbers, soHTML}));
      ASSERT_EQ(e.PreviewSheet->IgnoreBoxes.size(), 3u);
      EXPECT_EQ(e.PreviewSheet->IgnoreBoxes[2]->Caption(), "&HTML Tags");
      EXPECT_FALSE(e.PreviewSheet->IgnoreBoxes[2]->Checked());
    });
    // Making soHTML a default checks that box in the preview.
    ws->post_click(*e.DefaultBoxes[soHTML]);
    then([&] { EXPECT_TRUE(e.PreviewSheet->IgnoreBoxes[2]->Checked()); });
    // Making soUser2 visible adds a general group with one box to the preview.
    ws->post_click(*e.VisibleBoxes[soUser2]);
    then([&] {
      ASSERT_TRUE(e.PreviewSheet->GeneralGroup);
      EXPECT_EQ(e.PreviewSheet->GeneralBoxes.size(), 1u);
      // A box whose tag names no option changes nothing but the picture.
      const TSpellOptions before = e.VisibleSet();
      TCheckBox stray(nullptr);
      stray.Tag = 14;
      stray.SetChecked(true);
      e.VisClick(&stray);
      EXPECT_EQ(e.VisibleSet(), before);
    });
    // Hides soUpcase; queued before OK, so it is stored.
    ws->post_click(*e.VisibleBoxes[soUpcase]);
  });
  EXPECT_EQ(spell->VisibleOptions, (TSpellOptions{soNumbers, soHTML, soUser2}));
  // soHTML has ordinal 2, so it is bit 2 of the stored bits.
  EXPECT_EQ(spell->VisibleOptions.ToBits() & (1u << 2), 1u << 2);
  EXPECT_EQ(spell->DefaultOptions(), (TSpellOptions{soNumbers, soHTML}));

  // A second session hides soHTML again and clears that bit.
  component_editor([this](TConfigExpert& e) { ws->post_click(*e.VisibleBoxes[soHTML]); });
  EXPECT_EQ(spell->VisibleOptions.ToBits() & (1u << 2), 0u);
}

// ---- Language modules ---------------------------------------------------------------------

TEST_F(ExpertTest, LanguagesOnlyOpeningShowsTheLanguagePageAndStoresCaptionsOnly) {
  language_editor([this](TConfigExpert& e) {
    ASSERT_EQ(e.Notebook->PageCount(), 1);
    EXPECT_EQ(e.Notebook->Pages(0)->Caption(), "Language Modules");
    // Opened for the languages alone, the form has no spell component and no option preview.
    EXPECT_FALSE(e.Spell());
    EXPECT_FALSE(e.PreviewSheet);
    // Row 6 is caption 5, Change, of the module shown, module 0.
    ws->post_edit_cell(*e.CaptionGrid, 1, 6, "&Wechseln");
    ws->post_select(*e.LangLB, 1);  // reads the grid into the module shown
    // Row 5 is caption 4, Change All, now of module 1, Deutsch; it is stored on OK.
    ws->post_edit_cell(*e.CaptionGrid, 1, 5, "Alle &wechseln");
  });
  EXPECT_EQ(designer.modified, 1);
  EXPECT_EQ(spell->Languages().Modules[0]->Captions[capChange], "&Wechseln");
  EXPECT_EQ(spell->Languages().Modules[1]->Captions[capChangeAll], "Alle &wechseln");
  EXPECT_EQ(spell->HelpContextDialog, 100);  // nothing else read back
  EXPECT_EQ(spell->VisibleOptions, kDefaultVisibleOptions);

  // The component editor's second verb opens the same.
  ws->on_modal([this](TCustomForm& f) {
    auto& e = dynamic_cast<TConfigExpert&>(f);
    EXPECT_EQ(e.Notebook->PageCount(), 1);
    ws->post_click(*e.OKButton);
  });
  DesignRegistry().editor_for(*spell, &designer)->ExecuteVerb(1);
  EXPECT_EQ(designer.modified, 2);
}

TEST_F(ExpertTest, AnEmptyCollectionWaitsForANewModule) {
  spell->Languages().Modules.clear();
  language_editor([this](TConfigExpert& e) {
    EXPECT_EQ(e.LangLB->Items().Count(), 0);
    EXPECT_FALSE(e.CurrentModule());
    // With no module selected, Save, Remove and both previews do nothing: no file dialog, message
    // or extra form.
    for (TButton* b : {e.SaveButton, e.RemoveButton, e.ConfigPreviewButton, e.SpellPreviewButton}) ws->post_click(*b);
    then([&] {
      EXPECT_TRUE(ws->file_dialogs.empty());
      EXPECT_EQ(ws->modal_forms.size(), 1u);  // the form itself only
      EXPECT_TRUE(ws->messages.empty());
    });
    // New adds a module named "(new language)", selects it and shows its name in the edit.
    ws->post_click(*e.NewButton);
    then([&] {
      EXPECT_EQ(item_texts(e.LangLB->Items()), std::vector<std::string>{"(new language)"});
      EXPECT_EQ(e.LangLB->ItemIndex(), 0);
      EXPECT_EQ(e.CurrentModule(), spell->Languages().Modules.at(0).get());
      EXPECT_EQ(e.LModEdit->Text(), "(new language)");
    });
    // The typed name and caption 3, in row 4, are stored into the new module on OK.
    ws->post_text(*e.LModEdit, "Francais");
    ws->post_edit_cell(*e.CaptionGrid, 1, 4, "Orthographe");
  });
  ASSERT_EQ(spell->Languages().Modules.size(), 1u);
  EXPECT_EQ(spell->Languages().Modules[0]->LanguageName, "Francais");
  EXPECT_EQ(spell->Languages().Modules[0]->Captions[capSpellDialogTitle], "Orthographe");
}

TEST_F(ExpertTest, RemoveMoveAndTemplateKeepListAndCollectionInStep) {
  auto third = std::make_unique<TLanguageModule>();
  third->LanguageName = "Third";
  TLanguageModule* third_module = third.get();
  spell->Languages().Modules.push_back(std::move(third));
  // Three modules, with the dialogs set to the third.
  spell->SetFLangIndex(2);
  language_editor([&](TConfigExpert& e) {
    ws->post_select(*e.LangLB, 1);
    // Up swaps Deutsch with English, and the list follows, keeping the moved item selected.
    ws->post_click(*e.UpButton);
    then([&] {
      EXPECT_EQ(module_names(), (std::vector<std::string>{"Deutsch", "English (US)", "Third"}));
      EXPECT_EQ(item_texts(e.LangLB->Items()), module_names());
      EXPECT_EQ(e.LangLB->ItemIndex(), 0);
    });
    ws->post_click(*e.UpButton);  // at the top: nothing
    ws->post_select(*e.LangLB, 2);
    ws->post_click(*e.DownButton);  // at the bottom: nothing
    then([&] { EXPECT_EQ(module_names(), (std::vector<std::string>{"Deutsch", "English (US)", "Third"})); });

    // The name edit renames the list's item at once, the module when captions are read.
    ws->post_text(*e.LModEdit, "Dritte");
    then([&] {
      EXPECT_EQ(e.LangLB->Items()[2], "Dritte");
      EXPECT_EQ(e.LangLB->ItemIndex(), 2);
    });

    // The template asks first; No keeps the empty captions.
    ws->answer_message(mrNo);
    ws->post_click(*e.TemplateButton);
    then([&] { EXPECT_EQ(e.CaptionGrid->Cells(1, 5), ""); });
    // Yes fills Third from the English template; each click asked with the same information
    // message.
    ws->answer_message(mrYes);
    ws->post_click(*e.TemplateButton);
    then([&] {
      EXPECT_EQ(third_module->Captions[capChangeAll], "&Change All");
      EXPECT_EQ(e.CaptionGrid->Cells(1, 5), "&Change All");
      ASSERT_EQ(ws->messages.size(), 2u);
      EXPECT_EQ(ws->messages[0].request.Text,
                "This will overwrite the currently selected\r\nlanguage module with the new template.\r\n\r\n"
                "Are you sure?");
      EXPECT_EQ(ws->messages[0].request.Type, mtInformation);
    });

    // Removing the last item selects the new last one; the last module stays.
    ws->post_click(*e.RemoveButton);
    then([&] {
      EXPECT_EQ(module_names(), (std::vector<std::string>{"Deutsch", "English (US)"}));
      EXPECT_EQ(e.LangLB->ItemIndex(), 1);
      EXPECT_EQ(e.LModEdit->Text(), "English (US)");
    });
    // Removing the first item leaves English selected at index 0 and shown in the grid.
    ws->post_select(*e.LangLB, 0);
    ws->post_click(*e.RemoveButton);
    then([&] {
      EXPECT_EQ(module_names(), std::vector<std::string>{"English (US)"});
      EXPECT_EQ(e.LangLB->ItemIndex(), 0);
      EXPECT_EQ(e.CaptionGrid->Cells(1, 5), "&Change All");
    });
    // The one remaining module is not removed.
    ws->post_click(*e.RemoveButton);
    then([&] { EXPECT_EQ(module_names(), std::vector<std::string>{"English (US)"}); });
  });
  EXPECT_EQ(spell->Languages().Modules.size(), 1u);
  EXPECT_EQ(spell->LanguageIndex(), 0);  // it showed its dialogs in a module now gone
}

TEST_F(ExpertTest, SaveAndLoadGoThroughLanguageModuleFiles) {
  const std::string file = dir.file("deutsch.lmd");
  language_editor([&](TConfigExpert& e) {
    ws->post_select(*e.LangLB, 1);
    // Changes caption 5 of Deutsch, saves the module to a file and loads that file back.
    ws->post_edit_cell(*e.CaptionGrid, 1, 6, "&Aendern");
    ws->answer_file(file);
    ws->post_click(*e.SaveButton);
    ws->answer_file(file);
    ws->post_click(*e.LoadButton);
    then([&] {
      // Two file dialogs: a save with an overwrite prompt and a load needing an existing file,
      // both for .lmd files.
      ASSERT_EQ(ws->file_dialogs.size(), 2u);
      const TFileDialogRequest& save = ws->file_dialogs[0].request;
      EXPECT_TRUE(save.Save);
      EXPECT_EQ(save.Title, "Save Language Module");
      EXPECT_EQ(save.DefaultExt, "lmd");
      EXPECT_EQ(save.Filter, "Language Modules|*.lmd");
      EXPECT_EQ(save.InitialDir, dir.path());
      EXPECT_TRUE(save.Options.Contains(ofOverwritePrompt));
      const TFileDialogRequest& load = ws->file_dialogs[1].request;
      EXPECT_EQ(load.Title, "Load Language Module");
      EXPECT_TRUE(load.Options.Contains(ofFileMustExist));
      // Loading adds a third module with the saved captions and selects it.
      EXPECT_EQ(item_texts(e.LangLB->Items()), (std::vector<std::string>{"English (US)", "Deutsch", "Deutsch"}));
      EXPECT_EQ(e.LangLB->ItemIndex(), 2);
      EXPECT_EQ(e.CaptionGrid->Cells(1, 6), "&Aendern");
    });
  });
  ASSERT_EQ(spell->Languages().Modules.size(), 3u);
  // The loaded module's captions equal Deutsch's, the edited one included.
  EXPECT_EQ(spell->Languages().Modules[2]->Captions.ToVector(), spell->Languages().Modules[1]->Captions.ToVector());
}

TEST_F(ExpertTest, ModulesOfAnyLengthFromFilesShowInTheGrid) {
  // A file holds a line per caption, however many: fewer leave the rest of the grid
  // empty, more than the grid's rows are not shown.
  WriteFileAtomically(dir.file("short.lmd"), "Short\r\nEnd\r\nCount\r\n");
  // The long file has a name line and 70 captions, six more than the grid's 64 caption rows.
  std::string long_text = "Long\r\n";
  for (int i = 0; i < 70; ++i) long_text += "line " + std::to_string(i) + "\r\n";
  WriteFileAtomically(dir.file("long.lmd"), long_text);
  language_editor([&](TConfigExpert& e) {
    // Long loads as module 2, short as module 3.
    ws->answer_file(dir.file("long.lmd"));
    ws->post_click(*e.LoadButton);
    ws->answer_file(dir.file("short.lmd"));
    ws->post_click(*e.LoadButton);
    then([&] {
      // Short's two captions fill rows 1 and 2, and every later row is cleared.
      EXPECT_EQ(e.LModEdit->Text(), "Short");
      EXPECT_EQ(e.CaptionGrid->Cells(1, 2), "Count");
      EXPECT_EQ(e.CaptionGrid->Cells(1, 3), "");  // not the long module's "line 2"
      EXPECT_EQ(e.CaptionGrid->Cells(1, 64), "");
    });
    ws->post_select(*e.LangLB, 2);
    then([&] { EXPECT_EQ(e.CaptionGrid->Cells(1, 64), "line 63"); });
  });
  ASSERT_EQ(spell->Languages().Modules.size(), 4u);
  // Captions past the grid are kept when the form stores module 2.
  EXPECT_EQ(spell->Languages().Modules[2]->Captions.Count(), 70);
  EXPECT_EQ(spell->Languages().Modules[2]->Captions[69], "line 69");
  EXPECT_EQ(spell->Languages().Modules[3]->Captions.Count(), 2);
}

// ---- Previews -------------------------------------------------------------------------------

TEST_F(ExpertTest, PreviewsShowTheCaptionsBeingWrittenAndTouchNothingElse) {
  // Runs in the temporary directory so that any file the previews wrote would show up there.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // The component as text before editing, to compare afterwards.
  const std::string stored = ComponentToText(*spell);
  // Each preview is modal: what follows it is posted once it is open, so that it runs
  // after the preview closed.
  ws->on_modal([this](TCustomForm& form) {
    auto& e = dynamic_cast<TConfigExpert&>(form);
    // Page 1 is Language Modules; rows 4 and 23 are the spell and configuration dialog titles of
    // Deutsch.
    ws->post_select(*e.Notebook, 1);
    ws->post_select(*e.LangLB, 1);
    ws->post_edit_cell(*e.CaptionGrid, 1, 4, "Rechtschreibung");
    ws->post_edit_cell(*e.CaptionGrid, 1, 23, "Einstellungen");
    ws->on_modal([this, &e](TCustomForm& f) {
      auto& d = dynamic_cast<TLorvexSpellDialog&>(f);
      EXPECT_EQ(d.Caption(), "Rechtschreibung");
      EXPECT_EQ(d.ChangeAll->Caption(), "Alle Vorkommen &wechseln");
      // Captions not edited show Deutsch's copied English text.
      EXPECT_EQ(d.ErrorLabel->Caption(), "Not Found:");
      EXPECT_GT(d.ChangeAll->Width(), 75);  // laid out for the longer caption
      ws->post_click(*d.Cancel);
      // The configuration preview opens once the spell preview is cancelled.
      ws->on_modal([this, &e](TCustomForm& f2) {
        auto& c = dynamic_cast<TConfigDialog&>(f2);
        EXPECT_EQ(c.Caption(), "Einstellungen");
        EXPECT_EQ(c.OptionsSheet->IgnoreBoxes.size(), 5u);  // every option shown
        EXPECT_EQ(c.OptionsSheet->GeneralBoxes.size(), 7u);
        ws->post_select(*c.PageControl, 1);
        // Changing an option and pressing OK inside the preview writes no file.
        ws->post_click(*c.OptionsSheet->IgnoreBoxes[0]);
        ws->post_click(*c.OKButton);
        then([this] {
          // Three forms were shown in all: the form itself and both previews.
          EXPECT_EQ(ws->modal_forms.size(), 3u);
          EXPECT_FALSE(FileExists("TMP.CFG"));
        });
        ws->post_click(*e.OKButton);
      });
      ws->post_click(*e.ConfigPreviewButton);
    });
    ws->post_click(*e.SpellPreviewButton);
  });
  DesignRegistry().editor_for(*spell, &designer)->Edit();
  EXPECT_EQ(designer.modified, 1);
  std::filesystem::current_path(here);
  // The directory is still empty after the session.
  EXPECT_TRUE(FindFiles(dir.path(), "*").empty());
  // Only the captions written in the grid differ from before.
  spell->Languages().Modules[1]->Captions.Put(capSpellDialogTitle, "Spell Check");
  spell->Languages().Modules[1]->Captions.Put(capConfigDialogTitle, "Spell Check Configuration");
  EXPECT_EQ(ComponentToText(*spell), stored);
}

}  // namespace
}  // namespace lx

namespace lx {
namespace {

// ---- The files edited outside a designer ------------------------------------------------------

TEST(ExpertFiles, ASpellFormKeepsSettingsAndLanguagesThroughItsFile) {
  // No fixture here, so the widget set is installed and the application reset by hand.
  THeadlessWidgetSet::install();
  TempDir dir;
  const std::string file = dir.file("spell.lxf");
  auto spell = ReadSpellForm(file);  // no file yet: the defaults
  EXPECT_TRUE(spell->designing());
  EXPECT_EQ(spell->ConfigKey(), "lorvex");
  spell->setConfigKey("mail");
  spell->EndShowMessage = emNever;
  spell->VisibleOptions = TSpellOptions{soHTML};
  spell->Languages().Modules.push_back(std::make_unique<TLanguageModule>());
  spell->Languages().Modules[1]->LanguageName = "Francais";
  spell->Languages().Modules[1]->Captions.Put(capChangeAll, "Tout &changer");
  // Language index 1 is written and read back.
  spell->SetFLangIndex(1);
  WriteSpellForm(file, *spell);

  auto back = ReadSpellForm(file);
  EXPECT_TRUE(back->designing());
  EXPECT_EQ(back->ConfigKey(), "mail");
  EXPECT_EQ(back->EndShowMessage, emNever);
  EXPECT_EQ(back->VisibleOptions, TSpellOptions{soHTML});
  EXPECT_EQ(back->LanguageIndex(), 1);
  ASSERT_EQ(back->Languages().Modules.size(), 2u);
  EXPECT_EQ(back->Languages().Modules[1]->Captions[capChangeAll], "Tout &changer");
  EXPECT_FALSE(FileExists(dir.file("LORVEX.CFG")));  // nothing initialised while edited
  Application().reset();
}

TEST(ExpertFiles, LanguageFilesAreSavedBackUnlessRemoved) {
  TempDir dir;
  TLanguageModule german;
  german.English();
  german.LanguageName = "Deutsch";
  german.SaveToFile(dir.file("deutsch.lmd"));
  // deutsch.lmd exists; espanol.lmd and gone.lmd do not.
  TLanguageFiles files({dir.file("deutsch.lmd"), dir.file("espanol.lmd"), dir.file("gone.lmd")});
  auto& modules = files.Languages().Modules;
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_EQ(modules[0]->LanguageName, "Deutsch");
  EXPECT_EQ(modules[1]->LanguageName, "espanol");  // a new file: the English template
  EXPECT_EQ(modules[1]->Captions[capChangeAll], "&Change All");
  modules[1]->Captions.Put(capChangeAll, "Cambiar &todo");
  // Forgetting the module and dropping it keep Save from writing gone.lmd.
  files.Forget(modules[2].get());
  modules.pop_back();
  files.Save();
  TLanguageModule spanish;
  // The change to the Spanish module reached its file.
  spanish.LoadFromFile(dir.file("espanol.lmd"));
  EXPECT_EQ(spanish.Captions[capChangeAll], "Cambiar &todo");
  EXPECT_FALSE(FileExists(dir.file("gone.lmd")));
}

}  // namespace
}  // namespace lx

namespace lx {
namespace {

// The bundled translations: every caption present, in the code page, none left empty.
TEST(BundledLanguages, EachModuleHoldsAllCaptions) {
  // The names hold bytes above 0x7F and are compared as the files store them.
  const struct {
    const char* file;
    const char* name;
  } modules[] = {{"deutsch.lmd", "Deutsch"},
                 {"francais.lmd",
                  "Fran\xE7"
                  "ais"},
                 {"espanol.lmd", "Espa\xF1ol"}};
  for (const auto& m : modules) {
    SCOPED_TRACE(m.file);
    const std::string path = std::string(LX_SOURCE_DATA_DIR) + "/lang/" + m.file;
    const std::string bytes = ReadFileBytes(path);
    // One line for the language name and one per caption.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kCaptionCount + 1);
    // None of these five byte values may appear in a file.
    for (const char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
      EXPECT_EQ(bytes.find(undefined), std::string::npos);
    TLanguageModule module;
    module.LoadFromFile(path);
    EXPECT_EQ(module.LanguageName, m.name);
    ASSERT_EQ(module.Captions.Count(), kCaptionCount);
    // Each caption must be non-empty; a failure names the caption's label.
    for (int i = 0; i < kCaptionCount; ++i) EXPECT_FALSE(module.Captions[i].empty()) << kCaptionLabels[i];
  }
}

}  // namespace
}  // namespace lx
