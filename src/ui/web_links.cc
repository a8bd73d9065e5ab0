/*
 * Maps each WebLink to its address, either a whole publisher constant or a path on the maker's
 * site; BrowserCommandLine puts the browser's path in front.
 */
#include "ui/web_links.h"

#include "ui/publisher.h"

namespace ssz {

Text WebAddress(WebLink link) {
  const Text site = publisher::kMakerSite;
  switch (link) {
    case WebLink::kVideo1:
      return publisher::kVideo1;
    case WebLink::kVideo2:
      return publisher::kVideo2;
    case WebLink::kVideo3:
      return publisher::kVideo3;
    case WebLink::kFetionAbout:
      return publisher::kFetionAbout;
    case WebLink::kHosting:
      return site + u"/trusteeship.php?id=";
    case WebLink::kMakerHome:
      return site + u"/?id=";
    case WebLink::kForum:
      return site + u"/bbs";
  }
  // Reached only for a value outside the enum's listed members.
  return Text();
}

Text BrowserCommandLine(WebLink link) { return Text(kBrowserCommand) + WebAddress(link); }

}  // namespace ssz
