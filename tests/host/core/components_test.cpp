/*
 * Tests TComponent ownership: an owner lists the components inserted into it, frees them last
 * first when it is freed, and tells its components when one is inserted or removed.
 * FreeNotification links components under different owners so each hears when the other is freed.
 * Name rules, the designing state passed to owned components, class registration, checked casts
 * and Assign are tested too. Each TProbe logs every notification it gets and its own freeing into
 * a shared Log, so tests compare the exact order of events.
 */
#include "host/core/components.h"

#include <gtest/gtest.h>

#include <memory>

namespace lx {
namespace {

using Log = std::vector<std::string>;

// Records what it is told and when it is freed.
class TProbe : public TComponent {
 public:
  // Inserting here, after SetName, lets the owner's notifications reach this override with the
  // name set; from inside the TComponent constructor a virtual call would not reach TProbe.
  TProbe(TComponent* owner, const std::string& name, Log& log) : TComponent(nullptr), log_(log) {
    SetName(name);
    if (owner) owner->InsertComponent(this);
  }
  // Logged before the base destructor runs, which is why "B freed" comes before the others hear of
  // B.
  ~TProbe() override { log_.push_back(Name() + " freed"); }
  void Notification(TComponent* component, TOperation operation) override {
    // The base Notification is still called, so TComponent's own handling of the event runs too.
    log_.push_back(Name() + (operation == opInsert ? " +" : " -") + component->Name());
    TComponent::Notification(component, operation);
  }

 private:
  Log& log_;
};

class ComponentTest : public ::testing::Test {
 protected:
  Log log;
  // Declared after log, so it is destroyed first and probes it still owns log into a live vector.
  std::unique_ptr<TComponent> root = std::make_unique<TComponent>(nullptr);
  TProbe* make(const std::string& name, TComponent* owner) { return new TProbe(owner, name, log); }
};

TEST_F(ComponentTest, OwnerListsInCreationOrderAndFreesTheLastFirst) {
  TProbe* a = make("A", root.get());
  TProbe* b = make("B", root.get());
  make("C", root.get());
  EXPECT_EQ(root->ComponentCount(), 3);
  EXPECT_EQ(root->Components(0), a);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(b->Owner(), root.get());
  // Index 3 is past the last of three components.
  EXPECT_THROW(root->Components(3), EListError);
  log.clear();
  root.reset();
  EXPECT_EQ(log, (Log{"C freed", "B freed", "A freed"}));
}

TEST_F(ComponentTest, AComponentFreedAloneLeavesItsOwnerWhichTellsTheOthers) {
  make("A", root.get());
  TProbe* b = make("B", root.get());
  make("C", root.get());
  log.clear();
  delete b;
  // After B's own entry, the remaining components hear of it last first: C, then A.
  EXPECT_EQ(log, (Log{"B freed", "C -B", "A -B"}));
  EXPECT_EQ(root->ComponentCount(), 2);
  // The lookup ignores case (see "edit1" below), so "b" would find B if it were still listed.
  EXPECT_EQ(root->FindComponent("b"), nullptr);
}

TEST_F(ComponentTest, InsertingMovesAComponentBetweenOwners) {
  TComponent other(nullptr);
  TProbe* a = make("A", root.get());
  TProbe* x = make("X", &other);
  TProbe* y = make("Y", &other);
  log.clear();
  root->InsertComponent(x);
  // Y hears X leave the other owner, then root's list, X itself included, hears the insertion last
  // first: X, then A.
  EXPECT_EQ(log, (Log{"Y -X", "X +X", "A +X"}));
  EXPECT_EQ(x->Owner(), root.get());
  EXPECT_EQ(other.ComponentCount(), 1);
  root->RemoveComponent(a);  // let go, not freed
  EXPECT_EQ(a->Owner(), nullptr);
  EXPECT_EQ(root->ComponentCount(), 1);
  delete a;
  EXPECT_EQ(y->Owner(), &other);
}

TEST_F(ComponentTest, FreeNotificationWorksBothWaysAcrossOwners) {
  TComponent other(nullptr);
  TProbe* spell = make("Spell", root.get());
  TProbe* listener = make("Listener", &other);
  // The link works both ways although the two have different owners.
  listener->FreeNotification(spell);
  log.clear();
  delete listener;
  // The other owner is a plain TComponent, so its notifications are not logged.
  EXPECT_EQ(log, (Log{"Listener freed", "Spell -Listener"}));

  TProbe* second = make("Second", &other);
  TProbe* third = make("Third", &other);
  second->FreeNotification(spell);
  third->FreeNotification(spell);
  // Removing the link undoes it for third only; second stays linked.
  third->RemoveFreeNotification(spell);
  log.clear();
  delete spell;  // second hears of it; third asked no longer
  EXPECT_EQ(log, (Log{"Spell freed", "Second -Spell"}));
  log.clear();
  delete second;  // must not reach the freed spell
  // Third hears of second as a sibling under the same owner.
  EXPECT_EQ(log, (Log{"Second freed", "Third -Second"}));
}

TEST_F(ComponentTest, FreeNotificationBetweenSiblingsHoldsWhileTheOwnerIsFreed) {
  TProbe* watcher = make("Watcher", root.get());
  TProbe* watched = make("Watched", root.get());
  make("Quiet", root.get());
  watched->FreeNotification(watcher);
  log.clear();
  root.reset();
  // While the owner is freed, siblings are not told of each other's removal (Quiet leaves no
  // entry), yet Watcher, linked to Watched, still hears of it, and before Watched's destructor
  // logs.
  EXPECT_EQ(log, (Log{"Quiet freed", "Watcher -Watched", "Watched freed", "Watcher freed"}));
}

TEST_F(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent* a = new TComponent(root.get());
  TComponent* b = new TComponent(root.get());
  // Identifiers and the empty string are accepted.
  for (const char* good : {"Button1", "_x", "a_B_9", ""}) {
    EXPECT_NO_THROW(a->SetName(good)) << good;
    EXPECT_EQ(a->Name(), good);
  }
  for (const char* bad : {"1abc", "a b", "a-b", "caf\xE9", "a.b"})
    EXPECT_THROW(a->SetName(bad), EComponentError) << bad;
  a->SetName("Edit1");
  // Names must be unique within an owner regardless of case.
  EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
  EXPECT_NO_THROW(a->SetName("EDIT1"));  // its own name in other letters
  EXPECT_EQ(root->FindComponent("edit1"), a);
  // An empty name is never found.
  EXPECT_EQ(root->FindComponent(""), nullptr);

  TComponent loose(nullptr);
  TComponent* clash = new TComponent(&loose);
  clash->SetName("Edit1");
  // The clash makes insertion fail, and clash stays with its old owner.
  EXPECT_THROW(root->InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), &loose);
}

TEST_F(ComponentTest, DesigningReachesEveryOwnedComponent) {
  TComponent* a = new TComponent(root.get());
  TComponent* inner = new TComponent(a);
  // The state reaches owned components at every depth.
  root->SetDesigning(true);
  EXPECT_TRUE(inner->designing());
  EXPECT_TRUE(a->designing_or_reading());
  TComponent* later = new TComponent(a);
  // A component created under a designing owner starts in the designing state.
  EXPECT_TRUE(later->ComponentState().Contains(csDesigning));
  root->SetDesigning(false);
  EXPECT_FALSE(later->designing());
}

class TOtherComponent : public TComponent {
 public:
  using TComponent::TComponent;
};

TEST(ComponentClasses, CastsNamesAndAssignment) {
  // Registration lets GetClass find the class by name regardless of case.
  RegisterClass<TOtherComponent>("TOtherComponent");
  TComponent plain(nullptr);
  TOtherComponent other(nullptr);
  TObject* as_object = &other;
  EXPECT_EQ(checked_cast<TOtherComponent>(as_object), &other);
  EXPECT_EQ(checked_cast<TOtherComponent>(static_cast<TObject*>(nullptr)), nullptr);
  // checked_cast passes nullptr through and throws on a pointer to another class.
  EXPECT_THROW(checked_cast<TOtherComponent>(static_cast<TObject*>(&plain)), EInvalidCast);
  EXPECT_EQ(plain.ClassName(), "TComponent");
  // ClassName reports the object's own class through a base pointer.
  EXPECT_EQ(as_object->ClassName(), "TOtherComponent");
  EXPECT_TRUE(GetClass("totheRcomponent"));
  EXPECT_THROW(FindClass("TMissing"), EClassNotFound);
  try {
    // Assign between different classes throws, naming both classes in the message.
    other.Assign(plain);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TComponent to a TOtherComponent");
  }
}

}  // namespace
}  // namespace lx
