// ResubmitGuard: the Browser as the order cycle uses it, in front of an engine. Its refresh
// never sends a form again: while the current page is (or may be) the answer to a submitted
// form, a refresh loads a fixed address (the list) instead of reloading that answer, which
// every engine would do by posting the form once more. Everything else is passed through.
#pragma once

#include "pricetool/browser.h"

namespace ssz {

class ResubmitGuard : public Browser {
 public:
  // `instead` is the address a refresh loads while the page is a form's answer.
  ResubmitGuard(Browser& engine, Text instead) : engine_(engine), instead_(std::move(instead)) {}

  bool Navigate(TextView url) override;
  bool Refresh() override;
  // The form is taken for sent whatever the engine says: a call that timed out may still
  // have sent it.
  bool SubmitForm(TextView name) override;

  std::optional<Text> LocationUrl() override { return engine_.LocationUrl(); }
  std::optional<Text> BodyInnerHtml() override { return engine_.BodyInnerHtml(); }
  std::optional<Text> BodyOuterHtml() override { return engine_.BodyOuterHtml(); }
  std::optional<Text> BodyOuterText() override { return engine_.BodyOuterText(); }
  bool LoadFailed() override { return engine_.LoadFailed(); }
  std::optional<size_t> ElementCount() override { return engine_.ElementCount(); }
  std::optional<Text> ElementTagName(size_t index) override {
    return engine_.ElementTagName(index);
  }
  std::optional<Text> ElementOuterHtml(size_t index) override {
    return engine_.ElementOuterHtml(index);
  }
  bool SetElementValue(size_t index, TextView value) override {
    return engine_.SetElementValue(index, value);
  }
  bool FillFirstInput(TextView marker, const std::optional<Text>& value) override {
    return engine_.FillFirstInput(marker, value);
  }
  void KeepLogin() override { engine_.KeepLogin(); }

 private:
  Browser& engine_;
  const Text instead_;
  bool onFormAnswer_ = false;
};

}  // namespace ssz
