/*
 * Builds the table of every static label on bgwin's pages: captions, hints, and the clickable
 * labels whose role and argument tell the model what a click does. MakeLabels runs once, on the
 * first call of PageLabels, and the vector is never changed afterwards, so pointers from LabelAt
 * stay valid. LabelBounds turns a zero-width rect into a one-line box, and LabelAt uses those
 * boxes to find the clickable label under a point.
 */
#include "ui/page_labels.h"

#include "ui/publisher.h"

namespace ssz {

namespace {

// Label fonts are given as face, size in tenths of a point, and bold; the size also sets a
// one-line label's height in LabelBounds.
constexpr LabelFont kTitleFont{FontFace::kSong, 105, true};
constexpr LabelFont kLineFont{FontFace::kSong, 90, true};
constexpr LabelFont kHeiFont{FontFace::kHei, 90, true};
constexpr LabelFont kInfoTitleFont{FontFace::kHei, 140, true};
// A web address on one line from Left 240: not bold, so that it fits the page.
constexpr LabelFont kAddressFont{FontFace::kSong, 90, false};
constexpr uint32_t kDarkText = 0x000000, kHintGrey = kLightGrey;

std::vector<PageLabel> MakeLabels() {
  std::vector<PageLabel> l;
  // Labels are kept in the order they are added, which is the order in which LabelAt tries them.
  auto add = [&](PageLabel label) { l.push_back(label); };

  // The lock page's hint on its slide track.
  add({kLockPage,
       {1000, 4310, 2100, 300},  // the height of a 10.5 pt line at every resolution
       u"滑动解锁",
       {FontFace::kHei, 105, false},
       0xdcd6f7,
       LabelAlign::kCentre});

  // The wizard: titles, back and next.
  const char16_t* titles[] = {
      u"【第一步】加好友 (点击复制)", u"【第二步】设置转发", u"【第三步】设置欢迎辞",
      u"【第四步】设置超时",          u"【第五步】机器人",   u"【第六步】测试"};
  // Each wizard step k gets page kWizardFirstPage + k and a title. From step 1 on it also gets a
  // back label whose argument is the step before. Every step gets a next label whose argument is
  // the step itself. Step 2, for example, has back 1 and next 2, and step 5's next label reads 【完
  // 成】.
  for (int step = 0; step < 6; ++step) {
    const int page = kWizardFirstPage + step;
    // Width 0 lets LabelBounds size the title as one line, reaching from left 120 to the page's
    // right edge.
    add({page, {120, 240, 0, 0}, titles[step], kTitleFont, kBlack});
    if (step > 0)
      add({page,
           {120, 4560, 1200, 300},
           u"【上一步】",
           kTitleFont,
           kWhite,
           LabelAlign::kLeft,
           LabelRole::kWizardBack,
           step - 1});
    add({page,
         {2040, 4560, 1215, 300},
         step == 5 ? u"【完 成】" : u"【下一步】",
         kTitleFont,
         kWhite,
         LabelAlign::kRight,
         LabelRole::kWizardNext,
         step});
  }
  // Step 1.
  add({3,
       {240, 720, 0, 0},
       u"添加【接线专员】为旺旺好友",
       kLineFont,
       kDarkText,
       LabelAlign::kLeft,
       LabelRole::kCopy,
       kCopyRelayAccount});
  // The wizard's own labels below name their pages as 3 to 8. These match the loop's pages only
  // while kWizardFirstPage is 3.
  add({3,
       {240, 1080, 0, 0},
       Text(u"添加【") + publisher::kRelayQq + u"】为QQ好友",
       kLineFont,
       kDarkText,
       LabelAlign::kLeft,
       LabelRole::kCopy,
       kCopyRelayQq});
  // The argument names what a click copies. The first part is made a Text so that + joins strings
  // rather than adding pointers.
  add({3,
       {240, 1440, 0, 0},
       Text(u"添加【") + publisher::kRelayFetion + u"】为飞信好友",
       kLineFont,
       kDarkText,
       LabelAlign::kLeft,
       LabelRole::kCopy,
       kCopyRelayFetion});
  add({3, {240, 1800, 0, 0}, u"等待QQ自动加您为好友", kLineFont, kRed});
  add({3, {240, 2160, 0, 0}, u"等待飞信自动加您为好友", kLineFont, kRed});
  add({3, {240, 2880, 0, 0}, u"【重要说明】", kLineFont, kDarkText});
  // LabelBounds returns a set width and height unchanged, so this box stays 2895 by 1000 twips.
  add({3,
       {240, 3240, 2895, 1000},
       u"红色部分很重要，非好友无法进行消息转发，请耐心等候，大约需要10分钟。",
       kLineFont,
       kHintGrey});
  // Step 2: the captions at the tops of their editors' rows.
  add({4, {240, 600, 0, 0}, u"转发QQ", kLineFont, kDarkText});
  add({4, {240, 1080, 0, 0}, u"QQ昵称", kLineFont, kRed});
  add({4, {240, 1680, 0, 0}, u"转发飞信", kLineFont, kDarkText});
  add({4, {240, 2160, 0, 0}, u"飞信昵称", kLineFont, kRed});
  add({4,
       {840, 2760, 0, 0},
       u"点击我了解飞信",
       kLineFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kLink,
       15,
       WebLink::kFetionAbout});
  add({4, {240, 3240, 0, 0}, u"【重要说明】", kLineFont, kDarkText});
  add({4,
       {240, 3600, 2895, 780},  // three lines of 9 pt
       u"红色部分很重要，错误的昵称将导致无法进行消息转发，请认真填写。",
       kLineFont,
       kHintGrey});
  // Step 3.
  add({5, {240, 600, 0, 0}, u"欢迎辞（1）", kLineFont, kDarkText});
  add({5, {240, 2040, 0, 0}, u"欢迎辞（2）", kLineFont, kDarkText});
  add({5, {240, 3360, 0, 0}, u"【重要说明】", kLineFont, kDarkText});
  add({5,
       {240, 3630, 2895, 780},
       u"设置具有亲和力的欢迎辞，抛弃系统自带《自动回复》，更能抓住客户。",
       kLineFont,
       kHintGrey});
  // Step 4.
  add({6, {240, 600, 0, 0}, u"超时时间", kLineFont, kDarkText});
  add({6, {240, 1800, 0, 0}, u"超时回复语", kLineFont, kDarkText});
  // Step 5.
  add({7,
       {2280, 600, 900, 255},
       u"查看记录",
       kLineFont,
       kBlack,
       LabelAlign::kLeft,
       LabelRole::kLooklist});
  add({7, {240, 960, 0, 0}, u"现有题库", kLineFont, kDarkText});
  // kAddToAnswerBook names the book for the add; the phrase page's 添 加 passes kAddToPhraseBook
  // instead.
  add({7,
       {840, 4080, 900, 300},
       u"添 加",
       kTitleFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kAddBook,
       kAddToAnswerBook});
  add({7, {240, 2880, 0, 0}, u"问题", kLineFont, kDarkText});
  add({7, {240, 3360, 0, 0}, u"答案", kLineFont, kDarkText});
  // Step 6: the test.
  add({8, {240, 600, 0, 0}, u"打开《接线专员》的旺旺窗口", kLineFont, kDarkText});
  add({8, {240, 840, 0, 0}, u"↓", kLineFont, kDarkText});
  add({8,
       {240, 1080, 0, 0},
       u"点击我发送测试消息",
       kLineFont,
       0x0050d0,
       LabelAlign::kLeft,
       LabelRole::kTestSend});
  add({8, {240, 1320, 0, 0}, u"↓", kLineFont, kDarkText});
  add({8, {240, 1560, 0, 0}, u"收到消息表示测试成功", kLineFont, kDarkText});

  // Video tutorials.
  add({kVideoPage, {360, 600, 0, 0}, u"视频教程", kInfoTitleFont, kWhite});
  const char16_t* videos[] = {u"一 简介", u"二 安装与设置", u"三 手机操作演示", u"四 手机改价演示"};
  // There is one WebLink slot per video row; the first row has none, so it is the only video label
  // without a link.
  const std::optional<WebLink> videoLinks[] = {std::nullopt, WebLink::kVideo1, WebLink::kVideo2,
                                               WebLink::kVideo3};
  // Rows stand 480 twips apart, with tops at 1560, 2040, 2520 and 3000; the argument is the row
  // number 0 to 3.
  for (int i = 0; i < 4; ++i)
    add({kVideoPage,
         {360, 1560 + 480 * i, 0, 0},
         videos[i],
         kTitleFont,
         kWhite,
         LabelAlign::kLeft,
         LabelRole::kJiaocheng,
         i,
         videoLinks[i]});
  // Free service.
  add({kFreeServicePage, {360, 480, 0, 0}, u"免费服务", kInfoTitleFont, kWhite});
  add({kFreeServicePage,
       {120, 960, 3135, 780},
       u"  提供长达1个月的免费服务，无需后台人工操作，自助即可开通。",
       kHeiFont,
       kWhite});
  add({kFreeServicePage,
       {120, 1800, 3135, 780},
       u"  长期提供22：00－08：00免费服务，让您高枕无忧。",
       kHeiFont,
       kWhite});
  add({kFreeServicePage,
       {240, 2640, 0, 0},
       Text(u"有疑问请联系QQ ") + publisher::kSupportQq,
       kLineFont,
       kWhite});
  // VIP service.
  add({kVipServicePage, {360, 480, 0, 0}, u"VIP服务", kInfoTitleFont, kWhite});
  add({kVipServicePage,
       {240, 960, 2895, 560},
       u"  提供50人/组专线服务器，转发不遗漏，达到更及时。",
       kHeiFont,
       kWhite});
  add({kVipServicePage,
       {240, 1560, 2895, 560},
       u"  提供24小时技术支持，为您解答使用中遇到的问题。",
       kHeiFont,
       kWhite});
  add({kVipServicePage,
       {360, 3000, 0, 0},
       u"认证代理商列表",
       kTitleFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kJiaocheng,
       14,
       WebLink::kMakerHome});
  add({kVipServicePage,
       {240, 3480, 2895, 255},
       Text(u"业务洽谈：QQ ") + publisher::kBusinessQq,
       kLineFont,
       kWhite,
       LabelAlign::kCentre});
  // Hosting service: black text.
  add({kHostingPage, {360, 360, 0, 0}, u"托管服务", kInfoTitleFont, kBlack});
  add({kHostingPage,
       {120, 720, 3135, 480},
       u"  提供旺旺E客服7*24小时托管及消息转发服务。",
       kHeiFont,
       kBlack});
  add({kHostingPage, {120, 1200, 3135, 300}, u"  享受30人/组高级稳定服务器", kHeiFont, kBlack});
  // Line breaks are written as \r\n inside the text, and the box is given as 3015 by 1700 twips
  // rather than sized from the font.
  add({kHostingPage,
       {240, 1560, 3015, 1700},
       u"效果：\r\n  1，无需安装软件和挂机，上旺发旺旺，下旺发手机，操作全透明，使用更无忧。\r\n"
       u"  2，店铺旺旺24小时在线，搜索不会被刷选，留住访问量。\r\n  "
       u"3，卖家旺旺一下线，托管自动启用并开始转发工作。",
       {FontFace::kHei, 80, true},  // eight wrapped lines must fit above the QQ line
       kBlack});
  add({kHostingPage,
       {240, 3360, 0, 0},
       Text(u"业务洽谈：QQ ") + publisher::kBusinessQq,
       kLineFont,
       kBlack});
  add({kHostingPage,
       {240, 3720, 0, 0},
       u"点我了解托管",
       kLineFont,
       kBlack,
       LabelAlign::kLeft,
       LabelRole::kLink,
       33,
       WebLink::kHosting});
  // Description.
  add({kDescriptionPage, {480, 480, 0, 0}, u"软件说明", kInfoTitleFont, kWhite});
  add({kDescriptionPage,
       {240, 960, 3015, 2055},
       u"  "
       u"随身掌柜是一款将来访旺旺消息发送到QQ和飞信，并且能够将手机回复语发回给客户的软件，达到卖家"
       u"不在电脑前仍能"
       u"照常提供服务的效果。软件设计简洁，实用，稳定，致力于为广大的中小淘宝卖家搭建24小时在线服务"
       u"平台的平台。",
       kHeiFont,
       kWhite});
  add({kDescriptionPage,
       {240, 3120, 0, 0},
       Text(u"官方网址：") + publisher::kMakerSite,
       kAddressFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kJiaocheng,
       16,
       WebLink::kMakerHome});
  add({kDescriptionPage,
       {240, 3480, 0, 0},
       Text(u"技术支持：QQ ") + publisher::kSupportQq,
       kLineFont,
       kWhite});
  add({kDescriptionPage,
       {240, 3840, 0, 0},
       Text(u"业务洽谈：QQ ") + publisher::kBusinessQq,
       kLineFont,
       kWhite});
  add({kDescriptionPage,
       {120, 4320, 3135, 300},
       u"精品软件 * 诚招代理",
       kTitleFont,
       kWhite,
       LabelAlign::kCentre});
  // About.
  add({kAboutPage,
       {960, 1080, 1455, 255},
       u"随身掌柜",
       {FontFace::kSong, 75, true},
       kWhite,
       LabelAlign::kCentre});
  add({kAboutPage,
       {1080, 1560, 1215, 300},
       u"4.4",
       {FontFace::kSong, 105, true},
       kWhite,
       LabelAlign::kCentre,
       LabelRole::kJiaocheng,
       8});

  // Running page.
  add({kRunningPage, kStopLabelRect, u"停止转发", kTitleFont, kWhite, LabelAlign::kCentre,
       LabelRole::kStop, 9});
  add({kRunningPage, kMinimizeLabelRect, u"最小化", kTitleFont, kWhite, LabelAlign::kCentre,
       LabelRole::kMinimize, 15});
  // The three labels of this row carry OnLanguageClick's option numbers: 2 for the caption, 0 for
  // 数字 and 1 for 中文.
  add({kRunningPage,
       {-240, 3720, 1815, 255},
       u" 窗口【ID】格式",
       kLineFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kLanguage,
       2});
  add({kRunningPage,
       {1560, 3720, 855, 255},
       u"数字",
       kLineFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kLanguage,
       0});
  add({kRunningPage,
       {2400, 3720, 975, 255},
       u"中文",
       kLineFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kLanguage,
       1});

  // Phrase book editor.
  add({kPhrasePage, {120, 240, 0, 0}, u"自设短语", kTitleFont, kBlack});
  add({kPhrasePage, {240, 720, 0, 0}, u"现有短语库", kLineFont, kDarkText});
  add({kPhrasePage, {240, 2880, 0, 0}, u"短语", kLineFont, kDarkText});
  add({kPhrasePage, {240, 3360, 0, 0}, u"原文", kLineFont, kDarkText});
  add({kPhrasePage,
       {840, 4440, 900, 300},
       u"添 加",
       kTitleFont,
       kWhite,
       LabelAlign::kLeft,
       LabelRole::kAddBook,
       kAddToPhraseBook});
  return l;
}

}  // namespace

// Built on the first call and kept for the program's life; C++ runs this initialisation once, even
// when several threads call.
const std::vector<PageLabel>& PageLabels() {
  static const std::vector<PageLabel> labels = MakeLabels();
  return labels;
}

TwipRect LabelBounds(const PageLabel& label) {
  // Any width above 0 is taken as given; width 0 asks for the automatic one-line box.
  if (label.rect.width > 0) return label.rect;
  // One line: as high as the font's line (about 1.2 of its size, 24 twips a point), with a
  // margin, as wide as the page allows.
  const int height = label.font.tenthsOfPoint * 5 / 2 + 60;
  // The width runs from the label's left edge to the page's right edge, so a label at 240 gets
  // kPageWidth - 240.
  return TwipRect{label.rect.left, label.rect.top, kPageWidth - label.rect.left, height};
}

const PageLabel* LabelAt(int page, int x, int y) {
  // Only labels on the given page whose role is not kText count. The first match in table order is
  // returned, as a pointer into the static table.
  for (const PageLabel& label : PageLabels())
    if (label.page == page && label.role != LabelRole::kText && LabelBounds(label).Contains(x, y))
      return &label;
  // Returns nullptr when no clickable label holds the point, for example over a plain caption.
  return nullptr;
}

}  // namespace ssz
