#include "relay/relay_engine.h"

#include "relay/relay_loop.h"

namespace ssz {

void startsend(RelaySeams& seams) {
  {
    RelayLoop loop(seams);
    while (loop.RunPass()) {
    }
  }  // all loop state is dropped before the window goes home
  seams.host.GoHome();
}

}  // namespace ssz
