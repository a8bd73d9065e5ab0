// The text of a system error code, for the diagnostic log.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ssz {

// "error 5: Access is denied." (the system's message, UTF-8, without its line end); the
// number alone where the system has no text for it.
std::string SystemErrorText(DWORD code);
// The same for an HRESULT of a COM call ("0x80004005: Unspecified error").
std::string ComErrorText(HRESULT hr);

// Records a failed system call of `call` (for example "CreateProcessW") with the error that
// GetLastError reports now, under the cause `cause`; returns that error.
DWORD LogLastError(std::string_view cause, std::string_view call);

}  // namespace ssz
