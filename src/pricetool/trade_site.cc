#include "pricetool/trade_site.h"

#include "pricetool/pricetool_texts.h"
#include "settings/settings_file.h"

namespace ssz {

Text TradeSite(SettingsFile& settings) {
  Text site = settings.Read(kTradeSiteKey);
  while (!site.empty() && (site.back() == u'/' || site.back() == u' ')) site.pop_back();
  while (!site.empty() && site.front() == u' ') site.erase(0, 1);
  return site.empty() ? Text(kDefaultTradeSite) : site;
}

}  // namespace ssz
