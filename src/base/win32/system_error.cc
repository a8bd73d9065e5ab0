#include "base/win32/system_error.h"

#include <cstdio>
#include <string>

#include "base/diagnostic_log.h"
#include "base/text.h"

namespace ssz {
namespace {

std::string MessageOf(DWORD code) {
  wchar_t buffer[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, buffer, 512, nullptr);
  std::u16string text(reinterpret_cast<const char16_t*>(buffer), length);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
    text.pop_back();
  }
  return ToUtf8(text);
}

}  // namespace

std::string SystemErrorText(DWORD code) {
  std::string text = "error " + std::to_string(code);
  const std::string message = MessageOf(code);
  return message.empty() ? text : text + ": " + message;
}

std::string ComErrorText(HRESULT hr) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(hr));
  const std::string message = MessageOf(static_cast<DWORD>(hr));
  return message.empty() ? std::string(number) : std::string(number) + ": " + message;
}

DWORD LogLastError(std::string_view cause, std::string_view call) {
  const DWORD error = GetLastError();
  std::string line(call);
  line += " failed: ";
  line += SystemErrorText(error);
  Diagnostics().Failure(cause, line);
  SetLastError(error);
  return error;
}

}  // namespace ssz
