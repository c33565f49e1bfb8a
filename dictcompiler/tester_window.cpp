/*
 * Builds the tester dialog's controls in code, wires each to its handler, and switches the form
 * between an idle state and a ready state. Loading the dictionary named in InFile moves the form
 * to ready, and unloading moves it back to idle. Lookup, suggestions and the word-list time test
 * all work on the single dictionary_ member. The time test calls exists on each line of the word
 * list while a 250 ms timer counts ticks_, then logs the summary that TimeTestLog builds from the
 * line and tick counts.
 */
#include "dictcompiler/tester_window.h"

#include "compilers/common/window_support.h"
#include "dictcompiler/dictionary_tester.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "host/ui/message_loop.h"

namespace lx::dictc {

namespace {

// Places a control of type C on the form, with the form as both its owner and its parent.
template <class C>
C* add(TDictionaryTest* form, const char* name, int left, int top, int width, int height) {
  return named_control<C>(form, form, name, left, top, width, height);
}

// Every button made here is 25 pixels high, and handler becomes its click event.
TButton* add_button(TDictionaryTest* form, const char* name, int left, int top, int width, const char* caption,
                    void (TDictionaryTest::*handler)(TObject*)) {
  return named_button(form, form, name, left, top, width, 25, caption, handler);
}

}  // namespace

TDictionaryTest::TDictionaryTest(TComponent* owner) : TForm(owner) {
  set_up_window(*this, "DictionaryTest", "Lorvex 2.0 Dictionary File Test Operations", bsDialog,
                TBorderIcons{biSystemMenu}, 441, 327, 101);
  using T = TDictionaryTest;

  InFile = add<TEdit>(this, "InFile", 104, 8, 303, 21);
  InFile->OnChange = [this](TObject* s) { InFileChange(s); };
  Label1 = named_label(this, this, "Label1", 8, 11, "&Dictionary File:", InFile);
  OpenButton = add<TSpeedButton>(this, "OpenButton", 411, 8, 22, 21);
  OpenButton->SetGlyph(open_file_glyph());
  OpenButton->Hint = "Choose the dictionary";
  OpenButton->OnClick = [this](TObject* s) { OpenButtonClick(s); };

  LoadFile = add_button(this, "LoadFile", 8, 38, 160, "Load &Dictionary File", &T::LoadFileClick);
  UnloadFile = add_button(this, "UnloadFile", 174, 38, 160, "&Unload Dictionary File", &T::UnloadFileClick);
  Button3 = add_button(this, "Button3", 358, 38, 75, "&Help", &T::Button3Click);

  WordEdit = add<TEdit>(this, "WordEdit", 8, 72, 160, 21);
  WordEdit->SetText("word");
  LookupWord = add_button(this, "LookupWord", 174, 70, 77, "&Lookup", &T::LookupWordClick);
  SuggestButton = add_button(this, "SuggestButton", 257, 70, 77, "&Suggest", &T::SuggestButtonClick);
  Time = named_label(this, this, "Time", 358, 75, "0:00");

  FileName = add<TEdit>(this, "FileName", 124, 104, 144, 21);
  FileName->OnChange = [this](TObject* s) { FileNameChange(s); };
  L1 = named_label(this, this, "L1", 8, 107, "Wordlist &Filename:", FileName);
  TimeTest = add_button(this, "TimeTest", 274, 102, 159, "Word List Time Test", &T::TimeTestClick);

  LB = add<TListBox>(this, "LB", 364, 136, 77, 191);
  LogBox = add<TListBox>(this, "LogBox", 0, 136, 362, 191);

  OpenDialog1 = existing_file_dialog(this, "Open Dictionary File", "Lorvex Dictionary Files|*.DCT", "dct");
  Timer = named_timer(this, "Timer", 250, [this](TObject* s) { TimerTimer(s); });

  // Tab order follows the list, from InFile at 0 to LB at 10.
  int order = 0;
  for (TWinControl* c :
       {static_cast<TWinControl*>(InFile), static_cast<TWinControl*>(LoadFile), static_cast<TWinControl*>(UnloadFile),
        static_cast<TWinControl*>(Button3), static_cast<TWinControl*>(WordEdit), static_cast<TWinControl*>(LookupWord),
        static_cast<TWinControl*>(SuggestButton), static_cast<TWinControl*>(FileName),
        static_cast<TWinControl*>(TimeTest), static_cast<TWinControl*>(LogBox), static_cast<TWinControl*>(LB)})
    c->SetTabOrder(order++);

  // LoadFile waits until InFileChange finds an existing file at InFile's path. idle_state keeps
  // the lookup and time-test controls off because nothing is loaded yet.
  LoadFile->SetEnabled(false);
  idle_state();
}

TDictionaryTest::~TDictionaryTest() = default;

void TDictionaryTest::log(const std::string& line) { AppendLogLine(*LogBox, line); }

void TDictionaryTest::set_ready_controls(bool value) {
  for (TControl* c :
       {static_cast<TControl*>(UnloadFile), static_cast<TControl*>(WordEdit), static_cast<TControl*>(LookupWord),
        static_cast<TControl*>(SuggestButton), static_cast<TControl*>(FileName), static_cast<TControl*>(L1)})
    c->SetEnabled(value);
}

void TDictionaryTest::ready_state() {
  set_ready_controls(true);
  // The time test also needs the word-list file to exist.
  TimeTest->SetEnabled(FileExists(FileName->Text()));
}

void TDictionaryTest::idle_state() {
  set_ready_controls(false);
  TimeTest->SetEnabled(false);
}

void TDictionaryTest::OpenButtonClick(TObject*) {
  if (OpenDialog1->Execute()) InFile->SetText(OpenDialog1->FileName);
}

void TDictionaryTest::InFileChange(TObject*) { LoadFile->SetEnabled(FileExists(InFile->Text())); }

void TDictionaryTest::FileNameChange(TObject*) { TimeTest->SetEnabled(FileExists(FileName->Text())); }

void TDictionaryTest::LoadFileClick(TObject*) {
  // The word list defaults to the dictionary path with a .TXT extension, so dict\main.dct gives
  // dict\main.TXT. Setting this text runs FileNameChange.
  FileName->SetText(ChangeFileExt(InFile->Text(), ".TXT"));
  dictionary_.FileName = InFile->Text();
  log("Loading...");
  // A dictionary that is already loaded is kept as it is. If loading fails, the message is shown
  // and the steps below still run.
  if (!dictionary_.Loaded() && !dictionary_.load())
    MessageDlg("Unable to find dictionary file:\r\n" + dictionary_.FileName, mtInformation, TMsgDlgButtons{mbAbort});
  log("Done.");
  ready_state();
}

void TDictionaryTest::LookupWordClick(TObject*) { log(LookupLine(dictionary_, WordEdit->Text())); }

void TDictionaryTest::SuggestButtonClick(TObject*) {
  // The list is cleared first, so it shows only the suggestions for the current word.
  LB->Clear();
  TStringList list;
  for (const std::string& s : TesterSuggestions(dictionary_, WordEdit->Text())) list.Add(s);
  LB->Items().AddStrings(list);
}

void TDictionaryTest::UnloadFileClick(TObject*) {
  dictionary_.unload();
  idle_state();
}

void TDictionaryTest::TimeTestClick(TObject*) {
  // idle_state disables the unload, lookup, suggest and time-test controls, so they cannot be
  // clicked while the loop below processes messages.
  ticks_ = 0;
  idle_state();
  std::uint64_t lines = 0;
  try {
    const std::string bytes = ReadFileBytes(FileName->Text());
    log("Performing Time Test... Please Wait.");
    Timer->SetEnabled(true);
    ForEachFileLine(bytes, [&](std::string_view line) {
      (void)dictionary_.exists(line);
      if (lines++ % 100 == 0) Application().ProcessMessages();
    });
  } catch (...) {
    Timer->SetEnabled(false);
    ready_state();
    throw;
  }
  Timer->SetEnabled(false);
  ready_state();
  for (const std::string& line : TimeTestLog(lines, ticks_)) log(line);
}

void TDictionaryTest::Button3Click(TObject*) { Application().HelpContext(101); }

void TDictionaryTest::TimerTimer(TObject*) {
  ++ticks_;
  // At 250 ms per tick, four ticks make one second. For example, ticks_ of 10 shows "2", because
  // integer division drops the rest.
  Time->SetCaption(std::to_string(ticks_ / 4));
}

}  // namespace lx::dictc
