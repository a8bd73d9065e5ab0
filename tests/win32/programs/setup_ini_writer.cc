// A second writer of setup.ini for the two-writer test: "writer library|bare <path> <key> <n>";
// its exit code is the number of its writes that another process undid.
#include "../../support/setup_ini_writers.h"

int main(int argc, char** argv) {
  return ssz::two_writers::IsWriterCall(argc, argv) ? ssz::two_writers::RunWriterCall(argv) : 255;
}
