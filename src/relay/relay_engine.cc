/*
 * Runs one forwarding session. It logs which of the four settings are filled, then drives a
 * RelayLoop pass by pass until RunPass returns false. Afterwards it logs how many minutes passed
 * and why the loop stopped, and only then sends the window home.
 */
#include "relay/relay_engine.h"

#include <string>

#include "base/diagnostic_log.h"
#include "relay/relay_loop.h"

namespace ssz {

namespace {

const char* SetOrNot(const Text& value) { return value.empty() ? "not set" : "set"; }

}  // namespace

void startsend(RelaySeams& seams) {
  const RelayConfig& config = seams.config.Current();
  Diagnostics().Note(std::string("forwarding starts: QQ number ") + SetOrNot(config.qq) +
                     ", Fetion number " + SetOrNot(config.fx) + ", answer book " +
                     SetOrNot(config.qalist) + ", phrase book " + SetOrNot(config.s2long));
  const LocalTime started = seams.clock.Now();
  std::string why;
  {
    RelayLoop loop(seams);
    while (loop.RunPass()) {
    }
    const RelayConfig& now = seams.config.Current();
    // The reason is worked out after the loop, testing the stop conditions in the order
    // StopTestHolds uses. The relay-conversation case is whatever is left when the other two tests
    // fail.
    why = !seams.host.Running() ? "stopped on the window"
          : now.qq.empty() && now.fx.empty()
              ? "neither a QQ nor a Fetion number"
              : "no relay conversation (接线专员) after the first pass";
  }  // all loop state is dropped before the window goes home
  const int64_t minutes = MinuteNumber(seams.clock.Now()) - MinuteNumber(started);
  Diagnostics().Note("forwarding stops after " + std::to_string(minutes) +
                     (minutes == 1 ? " minute: " : " minutes: ") + why);
  seams.host.GoHome();
}

}  // namespace ssz
