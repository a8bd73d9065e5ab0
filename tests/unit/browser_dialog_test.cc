/*
 * Checks that IsBrowserDialogTitle is true only when the title contains one of two phrases exactly
 * as written. Letter case, spacing and completeness all matter, and empty or unrelated titles are
 * rejected.
 */
#include "chatclient/browser_dialog.h"

#include <gtest/gtest.h>

namespace ssz {
namespace {

TEST(BrowserDialog, TitleTestIsAnExactSubstringTest) {
  struct Case {
    const char16_t* title;
    bool browser;
  };
  for (const Case c : {
           Case{u"来自网页的消息", true},
           Case{u"[来自网页的消息] - 旺旺", true},
           Case{u"Microsoft Internet Explorer", true},
           Case{u"Error - Microsoft Internet Explorer!", true},
           Case{u"microsoft internet explorer", false},
           Case{u"Microsoft  Internet Explorer", false},
           Case{u"来自网页", false},
           Case{u"", false},
           Case{u"记事本", false},
       }) {
    // The title is printed with any failure, since all cases share one loop.
    EXPECT_EQ(IsBrowserDialogTitle(c.title), c.browser) << ToUtf8(c.title);
  }
}

}  // namespace
}  // namespace ssz
