// The editors, check boxes and option buttons of the wizard and phrase book pages: their
// places, fonts, colours and the setup.ini keys they write.
#pragma once

#include <array>

#include "ui/bgwin_layout.h"
#include "ui/page_labels.h"

namespace ssz {

enum class Editor {
  kQQ,
  kQQnick,
  kFX,
  kFXnick,
  kHello1,
  kHello2,
  kOuttime,
  kQalist,   // the answer book, read-only
  kQuess,    // the question to add
  kAnswers,  // its answer
  kS2long,   // the phrase book, read-only
  kS2longs,  // the phrase to add
  kS2longl,  // its full text
};
inline constexpr int kEditorCount = 13;

enum class EditorKind { kLine, kMultiLine, kReadOnly };

struct EditorSpec {
  Editor id;
  const char16_t* name;  // the control's name
  int page;
  TwipRect rect;
  EditorKind kind;
  LabelFont font;
  uint32_t textColour;
  uint32_t backColour;
  const char16_t* key;  // the setup.ini key it writes; nullptr for none
};

const std::array<EditorSpec, kEditorCount>& Editors();
inline const EditorSpec& SpecOf(Editor e) { return Editors()[static_cast<int>(e)]; }

// Check boxes and option buttons.
enum class Choice {
  kTimeout10,    // Option1(0) "10"
  kTimeout20,    // Option1(1) "20"
  kTimeout30,    // Option1(2) "30分钟"
  kCheckClosew,  // "超时是否关闭旺旺窗口"
  kGuestlist,    // "启用来访登记"
};
inline constexpr int kChoiceCount = 5;

struct ChoiceSpec {
  Choice id;
  bool isOption;  // an option button of the group Option1; else a check box
  int page;
  TwipRect rect;
  const char16_t* caption;
  uint32_t textColour;
};

const std::array<ChoiceSpec, kChoiceCount>& Choices();
inline const ChoiceSpec& SpecOf(Choice c) { return Choices()[static_cast<int>(c)]; }

}  // namespace ssz
