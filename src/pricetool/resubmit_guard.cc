#include "pricetool/resubmit_guard.h"

#include "base/diagnostic_log.h"

namespace ssz {

bool ResubmitGuard::Navigate(TextView url) {
  // Until the engine has taken the new address, the form's answer stays the current page.
  if (!engine_.Navigate(url)) return false;
  onFormAnswer_ = false;
  return true;
}

bool ResubmitGuard::Refresh() {
  if (!onFormAnswer_) return engine_.Refresh();
  Diagnostics().Note(
      "pricetool: the price form's answer is left by loading the list, not reloaded");
  return Navigate(instead_);
}

bool ResubmitGuard::SubmitForm(TextView name) {
  onFormAnswer_ = true;
  return engine_.SubmitForm(name);
}

}  // namespace ssz
