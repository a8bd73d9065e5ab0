// The relay engine's own texts: status lines, texts for the phone and the buyer, boxes.
#pragma once

#include "base/text.h"
#include "settings/exchange_keys.h"

namespace ssz {

// Status lines (each follows the time; each begins with a blank).
inline constexpr TextView kStatusStarted = u" 程序开始运行";
inline constexpr TextView kStatusTestSent = u" 发送测试信息";
inline constexpr TextView kStatusOrdersSent = u" 发送改价请求";
inline constexpr TextView kStatusPriceResultSent = u" 发送改价信息";
inline constexpr TextView kStatusTimeoutReply = u" 发送超时回复语";
inline constexpr TextView kStatusTimeoutClosed = u" 关闭超时窗口";
inline constexpr TextView kStatusAnswered = u" 完成自动答录";
inline constexpr TextView kStatusForwarded = u" 转发消息给手机";
inline constexpr TextView kStatusVisitorSuffix = u" 来访";
inline constexpr TextView kStatusOrdersAsked = u" 收到改价请求";
inline constexpr TextView kStatusPriceChange = u" 收到改价信息";
inline constexpr TextView kStatusPhraseSent = u" 转发自设短语给旺旺";
inline constexpr TextView kStatusReplySent = u" 转发信息给旺旺";
inline constexpr TextView kStatusReportSent = u" 发送状态信息";
inline constexpr TextView kStatusSuggestionSent = u" 转发建议回复给旺旺";
inline constexpr TextView kStatusReminderSent = u" 发送等待提醒";
inline constexpr TextView kStatusRecentLinesSent = u" 发送聊天记录给手机";

// The test message of the first pass (the RouteTag follows it directly).
// The relay conversation is read back to this run's test message, not to the seller's newest
// line: a reply that arrives while a text for the phone is being typed stands above that
// text, and a read that stopped at the seller's line would never see it.
inline constexpr TextView kRelayReadStop = u"亲，欢迎您使用《随身掌柜》";
inline constexpr TextView kTestMessage =
    u"亲，欢迎您使用《随身掌柜》，当您手机收到本消息，说明程序正稳定运行中！"
    u"亲可以安心外出了，有客户到访我会第一时间通知您！如果木有收到本消息，请参照帮助进行设置检查！"
    u"如需改价请回复【改价改价】";

// A buyer conversation is read back over all its recent messages (no line of the history
// holds this character): a read that stopped at the seller's newest line would never see a
// buyer message that arrived while a text was being typed into the conversation.
inline constexpr TextView kReadWholeTail = u"\uFFFF";

// Texts for the phone (each followed by the RouteTag).
inline constexpr TextView kPriceHint = u"如需改价，请回复【改价改价】即可查看订单。";
inline constexpr TextView kPriceChangeAccepted = u"改价请求已接受，请稍后。。。";
inline constexpr TextView kOrdersAccepted = u"查询请求已接受，请稍后。。。";
// What follows "回复未送达[1001]：" when the phone's "1001#" had nothing to type.
inline constexpr TextView kSuggestionNone = u"#（这位买家没有建议回复）";
inline constexpr TextView kSuggestionNoConversation = u"#（这个号码没有打开的对话）";
// What follows "回复未送达[1002]：" when the phone's "1002?" names no open conversation.
inline constexpr TextView kRecentLinesNoConversation = u"?（这个号码没有打开的对话）";
// What follows "[1002]buyer_b" when the phone's "1002?" finds no line of the last 15 minutes
// (the history is read back so far).
inline constexpr TextView kNoRecentLines = u" 最近15分钟没有聊天记录";

// What the status names as broken: a buyer's history, the assistant's login.
inline constexpr TextView kHistoryFaultShort = u" 聊天记录读不到";
inline constexpr TextView kPriceLoginFaultShort = u"改价需要重新登录";

// Message boxes.
inline constexpr TextView kMissingRelayBox =
    u"没有找到转发窗口,请确认:\r\n\r\n1）已经关闭“客服工作台”\r\n2）已经打开“接线专员”消息窗口"
    u"\r\n\r\n如果亲很迷茫，请查看帮助文件！";
inline constexpr TextView kNoNumbersBox = u"请设置转发QQ号码和昵称！";
inline constexpr TextView kCancelShutdownBox = u"取消关机？";
// Another relayhost of this PC forwards already (its folder named; empty when unknown).
inline Text ForwardingElsewhereBox(TextView otherFolder) {
  Text text = u"本机已有一个随身掌柜在转发消息";
  if (!otherFolder.empty()) {
    text += u"，它在文件夹：\r\n";
    text += otherFolder;
  }
  text +=
      u"\r\n\r\n一台电脑只能有一个随身掌柜转发，否则每条消息都会转发两次。"
      u"如需从这里转发，请先在那个随身掌柜里点“停止转发”。";
  return text;
}

// The remote shutdown: the phone's command and the only two command lines it may start.
inline constexpr TextView kShutdownCommand = u"关机关机";
inline constexpr TextView kShutdownLine = u"cmd.exe /c Shutdown.exe -s -t 60";
inline constexpr TextView kCancelShutdownLine = u"cmd.exe /c Shutdown.exe -a";

// Titles and accounts of the chat client.
inline constexpr TextView kRelayAccount = u"接线专员";
inline constexpr TextView kClientMainTitle = u"阿里旺旺";

// Phone commands and the mailbox.
inline constexpr TextView kShowOrdersCommand = u"改价改价";
// The phone asks how forwarding stands (doubled like 改价改价: no reply to a buyer reads so).
inline constexpr TextView kStatusCommand = u"状态状态";

// What a picture-only buyer message is forwarded as.
inline constexpr TextView kPictureMessage = u"表情";

// The visitor log file.
inline constexpr TextView kVisitorLogFile = u"来访登记.txt";

}  // namespace ssz
