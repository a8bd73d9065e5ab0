// The system the program runs on, for the diagnostic log's start line.
#pragma once

#include <string>

namespace ssz {

// "Windows 10.0.19045, code page 936" (the true version, which GetVersionEx hides from a
// program without a manifest), with ", Wine 8.0" under Wine.
std::string WindowsVersionText();

}  // namespace ssz
