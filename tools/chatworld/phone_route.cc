/*
 * Reads a route from the first "->A". The A number runs to the next "+", and the B number runs
 * from the first "->B" after that "+" to the "+" following it; "0" becomes empty. For example,
 * "hi->A123+x->B0+y" gives A "123" and an empty B.
 */
#include "chatworld/phone_route.h"

namespace ssz {

std::optional<PhoneRoute> ReadPhoneRoute(TextView text) {
  const size_t a = text.find(u"->A");
  if (a == TextView::npos) return std::nullopt;
  const TextView afterA = text.substr(a + 3);
  const size_t plusA = afterA.find(u'+');
  const size_t b = afterA.find(u"->B");
  if (plusA == TextView::npos || b == TextView::npos || b < plusA) return std::nullopt;
  const TextView afterB = afterA.substr(b + 3);
  const size_t plusB = afterB.find(u'+');
  if (plusB == TextView::npos) return std::nullopt;
  auto account = [](TextView number) { return number == u"0" ? Text() : Text(number); };
  return PhoneRoute{account(afterA.substr(0, plusA)), account(afterB.substr(0, plusB))};
}

}  // namespace ssz
