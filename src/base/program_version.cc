/*
 * Returns the version text that the build defines as SSZ_PROGRAM_VERSION.
 */
#include "base/program_version.h"

namespace ssz {

std::string_view ProgramVersion() { return SSZ_PROGRAM_VERSION; }

}  // namespace ssz
