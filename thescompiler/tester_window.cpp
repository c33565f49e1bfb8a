/*
 * Builds the tester window and routes its buttons to the thesaurus tester functions. Load reads
 * the file named by FileName into buffers_, and Unload clears them. Both lookups read the text of
 * Entry and work only while a file is loaded: the entry lookup puts the topic in ResultEdit and
 * its words in the four tab lists, while the word lookup logs its first line and lists the rest in
 * LB. Every message goes to LogBox below the top panel.
 */
#include "thescompiler/tester_window.h"

#include "compilers/common/window_support.h"
#include "thescompiler/thesaurus_tester.h"

namespace lx::thesc {

namespace {

// Height of the top panel; the log box starts at this height and fills down to the status bar.
constexpr int kTopHeight = 137;

// Every button is 75 by 25, sits on the top panel and has its handler bound to the form.
TButton* button(TThesTest* form, const char* name, int left, int top, const char* caption,
                void (TThesTest::*handler)(TObject*)) {
  return named_button(form, form->Panel1, name, left, top, 75, 25, caption, handler);
}

}  // namespace

TThesTest::TThesTest(TComponent* owner) : TForm(owner) {
  set_up_window(*this, "ThesTest", "Thesaurus File Testing", bsSingle, TBorderIcons{biSystemMenu}, 600, 400, 101);

  Panel1 = named_control<TPanel>(this, this, "Panel1", 0, 0, 600, kTopHeight);
  using T = TThesTest;
  LoadButton = button(this, "LoadButton", 8, 8, "&Load", &T::LoadButtonClick);
  UnloadButton = button(this, "UnloadButton", 88, 8, "&Unload", &T::UnloadButtonClick);
  Entry = named_control<TEdit>(this, Panel1, "Entry", 62, 44, 180, 21);
  Label1 = named_label(this, Panel1, "Label1", 8, 47, "Entry:");
  LookupButton = button(this, "LookupButton", 8, 72, "Lookup", &T::LookupButtonClick);
  Button1 = button(this, "Button1", 88, 72, "L2", &T::Button1Click);
  ResultEdit = named_control<TEdit>(this, Panel1, "ResultEdit", 62, 108, 180, 21);
  ResultLabel = named_label(this, Panel1, "ResultLabel", 8, 111, "Result:");

  LB = named_control<TListBox>(this, Panel1, "LB", 250, 6, 180, 127);
  PageControl1 = named_control<TPageControl>(this, Panel1, "PageControl1", 436, 4, 160, 129);
  // The four tabs keep the order of the entry's lists (nouns, verbs, adjectives, adverbs), which
  // LookupButtonClick relies on when it fills L1 to L4 by index.
  const char* const captions[] = {"Nouns", "Verbs", "Adj", "Adv"};
  const char* const sheet_names[] = {"P1", "P2", "P3", "P4"};
  const char* const list_names[] = {"L1", "L2", "L3", "L4"};
  TTabSheet** sheets[] = {&P1, &P2, &P3, &P4};
  TListBox** lists[] = {&L1, &L2, &L3, &L4};
  for (int i = 0; i < 4; ++i) {
    TTabSheet* sheet = new TTabSheet(this);
    sheet->SetName(sheet_names[i]);
    sheet->SetPageControl(PageControl1);
    sheet->SetCaption(captions[i]);
    TListBox* list = make_control<TListBox>(this, sheet);
    list->SetName(list_names[i]);
    list->SetAlign(alClient);
    *sheets[i] = sheet;
    *lists[i] = list;
  }
  PageControl1->SetActivePage(P1);

  // The status bar is made before the log box, whose height is taken from the bar's top.
  Status = named_control<TStatusBar>(this, this, "Status", 0, 0, 600, 20);
  Status->SetSimplePanel(true);
  LogBox = named_control<TListBox>(this, this, "LogBox", 0, kTopHeight, 600, Status->Top() - kTopHeight);
  LogBox->BorderStyle = bsNone;
  use_log_font(*LogBox);
}

TThesTest::~TThesTest() = default;  // the buffers free themselves

void TThesTest::log(std::string_view line) { AppendLogLine(*LogBox, line); }

void TThesTest::LoadButtonClick(TObject*) {
  // A second Load while loaded does nothing; Unload must come first.
  if (loaded_) return;
  buffers_.Clear();
  // Marked loaded whatever happens: after a read error, Unload frees what was read.
  loaded_ = true;
  TesterLoad(FileName, buffers_, [this](std::string_view line) { log(line); });
}

void TThesTest::UnloadButtonClick(TObject*) {
  if (loaded_) {
    buffers_.Clear();
    loaded_ = false;
  }
  log("Unloaded.");
}

void TThesTest::LookupButtonClick(TObject*) {
  // Nothing happens without a loaded file or with an empty entry; the tab lists are cleared before
  // each lookup.
  if (!loaded_ || Entry->Text().empty()) return;
  for (TListBox* l : {L1, L2, L3, L4}) l->Clear();
  log("Begin.");
  const TesterEntry entry = TesterEntryLookup(buffers_, Entry->Text());
  ResultEdit->SetText(entry.topic);
  TListBox* const lists[] = {L1, L2, L3, L4};
  for (int i = 0; i < 4; ++i)
    for (const std::string& w : entry.lists[std::size_t(i)]) lists[i]->Items().Add(w);
  log("End.");
}

void TThesTest::Button1Click(TObject*) {
  if (!loaded_) return;
  LB->Clear();
  const std::vector<std::string> lines = TesterWordLookup(buffers_, Entry->Text());
  // When the lookup returns no lines, LB stays empty and nothing is logged; otherwise the first
  // line goes to the log and the rest to LB.
  if (lines.empty()) return;
  log(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) LB->Items().Add(lines[i]);
}

}  // namespace lx::thesc
