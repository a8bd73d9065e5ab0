// The version of both programs, from the build's project version ("4.4.0").
#pragma once

#include <string_view>

namespace ssz {

std::string_view ProgramVersion();

}  // namespace ssz
