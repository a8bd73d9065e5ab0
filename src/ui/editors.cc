/*
 * Holds the fixed layout tables for the editors, check boxes and option buttons, each built once
 * as a function-local static and returned by reference. Both tables are listed in the order of
 * their enum, because SpecOf indexes them by the enum's value. A new Editor or Choice needs its
 * row at the same position as its enumerator, and a raised count.
 */
#include "ui/editors.h"

namespace ssz {

namespace {
// Fonts are given as face, size in tenths of a point, and bold: 120 is 12 pt and 90 is 9 pt.
constexpr LabelFont kLineBox{FontFace::kSong, 120, true};   // bold 宋体 12 pt
constexpr LabelFont kGreetBox{FontFace::kSong, 90, true};   // bold 宋体 9 pt
constexpr LabelFont kPlainBox{FontFace::kSong, 90, false};  // the window's default
constexpr uint32_t kWindowBack = 0xffffff;
}  // namespace

const std::array<EditorSpec, kEditorCount>& Editors() {
  using K = EditorKind;
  // Each row holds id, control name, page, rect in twips (left, top, width, height), kind, font,
  // text and back colour, and the setup.ini key. The book editors on pages 7 and 16 carry nullptr
  // as key, so no setup.ini key belongs to them.
  static const std::array<EditorSpec, kEditorCount> editors{{
      {Editor::kQQ, u"QQ", 4, {1200, 600, 1935, 375}, K::kLine, kLineBox, kGreen, kWindowBack,
       u"QQ"},
      {Editor::kQQnick, u"QQnick", 4, {1200, 1080, 1935, 375}, K::kLine, kLineBox, kGreen,
       kWindowBack, u"QQnick"},
      {Editor::kFX, u"FX", 4, {1200, 1680, 1935, 375}, K::kLine, kLineBox, kPurple, kWindowBack,
       u"FX"},
      {Editor::kFXnick, u"FXnick", 4, {1200, 2160, 1935, 375}, K::kLine, kLineBox, kPurple,
       kWindowBack, u"FXnick"},
      {Editor::kHello1, u"hello_1", 5, {240, 840, 2895, 975}, K::kMultiLine, kGreetBox, kBlack,
       kLightGrey, u"hello_1"},
      {Editor::kHello2, u"hello_2", 5, {240, 2280, 2895, 975}, K::kMultiLine, kGreetBox, kBlack,
       kLightGrey, u"hello_2"},
      {Editor::kOuttime, u"outtime", 6, {240, 2040, 2895, 975}, K::kMultiLine, kPlainBox, kMagenta,
       kLightGrey, u"outtime"},
      {Editor::kQalist, u"qalist", 7, {120, 1320, 3135, 1455}, K::kReadOnly, kPlainBox, kBlack,
       kLightGrey, nullptr},
      {Editor::kQuess, u"quess", 7, {840, 2880, 2295, 375}, K::kLine, kPlainBox, kBlack,
       kWindowBack, nullptr},
      {Editor::kAnswers, u"answers", 7, {840, 3360, 2295, 615}, K::kMultiLine, kPlainBox, kBlack,
       kWindowBack, nullptr},
      {Editor::kS2long, u"s2long", 16, {120, 960, 3135, 1815}, K::kReadOnly, kPlainBox, kBlack,
       kLightGrey, nullptr},
      {Editor::kS2longs, u"s2longs", 16, {840, 2880, 2295, 375}, K::kLine, kPlainBox, kBlack,
       kWindowBack, nullptr},
      {Editor::kS2longl, u"s2longl", 16, {840, 3360, 2295, 975}, K::kMultiLine, kPlainBox, kBlack,
       kWindowBack, nullptr},
  }};
  return editors;
}

const std::array<ChoiceSpec, kChoiceCount>& Choices() {
  // The first three rows are the group Option1 in option order 0, 1, 2; only the last two are
  // check boxes.
  static const std::array<ChoiceSpec, kChoiceCount> choices{{
      {Choice::kTimeout10, true, 6, {240, 960, 900, 255}, u"10", kBlack},
      {Choice::kTimeout20, true, 6, {1320, 960, 800, 255}, u"20", kBlack},
      {Choice::kTimeout30, true, 6, {2160, 960, 1100, 255}, u"30分钟", kBlack},
      {Choice::kCheckClosew, false, 6, {240, 1320, 2895, 255}, u"超时是否关闭旺旺窗口", kBlack},
      {Choice::kGuestlist, false, 7, {240, 600, 1800, 255}, u"启用来访登记", kBlack},
  }};
  return choices;
}

}  // namespace ssz
