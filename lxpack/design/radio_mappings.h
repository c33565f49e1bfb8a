// The settings form's radio groups list their items alphabetically, so an item's index
// is not its value's ordinal: each group has a fixed table of item texts and values.
#pragma once
#include <cstddef>

#include "lxpack/spell/spell_component.h"

namespace lx {

inline constexpr const char* kPositionItems[] = {"Avoid Control", "No Movement", "Screen Center", "Under Selection",
                                                 "User Defined"};
inline constexpr TInitialPos kPositionValues[] = {ipAvoidControl, ipIgnore, ipScreenCenter, ipUnderSelection,
                                                  ipUserDefined};
inline constexpr const char* kSelectionItems[] = {"Avoid", "Avoid Up-Down", "Move", "Move Up-Down", "None"};
inline constexpr TSelBehavior kSelectionValues[] = {sbAvoid, sbAvoidUpDown, sbMove, sbMoveUpDown, sbNone};
inline constexpr const char* kEndMessageItems[] = {"Always Show", "Except When the Spell Check is Canceled",
                                                   "Never Show", "Only When the Dialog is not Displayed"};
inline constexpr TEndMessage kEndMessageValues[] = {emAlways, emExceptCancel, emNever, emNoDialog};

// The item showing value, or -1.
template <class E, std::size_t N>
int radio_index(const E (&values)[N], E value) {
  for (std::size_t i = 0; i < N; ++i)
    if (values[i] == value) return int(i);
  return -1;
}

// The value of item index; keep when no item is checked.
template <class E, std::size_t N>
E radio_value(const E (&values)[N], int index, E keep) {
  return index >= 0 && std::size_t(index) < N ? values[index] : keep;
}

}  // namespace lx
