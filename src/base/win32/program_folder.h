// The folder of the running program, where setup.ini and the other program live.
#pragma once

#include <string>

namespace ssz {

// The folder of the running executable, without a trailing backslash ("." if unknown).
std::wstring ProgramFolder();

}  // namespace ssz
