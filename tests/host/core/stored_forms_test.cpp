/*
 * Checks writing component trees as text and reading them back. TWidget declares properties of
 * several kinds: a string with a setter, numbers with and without defaults, an enumeration, a set,
 * a nested object and a component reference. TBag adds two custom properties through
 * DefineProperties, and TGadget declares nothing of its own. The fixture registers both component
 * classes by name before each test, because reading finds classes by the names in the text.
 */
#include "host/core/stored_forms.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/core/files.h"
#include "host/core/streams.h"
#include "tests/support/temp_dir.h"

namespace lx {
namespace {

enum TMode : std::uint8_t { mdNone, mdFast, mdSlow };
enum TOpt : std::uint8_t { opA, opB, opC };
using TOpts = EnumSet<TOpt, std::uint16_t>;
using Groups = std::vector<std::vector<std::string>>;

// Groups of strings stored as two custom properties: a count, then one list holding
// each group's strings followed by "@@@".
class TBag : public TPersistent {
 public:
  Groups groups;
  // Holds the value of Count, which is read before Data, so that Data's reader knows how many
  // groups to take.
  int stored_count = 0;

  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Count", [this](TReader& r) { stored_count = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(std::int64_t(groups.size())); }, true);
    filer.DefineProperty(
        "Data",
        [this](TReader& r) {
          groups.clear();
          r.ReadListBegin();
          for (int i = 0; i < stored_count; ++i) {
            // A group's first string is read before any end check, so a Count above the stored
            // groups raises string expected. The loop then reads up to the marker and drops it, so
            // a group written empty reads back empty.
            std::vector<std::string> g{r.ReadString()};
            while (!r.EndOfList() && g.back() != "@@@") g.push_back(r.ReadString());
            if (g.back() == "@@@") g.pop_back();
            groups.push_back(g);
          }
          // A Count below the stored groups leaves strings before the close, which raises end of
          // list expected.
          r.ReadListEnd();
        },
        [this](TWriter& w) {
          w.WriteListBegin();
          for (const auto& g : groups) {
            for (const std::string& s : g) w.WriteString(s);
            w.WriteString("@@@");
          }
          w.WriteListEnd();
        },
        true);
  }
};

class TWidget : public TComponent {
 public:
  using TComponent::TComponent;
  // Undoes the FreeNotification registered in SetBuddy.
  ~TWidget() override {
    if (Buddy) Buddy->RemoveFreeNotification(this);
  }

  std::string Caption = "new";
  std::int32_t Limit = 20;
  std::int16_t Small = 0;
  bool Active = false;
  TMode Mode = mdNone;
  TOpts Options{opA};
  TBag Bag;
  TWidget* Buddy = nullptr;

  std::vector<std::string>* log = nullptr;  // Loaded calls, shared by a test
  bool buddy_at_loaded = false;
  // One entry per SetCaption call: true when the call came while the reading and loading states
  // were both on.
  std::vector<bool> setter_saw_reading;

  void SetCaption(const std::string& value) {
    setter_saw_reading.push_back(designing_or_reading() && ComponentState().Contains(csLoading));
    // The boom value lets a test see a setter's exception wrapped with the component and property
    // name.
    if (value == "boom") throw EConvertError("no boom");
    Caption = value;
  }
  // Registering for notification lets Notification clear Buddy when the buddy is freed.
  void SetBuddy(TWidget* value) {
    Buddy = value;
    if (value) value->FreeNotification(this);
  }
  void Loaded() override {
    TComponent::Loaded();
    buddy_at_loaded = Buddy != nullptr;
    if (log) log->push_back(Name());
  }
  void Notification(TComponent* c, TOperation op) override {
    if (op == opRemove && c == Buddy) Buddy = nullptr;
    TComponent::Notification(c, op);
  }
  // Declaration order is text order, after TComponent's own properties such as Tag. Only Limit and
  // Options have defaults, so only they are left out when equal to them; the rest are always
  // written.
  void declare_properties(PropertyList& props) override {
    TComponent::declare_properties(props);
    auto p = props.of<TWidget>();
    p.string("Caption", &TWidget::Caption, &TWidget::SetCaption);
    p.integer("Limit", &TWidget::Limit, &TWidget::Limit).default_value(20);
    p.integer("Small", &TWidget::Small, &TWidget::Small);
    p.boolean("Active", &TWidget::Active, &TWidget::Active);
    p.enumeration("Mode", &TWidget::Mode, &TWidget::Mode, {"mdNone", "mdFast", "mdSlow"});
    p.set("Options", &TWidget::Options, &TWidget::Options, {"opA", "opB", "opC"}).default_value(TOpts{opA});
    // Bag has no value of its own; its custom properties appear as Bag.Count and Bag.Data.
    p.object("Bag", [](TWidget& w) -> TBag& { return w.Bag; });
    // Stored as the referenced component's name, and resolved through SetBuddy after reading but
    // before Loaded.
    p.component<TWidget>("Buddy", &TWidget::Buddy, &TWidget::SetBuddy);
  }
};

class TGadget : public TComponent {
 public:
  using TComponent::TComponent;
};

class StoredFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClass<TWidget>("TWidget");
    RegisterClass<TGadget>("TGadget");
  }
  // Reads a new tree with no existing root and takes ownership of the root it creates.
  std::unique_ptr<TWidget> read(const std::string& text) {
    return std::unique_ptr<TWidget>(checked_cast<TWidget>(ComponentFromText(text, nullptr)));
  }
};

// Strings use single quotes with inner quotes doubled, children nest two spaces deeper and every
// line ends in CR LF. The root's Limit and Options equal their defaults and are absent.
TEST_F(StoredFormTest, TextShowsStoredPropertiesInDeclaredOrder) {
  TWidget root(nullptr);
  root.SetName("Form1");
  root.Caption = "it's";
  root.Small = -3;
  root.Mode = mdSlow;
  root.Bag.groups = {{"x"}};
  TWidget* child = new TWidget(&root);
  child->SetName("Child");
  child->Limit = 7;
  child->Options = TOpts{opB, opC};
  child->Tag = 4;
  root.SetBuddy(child);
  EXPECT_EQ(ComponentToText(root),
            "object Form1: TWidget\r\n"
            "  Caption = 'it''s'\r\n"
            "  Small = -3\r\n"
            "  Active = False\r\n"
            "  Mode = mdSlow\r\n"
            "  Bag.Count = 1\r\n"
            "  Bag.Data = (\r\n"
            "    'x'\r\n"
            "    '@@@')\r\n"
            "  Buddy = Child\r\n"
            "  object Child: TWidget\r\n"
            "    Tag = 4\r\n"
            "    Caption = 'new'\r\n"
            "    Limit = 7\r\n"
            "    Small = 0\r\n"
            "    Active = False\r\n"
            "    Mode = mdNone\r\n"
            "    Options = [opB, opC]\r\n"
            "    Bag.Count = 0\r\n"
            "    Bag.Data = ()\r\n"
            "  end\r\n"
            "end\r\n");
}

// All of these survive the trip: control characters, quotes and high bytes in a string, the
// smallest int32, an empty set, empty and marker-like strings in groups, a self reference and a
// sibling reference. Writing the result gives the same text.
TEST_F(StoredFormTest, ATreeReadsBackAsItWasWritten) {
  TWidget root(nullptr);
  root.SetName("Form1");
  root.Caption = std::string("caf\xE9 \x80 'q'\t\r\n#\x81\xA0 end", 20);
  // 2147483648 alone does not fit an int, so the smallest value is built by subtraction.
  root.Limit = -2147483647 - 1;
  root.Active = true;
  root.Options = TOpts{};
  root.Bag.groups = {{"one", "", "@"}, {"two"}};
  TWidget* a = new TWidget(&root);
  a->SetName("A");
  a->Caption = "";
  TWidget* b = new TWidget(&root);
  b->SetName("B");
  b->SetBuddy(a);
  root.SetBuddy(&root);

  const std::string text = ComponentToText(root);
  auto back = read(text);
  EXPECT_EQ(back->Name(), "Form1");
  EXPECT_EQ(back->Caption, root.Caption);
  EXPECT_EQ(back->Limit, root.Limit);
  EXPECT_TRUE(back->Active);
  EXPECT_TRUE(back->Options.Empty());
  EXPECT_EQ(back->Bag.groups, root.Bag.groups);
  EXPECT_EQ(back->Buddy, back.get());
  ASSERT_EQ(back->ComponentCount(), 2);
  auto* back_a = checked_cast<TWidget>(back->Components(0));
  auto* back_b = checked_cast<TWidget>(back->Components(1));
  EXPECT_EQ(back_a->Name(), "A");
  EXPECT_EQ(back_a->Caption, "");
  EXPECT_EQ(back_b->Buddy, back_a);
  EXPECT_EQ(ComponentToText(*back), text);
}

// Reading into an existing root. A child it already owns and that is named in the text is read
// into, and a missing one is created. A reference to a later sibling is resolved before Loaded,
// and Loaded runs on the root before Second.
TEST_F(StoredFormTest, ReadingStatesAndLoaded) {
  std::vector<std::string> log;
  TWidget root(nullptr);
  root.log = &log;
  TWidget* existing = new TWidget(&root);
  existing->SetName("Second");
  existing->log = &log;
  ComponentFromText(
      "object Form1: TWidget\n"
      "  Caption = 'root'\n"
      "  object First: TWidget\n"
      "    Buddy = Second\n"
      "  end\n"
      "  object Second: TWidget\n"
      "    Caption = 'again'\n"
      "  end\n"
      "end\n",
      &root);
  EXPECT_EQ(root.ComponentCount(), 2);
  EXPECT_EQ(existing->Caption, "again");  // read into, not created anew
  auto* first = checked_cast<TWidget>(root.FindComponent("First"));
  EXPECT_EQ(first->Buddy, existing);
  EXPECT_TRUE(first->buddy_at_loaded);  // references are resolved before Loaded
  // The root's caption went through SetCaption once, while reading and loading were both on.
  EXPECT_EQ(root.setter_saw_reading, std::vector<bool>{true});
  EXPECT_EQ(log, (std::vector<std::string>{"Form1", "Second"}));  // First has no log
  for (TComponent* c : {static_cast<TComponent*>(&root), static_cast<TComponent*>(first)}) {
    EXPECT_FALSE(c->ComponentState().Contains(csReading));
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
  }
  // A direct assignment bypasses the setter; only SetCaption adds an entry, now false because
  // reading has ended.
  root.Caption = "set later";
  root.SetCaption("by code");
  EXPECT_EQ(root.setter_saw_reading.back(), false);
}

TEST_F(StoredFormTest, MalformedFormsRaiseTheReadErrorWithTheirLine) {
  struct Case {
    const char* body;  // lines between "object Form1: TWidget" and "end"
    const char* message;
  } cases[] = {
      {"  Missing = 1\n", "Line 2: property Missing does not exist"},
      {"  Limit = 'x'\n", "Line 2: integer expected for property Limit"},
      {"  Small = 40000\n", "Line 2: value out of range for property Small"},
      {"  Active = 1\n", "Line 2: True or False expected"},
      {"  Mode = mdWarp\n", "Line 2: invalid value mdWarp for property Mode"},
      {"  Options = [opA,, opB]\n", "Line 2: identifier expected for property Options"},
      {"  Options = [opA, opZ]\n", "Line 2: invalid value opZ for property Options"},
      {"  Caption = 'open\n", "Line 2: unterminated string"},
      {"  Caption = 'x' +\n  Limit = 1\n", "Line 3: string expected after '+'"},
      {"  Caption = '\xE2\x82\xAC \xD0\x96'\n", "Line 2: character outside the code page in a string"},
      {"  Caption = #300\n", "Line 2: invalid character code in a string"},
      {"  Bag = 1\n", "Line 2: property Bag takes no value of its own"},
      {"  Bag.Nothing = 1\n", "Line 2: property Bag.Nothing does not exist"},
      {"  Caption.Length = 1\n", "Line 2: property Caption is not an object property"},
      {"  Buddy = Nobody\n", "Line 2: property Buddy refers to Nobody, which does not exist"},
      {"  Bag.Count = 2\n  Bag.Data = (\n    'a' '@@@')\n", "Line 4: string expected"},
      {"  Bag.Count = 1\n  Bag.Data = (\n    'a' '@@@' 'b' '@@@')\n", "Line 4: end of list expected"},
      {"  Limit = 5 6\n", "Line 2: property, object or end expected"},
      {"  Caption = 'boom'\n", "Line 2: error reading Form1.Caption: no boom"},
      {"  Buddy = G\n  object G: TGadget\n  end\n", "Line 2: property Buddy: Invalid class typecast"},
      {"  object Child: TWidget\n  end\n  object child: TWidget\n  end\n", "Line 4: child is stored twice"},
      {"  object Gadget: TGadget\n    Caption = 'x'\n  end\n", "Line 3: property Caption does not exist"},
      {"  Limit = 1\nend\nend\n", "Line 4: end of the form expected"},
      {"  Limit = 1 @\n", "Line 2: unexpected character in stored form"},
  };
  for (const Case& c : cases) {
    TWidget root(nullptr);
    TWidget* keep = new TWidget(&root);
    keep->SetName("Keep");
    try {
      ComponentFromText(std::string("object Form1: TWidget\n") + c.body + "end\n", &root);
      ADD_FAILURE() << c.body;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.body;
    }
    // Only the components the reader created are gone; nothing stays in reading state.
    EXPECT_EQ(root.ComponentCount(), 1) << c.body;
    EXPECT_FALSE(root.ComponentState().Contains(csReading));
    EXPECT_FALSE(keep->ComponentState().Contains(csLoading));
  }
}

// An unknown class raises EClassNotFound at any depth. A root or an existing child of a class
// other than the one in the text raises EReadError.
TEST_F(StoredFormTest, ClassesMustBeKnownAndMatch) {
  EXPECT_THROW(read("object X: TUnknown\nend\n"), EClassNotFound);
  EXPECT_THROW(read("object X: TWidget\n  object Y: TUnknown\n  end\nend\n"), EClassNotFound);
  TWidget root(nullptr);
  EXPECT_THROW(ComponentFromText("object X: TGadget\nend\n", &root), EReadError);
  (new TGadget(&root))->SetName("G");
  EXPECT_THROW(ComponentFromText("object X: TWidget\n  object G: TWidget\n  end\nend\n", &root), EReadError);

  TComponent owner(nullptr);
  // A header with only a class makes an unnamed component. Because no root is given, it is owned
  // by the third argument.
  TComponent* made = ComponentFromText("object TWidget\nend\n", nullptr, &owner);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(made->Name(), "");
}

// EWriteError is raised for anything that could not be read back: an unregistered class, a
// reference outside the tree or to an unnamed component, and a custom property that writes no
// value.
TEST_F(StoredFormTest, WriterRefusesWhatCannotBeReadBack) {
  struct TLocal : TComponent {
    using TComponent::TComponent;
  };
  TLocal local(nullptr);
  EXPECT_THROW(ComponentToText(local), EWriteError);

  TWidget outside(nullptr);
  outside.SetName("Outside");
  TWidget root(nullptr);
  root.SetBuddy(&outside);
  EXPECT_THROW(ComponentToText(root), EWriteError);
  root.SetBuddy(new TWidget(&root));  // has no name
  EXPECT_THROW(ComponentToText(root), EWriteError);

  struct TSilent : TWidget {
    using TWidget::TWidget;
    void DefineProperties(TFiler& f) override {
      f.DefineProperty(
          "Empty", nullptr, [](TWriter&) {}, true);
    }
  };
  RegisterClass<TSilent>("TSilent");
  TSilent silent(nullptr);
  EXPECT_THROW(ComponentToText(silent), EWriteError);
}

// NextValue tells the next value's type without consuming it. Plus signs and #codes join pieces
// into one string, nil reads as an identifier, and SkipValue passes over a whole nested list.
TEST_F(StoredFormTest, ValueReaderWalksListsAndJoinedStrings) {
  TReader r("'a' + 'b'#13#10'c' -5 True nil mdFast ( 1 ( 'x' ) [opA] ) ( ) ");
  EXPECT_EQ(r.NextValue(), TValueType::vaString);
  EXPECT_EQ(r.ReadString(), "ab\r\nc");
  EXPECT_EQ(r.ReadInteger(), -5);
  EXPECT_EQ(r.NextValue(), TValueType::vaTrue);
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_EQ(r.NextValue(), TValueType::vaNil);
  EXPECT_EQ(r.ReadIdent(), "nil");
  EXPECT_EQ(r.ReadIdent(), "mdFast");
  EXPECT_EQ(r.NextValue(), TValueType::vaList);
  r.SkipValue();
  r.ReadListBegin();
  EXPECT_TRUE(r.EndOfList());
  r.ReadListEnd();
  // At the end of the text NextValue gives vaNull and EndOfList holds, but ReadListEnd raises
  // because there is no close to read.
  EXPECT_EQ(r.NextValue(), TValueType::vaNull);
  EXPECT_TRUE(r.EndOfList());
  EXPECT_THROW(r.ReadListEnd(), EReadError);

  // 2147483648 is one above the int32 range, so ReadInteger raises while ReadInt64 takes it.
  TReader big("2147483648");
  EXPECT_THROW(big.ReadInteger(), EReadError);
  EXPECT_EQ(TReader("2147483648").ReadInt64(), 2147483648);
}

// The file holds the caption's high bytes as UTF-8, and reading converts them back. Reading from a
// stream into an existing widget also takes its name from the text.
TEST_F(StoredFormTest, FilesAndStreams) {
  testing::TempDir dir;
  TWidget root(nullptr);
  root.SetName("Saved");
  root.Caption = "\xC9t\xE9";
  const std::string path = dir.file("form.txt");
  WriteComponentFile(path, root);
  EXPECT_NE(ReadFileBytes(path).find("Caption = '\xC3\x89t\xC3\xA9'"), std::string::npos);  // UTF-8
  std::unique_ptr<TComponent> back(ReadComponentFile(path, nullptr));
  EXPECT_EQ(checked_cast<TWidget>(back.get())->Caption, "\xC9t\xE9");

  TMemoryStream stream;
  WriteComponent(stream, root);
  stream.SetPosition(0);
  TWidget into(nullptr);
  ReadComponent(stream, &into);
  EXPECT_EQ(into.Name(), "Saved");
  EXPECT_EQ(into.Caption, root.Caption);
}

}  // namespace
}  // namespace lx
