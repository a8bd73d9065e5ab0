#include "chatclient/transcript_scan.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ssz {
namespace {

// Lines joined as the history view writes them: CR LF between lines.
Text History(std::initializer_list<TextView> lines) {
  Text text;
  for (TextView line : lines) {
    if (!text.empty()) text += u"\r\n";
    text += line;
  }
  return text;
}

constexpr LocalTime kNow{2026, 5, 3, 10, 25, 40};

TEST(TranscriptScan, BuyerMessagesAfterTheSellersLine) {
  const Text history =
      History({u"seller_b (10:05:00):", u"welcome", u"buyer_a (10:20:30):", u"hello",
               u"is this in stock?", u"buyer_a (10:22:10):", u"size M please"});
  EXPECT_EQ(ScanTranscript(history, u"seller_b", kNow),
            u"welcome|buyer_a(102030):hellois this in stock?|buyer_a(102210):size M please");
}

TEST(TranscriptScan, AnOldHeaderEndsTheScanAndItsLinesFormTheLead) {
  const Text history =
      History({u"seller_b (10:05:00):", u"welcome", u"buyer_a (10:08:00):", u"hello",
               u"is this in stock?", u"buyer_a (10:22:10):", u"size M please"});
  EXPECT_EQ(ScanTranscript(history, u"seller_b", kNow),
            u"hellois this in stock?|buyer_a(102210):size M please");
}

TEST(TranscriptScan, RelayConversationGivesThePhonesReply) {
  const Text history = History(
      {u"seller_b (10:24:00):", u"[2]size M please", u"接线专员 (10:25:15):", u"[2]yes, in stock"});
  EXPECT_EQ(ScanTranscript(history, u"seller_b", kNow),
            u"[2]size M please|接线专员(102515):[2]yes, in stock");
  // An empty stop text stops at the last line, which is not empty.
  EXPECT_EQ(ScanTranscript(history, u"", kNow), u"|");
}

}  // namespace
}  // namespace ssz
