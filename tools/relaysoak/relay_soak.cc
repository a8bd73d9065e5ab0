// The relay's soak on virtual time. Random buyers (names with blanks, colons, "|", "->A",
// characters beyond U+FFFF, titles over 254 bytes) write random messages; conversations
// close and open again, histories hang or show lines late, input boxes hang, the chat
// client handles posted Enters late and the seller leaves unsent drafts in input boxes (with
// --late-client), the relay conversation goes and comes back, the phone answers with
// valid, invalid and stale numbers, a full window table, the other program writes the mailbox while
// the loop runs, and forwarding is stopped and started. After every pass the invariants are
// checked; at the end the counts are printed.
//   relay_soak [--messages N] [--seed S] [--open C] [--late-client]
// exit status 0 when every invariant held. --late-client: the chat client is now and then
// busy between a text and its Enter (posted Enters handled late), and the seller leaves
// drafts in buyers' input boxes; none may be sent or lost.
// C: the seller closes idle conversations when more than C are open (50 unless given; with
// more than 101, the window table grows past 1101).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../../tests/support/memory_seams.h"
#include "base/diagnostic_log.h"
#include "chatworld/chat_world.h"
#include "chatworld/virtual_time.h"
#include "chatworld/world_chat_client.h"
#include "relay/relay_loop.h"
#include "relay/relay_texts.h"
#include "relay/route_tag.h"
#include "soak_ledger.h"

namespace ssz::soak {
namespace {

Text Ascii(const std::string& s) { return Text(s.begin(), s.end()); }
// "<prefix><n><suffix>", built step by step (GCC 12 warns falsely on "x" + std::string).
Text Numbered(char16_t prefix, uint64_t n, TextView suffix = {}) {
  Text out(1, prefix);
  out += Ascii(std::to_string(n));
  out += suffix;
  return out;
}
size_t Occurrences(TextView text, TextView part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != TextView::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The answer book's answer that the soak's forwards suggest.
constexpr TextView kSuggested = u"有货的亲";

class Host : public RelayHost {
 public:
  bool Running() const override { return running; }
  void GoHome() override { running = false; }
  void ShowMessage(TextView text) override {
    ++boxes;
    lastBox = Text(text);
    if (getenv("SOAK_DEBUG")) fprintf(stderr, "box: %s\n", ToUtf8(text).c_str());
  }
  bool StartProgram(TextView) override { return true; }
  bool running = false;
  int boxes = 0;
  Text lastBox;
};

class Editors : public RelayConfigSource {
 public:
  const RelayConfig& Current() const override { return config; }
  RelayConfig config;
};

// The waits the loop asks for, the longest remembered.
class MeasuredWaits : public Waiter {
 public:
  explicit MeasuredWaits(VirtualTime& time) : time_(time) {}
  void WaitMs(uint32_t ms) override {
    if (ms > longest) longest = ms;
    time_.WaitMs(ms);
  }
  uint32_t longest = 0;

 private:
  VirtualTime& time_;
};

class Soak {
 public:
  Soak(uint64_t target, uint32_t seed, size_t open, bool lateClient)
      : target_(target), open_(open), lateClient_(lateClient), rng_(seed) {
    editors_.config.qq = u"12345";
    editors_.config.qqNick = u"shop";
    editors_.config.fx = u"20001";
    editors_.config.fxNick = u"me";
    editors_.config.hello1 = u"欢迎光临";
    editors_.config.outtime = u"稍等";
    editors_.config.timeoutOption = 0;
    // "有货吗？" scores between the suggestion's bound and the answer's against a buyer's
    // "#<serial># 有货吗？" (short serials only): the forward carries a suggestion.
    editors_.config.qalist =
        u"问题----答案\r\n包邮吗----亲，满99包邮\r\n有货吗？----" + Text(kSuggested);
    editors_.config.remindMinutes = 5;
    tag_ = RouteTag(editors_.config);
    world_.SetHistoryLimit(40);
    world_.OpenMainWindow();
    relay_ = world_.OpenRelayConversation();
    for (int i = 0; i < 400; ++i) buyers_.push_back(BuyerName(i));
    world_.OnPhoneReceives([this](const Text& text) { PhoneReceives(text); });
    world_.OnTyped([this](WindowHandle w, const Text& text) { Typed(w, text); });
  }

  bool Run() {
    ScheduleFaults();
    Start();
    uint64_t passes = 0;
    std::optional<RelayLoop::Footprint> early;
    while (ledger_.counts.written < target_ || calmUntil_ > time_.ElapsedMs()) {
      if (!loop_) {
        time_.WaitMs(1000);
        continue;
      }
      const int64_t before = time_.ElapsedMs();
      if (!loop_->RunPass()) {
        undeliveredReported_ += loop_->undeliveredReported();
        loop_.reset();
        host_.GoHome();
        AfterBox();
        continue;
      }
      ++passes;
      longestPassMs_ = std::max(longestPassMs_, time_.ElapsedMs() - before);
      AfterPass();
      if (!early && ledger_.counts.written > target_ / 10) early = loop_->footprint();
      if (passes % 1000 == 0) Report(false);
    }
    // The end: every fault cleared, no new buyer message, forwarding runs on for 20 minutes.
    CalmDown();
    const int64_t end = time_.ElapsedMs() + 20 * 60000;
    while (time_.ElapsedMs() < end) {
      if (!loop_) {  // a stop that was under way: started again as soon as it can be
        if (relayGone_) {
          time_.WaitMs(1000);
          continue;
        }
        Start();
      }
      if (loop_->RunPass()) {
        AfterPass();
      } else {
        undeliveredReported_ += loop_->undeliveredReported();
        loop_.reset();
        host_.GoHome();
        AfterBox();
      }
    }
    ledger_.Settle(UINT64_MAX);
    if (loop_) undeliveredReported_ += loop_->undeliveredReported();
    const RelayLoop::Footprint last = loop_ ? loop_->footprint() : RelayLoop::Footprint{};
    Report(true);
    if (early) {
      std::printf(
          "loop state after 10%%: %zu entries %zu chars, %zu visitors; at the end: %zu "
          "entries %zu chars, %zu visitors, %zu other chars\n",
          early->seenEntries, early->seenCharacters, early->visitors, last.seenEntries,
          last.seenCharacters, last.visitors, last.otherCharacters);
    }
    const Counts& c = ledger_.counts;
    const auto [draftsSent, draftsLost] = CheckDrafts();
    const bool memoryFlat = !early || last.seenCharacters <= 4 * early->seenCharacters + 20000;
    return c.lost == 0 && c.duplicated == 0 && c.misrouted == 0 && c.badRoute == 0 &&
           c.repliesMisrouted == 0 && c.mailboxDuplicated == 0 && memoryFlat &&
           waits_.longest <= 3000 && host_.boxes == expectedBoxes_ && draftsSent == 0 &&
           draftsLost == 0;
  }

  // The seller's drafts: none went out (alone or inside another text), and every box that
  // got one still holds it while its conversation is open.
  std::pair<size_t, size_t> CheckDrafts() const {
    size_t sent = 0, lost = 0;
    const auto count = [&sent](const std::vector<Text>& texts) {
      for (const Text& t : texts) sent += Contains(t, u"草稿");
    };
    for (const Text& buyer : buyers_) count(world_.SellerTexts(buyer));
    count(world_.SellerTexts(ChatWorld::kRelayAccount));
    count(world_.PhoneTexts());
    for (const auto& [window, draft] : drafts_)
      if (world_.IsOpen(window) && !Contains(world_.InputText(window).value_or(Text()), draft))
        ++lost;
    std::printf("drafts begun %" PRIu64 ": sent %zu, lost %zu; busy spells of the client %" PRIu64
                "\n",
                nextDraft_ - 1, sent, lost, busySpells_);
    return {sent, lost};
  }

 private:
  int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  uint64_t Minute() const { return static_cast<uint64_t>(time_.ElapsedMs() / 60000); }
  bool Calm() const { return calmUntil_ > time_.ElapsedMs(); }

  // Names with blanks, colons, "|", a route marker, characters beyond U+FFFF, long ones.
  static Text BuyerName(int i) {
    Text name = Numbered(u'b', static_cast<uint64_t>(i));
    switch (i % 7) {
      case 1:
        name += u" 小 王";
        break;
      case 2:
        name += u":tb:";
        break;
      case 3:
        name += u"|x";
        break;
      case 4:
        name += u"->A1+1";
        break;
      case 5:
        name += u"\U0001F600\U00020000";
        break;
      case 6:
        name += Text(130, u'长');
        break;
      default:
        break;
    }
    return name;
  }

  void Start() {
    host_.running = true;
    relayClosedThisRun_ = false;
    loop_.emplace(seams_);
  }

  // The missing-relay box is right when the relay conversation closed before the run's first
  // pass met it; the seller then starts forwarding again. Any other box breaks the soak.
  void AfterBox() {
    if (host_.boxes == seenBoxes_) return;
    seenBoxes_ = host_.boxes;
    if (host_.lastBox != kMissingRelayBox || !relayClosedThisRun_) return;
    ++expectedBoxes_;
    time_.After(static_cast<uint64_t>(Random(5000, 60000)), [this] { StartWhenRelayIsBack(); });
  }

  // --- The buyers ---
  void BuyerWrites() {
    if (Calm()) return;
    const Text& buyer =
        buyers_[static_cast<size_t>(Random(0, static_cast<int>(buyers_.size()) - 1))];
    if (Chance(0.03)) {
      world_.BuyerWrites(buyer, u"包邮吗");
      ++ledger_.counts.bookAnswered;
      return;
    }
    const bool expected = loop_ && !loop_->state().firstPass;
    const uint64_t serial = ledger_.Written(buyer, expected, Minute());
    Text text = SoakLedger::Tag(serial);
    switch (Random(0, 5)) {
      case 0:
        text += u" 有货吗？";
        break;
      case 1:
        text += u" 能便宜点吗->A999+x";
        break;
      case 2:
        text += u"\r\n第二行 \U0001F601";
        break;
      case 3:
        text += u" a|b";
        break;
      case 4:
        text += u" 改价 10";
        break;
      default:
        break;
    }
    world_.BuyerWrites(buyer, text);
  }

  // --- The phone ---
  void PhoneReceives(const Text& text) {
    if (Occurrences(text, u"->A") != 1 || text.size() < tag_.size() ||
        text.compare(text.size() - tag_.size(), tag_.size(), tag_) != 0)
      ++ledger_.counts.badRoute;
    const TextView body =
        TextView(text).substr(0, text.size() - std::min(text.size(), tag_.size()));
    if (body.rfind(u"提醒：", 0) == 0) {
      ++ledger_.counts.reminders;
      return;
    }
    if (body.rfind(u"订单M", 0) == 0) {
      ++ledger_.counts.mailboxDelivered;
      if (!mailboxSent_.erase(Text(body))) ++ledger_.counts.mailboxDuplicated;
      return;
    }
    // Forwards that waited together come as one text, one a line, each with its own head.
    size_t start = 0;
    for (size_t end = body.find(u"\r\n["); end != TextView::npos;
         end = body.find(u"\r\n[", start)) {
      PhoneReadsForward(body.substr(start, end - start));
      start = end + 2;
    }
    PhoneReadsForward(body.substr(start));
  }

  // One forward as the phone reads it: "[number]name:message", perhaps with a suggestion.
  void PhoneReadsForward(TextView body) {
    if (body.empty() || body[0] != u'[') return;
    const size_t close = body.find(u']');
    const auto serial = SoakLedger::SerialIn(body);
    if (close == TextView::npos || !serial) return;
    const Text id(body.substr(1, close - 1));
    // The conversation that the number names now, while the relay types the forward.
    const int row = std::atoi(ToUtf8(id).c_str()) - 1001;
    const WindowHandle window = loop_ ? loop_->state().table.WindowOf(row) : 0;
    const auto partner = world_.PartnerOf(window);
    // A number whose conversation has closed since still names it (no other one): fine.
    ledger_.Forwarded(*serial, partner ? *partner : window ? std::optional<Text>() : Text());
    if (!partner) return;
    // The forward suggests an answer: the seller sends it with one key, sometimes.
    if (body.find(u"【建议回复" + id + u"#】") != TextView::npos && Chance(0.5)) {
      oneKeyIntended_.insert(*partner);
      time_.After(static_cast<uint64_t>(Random(3, 60)) * 1000,
                  [this, id] { world_.PhoneAnswers(id + u"#"); });
      return;
    }
    if (!Chance(0.3)) return;
    // The seller answers some seconds later: mostly by number, sometimes by a wrong or no
    // number (to the buyer served last).
    const uint64_t k = nextReply_++;
    Text reply = Numbered(u'r', k, u"r");
    Text command;
    const int kind = Random(0, 9);
    if (kind < 7) {
      command = id;
      command += u" ";
      command += reply;
      intended_[reply] = *partner;
    } else if (kind < 8) {
      command = u"0999 ";  // names no row: goes nowhere
      command += reply;
      intended_[reply] = Text();
    } else {
      command = reply;  // the buyer served last
    }
    time_.After(static_cast<uint64_t>(Random(3, 60)) * 1000,
                [this, command] { world_.PhoneAnswers(command); });
  }

  void Typed(WindowHandle window, const Text& text) {
    if (text == kSuggested) {  // a one-key send: only into a conversation the phone named
      ++ledger_.counts.suggestionsTyped;
      const auto partner = world_.PartnerOf(window);
      const auto it = partner ? oneKeyIntended_.find(*partner) : oneKeyIntended_.end();
      if (it == oneKeyIntended_.end())
        ++ledger_.counts.repliesMisrouted;
      else
        oneKeyIntended_.erase(it);
      return;
    }
    if (text.size() < 3 || text[0] != u'r' || text.back() != u'r') return;
    ++ledger_.counts.repliesTyped;
    const auto it = intended_.find(text);
    if (it == intended_.end()) return;  // unnumbered: to whoever was served last
    const auto partner = world_.PartnerOf(window);
    if (!partner || *partner != it->second) ++ledger_.counts.repliesMisrouted;
    intended_.erase(it);
  }

  // --- The faults, each undone after a while ---
  void Every(int lowMs, int highMs, std::function<void()> event) {
    time_.After(static_cast<uint64_t>(Random(lowMs, highMs)), [this, lowMs, highMs, event] {
      event();
      Every(lowMs, highMs, event);
    });
  }

  WindowHandle SomeBuyerWindow() {
    const Text& buyer =
        buyers_[static_cast<size_t>(Random(0, static_cast<int>(buyers_.size()) - 1))];
    return world_.WindowOf(buyer);
  }

  void ScheduleFaults() {
    Every(1000, 9000, [this] { BuyerWrites(); });
    Every(20000, 90000, [this] {  // an idle conversation is closed, to open with the next message
      if (Calm()) return;
      const WindowHandle w = SomeBuyerWindow();
      if (w && !recentlyWritten(w)) world_.Close(w);
    });
    Every(5000, 15000, [this] {  // the seller closes idle conversations when many are open
      std::vector<WindowHandle> open;
      for (WindowHandle w : world_.Windows())
        if (w != relay_ && world_.PartnerOf(w)) open.push_back(w);
      mostOpen_ = std::max(mostOpen_, open.size());
      for (size_t i = 0; i < open.size() && open.size() - i > open_; ++i)
        if (!recentlyWritten(open[i])) world_.Close(open[i]);
    });
    Every(30000, 120000, [this] {  // a history view stops answering for a while
      if (Calm()) return;
      if (const WindowHandle w = SomeBuyerWindow()) {
        world_.SetHistoryReadable(w, false);
        time_.After(static_cast<uint64_t>(Random(2000, 30000)),
                    [this, w] { world_.SetHistoryReadable(w, true); });
      }
    });
    Every(30000, 120000, [this] {  // a buyer's input box hangs for a while
      if (Calm()) return;
      if (const WindowHandle w = SomeBuyerWindow()) {
        world_.SetInputHung(w, true);
        time_.After(static_cast<uint64_t>(Random(2000, 30000)),
                    [this, w] { world_.SetInputHung(w, false); });
      }
    });
    if (lateClient_) ScheduleLateClient();
    Every(60000, 300000, [this] {  // lines show late in one conversation
      if (Calm()) return;
      world_.SetHistoryDelay(buyers_[static_cast<size_t>(Random(0, 399))],
                             static_cast<uint32_t>(Random(0, 5000)));
    });
    Every(300000, 1200000, [this] {  // the relay conversation goes, or its box hangs
      if (Calm() || relayGone_) return;
      relayGone_ = true;
      if (Chance(0.5)) {
        world_.Close(relay_);
        relayClosedThisRun_ = true;
        time_.After(static_cast<uint64_t>(Random(5000, 120000)), [this] {
          relay_ = world_.OpenRelayConversation();
          relayGone_ = false;
        });
      } else {
        world_.SetInputHung(relay_, true);
        time_.After(static_cast<uint64_t>(Random(5000, 60000)), [this] {
          world_.SetInputHung(relay_, false);
          relayGone_ = false;
        });
      }
    });
    Every(15000, 120000, [this] {  // the price-change assistant leaves a text, racing the loop
      if (!settings_.Read(u"tbmsg").empty()) return;
      Text text = u"订单M";
      text += Ascii(std::to_string(nextMailbox_++));
      settings_.Write(u"tborder", u"发送");
      settings_.Write(u"tbmsg", text);
      mailboxSent_.insert(text);
      ++ledger_.counts.mailboxTexts;
    });
    Every(1200000, 5400000, [this] {  // a burst of buyers fills the window table
      if (Calm()) return;
      for (int i = 0; i < 110; ++i)
        world_.OpenConversation(buyers_[static_cast<size_t>(i * 3 % 400)]);
      time_.After(60000, [this] {
        for (int i = 0; i < 110; ++i) {
          const WindowHandle w = world_.WindowOf(buyers_[static_cast<size_t>(i * 3 % 400)]);
          if (w && !recentlyWritten(w)) world_.Close(w);
        }
      });
    });
    Every(1800000, 5400000, [this] { StopAndStart(); });
  }

  // A chat client busy between a text and its Enter now and then, and a seller at the PC.
  void ScheduleLateClient() {
    Every(60000, 300000, [this] {  // the client is busy between a text and its Enter a while
      if (Calm()) return;
      ++busySpells_;
      world_.SetEnterDelay(
          static_cast<uint32_t>(Random(200, 4000)),
          [this](uint32_t ms, std::function<void()> enter) { time_.After(ms, std::move(enter)); });
      time_.After(static_cast<uint64_t>(Random(10000, 120000)),
                  [this] { world_.SetEnterDelay(0, nullptr); });
    });
    Every(20000, 90000, [this] {  // the seller begins an answer at the PC, and leaves it
      if (Calm()) return;
      const WindowHandle w = SomeBuyerWindow();
      if (!w || world_.InputText(w) != Text()) return;  // begun in an empty box only
      const Text draft = Numbered(u'd', nextDraft_++, u"草稿");
      world_.SellerDrafts(w, draft);
      drafts_[w] = draft;
    });
  }

  bool recentlyWritten(WindowHandle w) {
    const auto partner = world_.PartnerOf(w);
    if (!partner) return false;
    const auto& messages = world_.Messages(*partner);
    if (messages.empty()) return false;
    return LocalMs(time_.Now()) - LocalMs(messages.back().time) < 90000;
  }

  // Forwarding is stopped after a calm spell (so that what buyers wrote was read) and
  // started again a little later.
  void StopAndStart() {
    if (!loop_ || Calm()) return;
    calmUntil_ = time_.ElapsedMs() + 150000;
    time_.After(120000, [this] {
      host_.running = false;
      time_.After(static_cast<uint64_t>(Random(5000, 120000)), [this] { StartWhenRelayIsBack(); });
    });
  }

  // The seller starts forwarding again, once the relay conversation is open.
  void StartWhenRelayIsBack() {
    if (loop_) return;
    if (relayGone_) {
      time_.After(10000, [this] { StartWhenRelayIsBack(); });
      return;
    }
    Start();
  }

  void CalmDown() { calmUntil_ = INT64_MAX; }  // for good: the soak's end

  void AfterPass() { ledger_.Settle(Minute()); }

  void Report(bool final) {
    const Counts& c = ledger_.counts;
    std::printf("%s buyer messages %" PRIu64 " (to forward %" PRIu64 ", not running %" PRIu64
                ", book questions %" PRIu64 "), forwarded %" PRIu64 ", lost %" PRIu64
                ", duplicated %" PRIu64 ", misrouted %" PRIu64 ", bad routes %" PRIu64
                "; replies typed %" PRIu64 " (misrouted %" PRIu64
                "), reported undelivered %zu;"
                " mailbox %" PRIu64 "/%" PRIu64 " (duplicated %" PRIu64
                "); suggestions sent %" PRIu64 ", reminders %" PRIu64 "; virtual %.1f days\n",
                final ? "==" : "..", c.written, c.expected, c.notRunning, c.bookAnswered,
                c.forwarded, c.lost, c.duplicated, c.misrouted, c.badRoute, c.repliesTyped,
                c.repliesMisrouted,
                undeliveredReported_ + (loop_ ? loop_->undeliveredReported() : 0),
                c.mailboxDelivered, c.mailboxTexts, c.mailboxDuplicated, c.suggestionsTyped,
                c.reminders, time_.ElapsedMs() / 86400000.0);
    if (final)
      std::printf(
          "longest single wait %u ms, longest pass %.1f s, boxes shown %d (%d for a relay "
          "conversation that closed while forwarding started), at most %zu buyer "
          "conversations open at once\n",
          waits_.longest, longestPassMs_ / 1000.0, host_.boxes, expectedBoxes_, mostOpen_);
    std::fflush(stdout);
  }

  uint64_t target_;
  size_t open_;  // more idle conversations than this are closed by the seller
  bool lateClient_;
  size_t mostOpen_ = 0;
  std::mt19937 rng_;
  VirtualTime time_{LocalTime{2024, 5, 20, 9, 0, 0}};
  MeasuredWaits waits_{time_};
  ChatWorld world_{time_};
  WorldChatClient chat_{world_, waits_, time_};
  testing::MemorySettings settings_;
  testing::MemoryTextFiles files_, programFiles_;
  Host host_;
  Editors editors_;
  StatusLog status_{time_};
  RelaySeams seams_{chat_,         waits_,   time_, settings_, files_,
                    programFiles_, editors_, host_, status_};
  std::optional<RelayLoop> loop_;
  Text tag_;
  WindowHandle relay_ = 0;
  bool relayGone_ = false;
  bool relayClosedThisRun_ = false;
  int seenBoxes_ = 0, expectedBoxes_ = 0;
  std::vector<Text> buyers_;
  SoakLedger ledger_;
  std::map<Text, Text> intended_;       // reply -> the conversation its number named
  std::multiset<Text> oneKeyIntended_;  // conversations the phone sent a one-key send for
  std::set<Text> mailboxSent_;
  uint64_t nextReply_ = 1, nextMailbox_ = 1, nextDraft_ = 1, busySpells_ = 0;
  std::map<WindowHandle, Text> drafts_;  // the newest draft begun in each box
  size_t undeliveredReported_ = 0;
  int64_t calmUntil_ = 0, longestPassMs_ = 0;
};

// What the diagnostic log is told during the run, each line checked as it comes: none may
// hold a buyer's message or a reply of the phone (the run's texts carry "#serial#" and
// "r<n>r" marks, around a few fixed words).
class CheckedLog final : public DiagnosticLog {
 public:
  void Note(std::string_view line) override { Check(line); }
  void Failure(std::string_view cause, std::string_view line) override {
    Check(cause);
    Check(line);
  }
  size_t lines = 0, withMessageText = 0;

 private:
  void Check(std::string_view line) {
    ++lines;
    bool found = false;
    for (const char* word : {"有货吗", "能便宜点吗", "第二行", "包邮吗", "改价 10", "草稿"})
      found = found || line.find(word) != std::string_view::npos;
    for (size_t at = 0; at < line.size() && !found; ++at) {
      const char open = line[at];
      if (open != '#' && open != 'r') continue;
      size_t end = at + 1;
      while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
      found = end > at + 1 && end < line.size() && line[end] == open;
    }
    if (found) {
      ++withMessageText;
      std::fprintf(stderr, "a message text in the diagnostic log: %.*s\n",
                   static_cast<int>(line.size()), line.data());
    }
  }
};

}  // namespace
}  // namespace ssz::soak

int main(int argc, char** argv) {
  uint64_t messages = 1000000;
  uint32_t seed = 1;
  size_t open = 50;
  bool lateClient = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--late-client") == 0) lateClient = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--open") == 0) open = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--messages") == 0) messages = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--seed") == 0)
      seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  ssz::soak::CheckedLog log;
  ssz::InstallDiagnostics(&log);
  ssz::soak::Soak soak(messages, seed, open, lateClient);
  const bool held = soak.Run() && log.withMessageText == 0;
  ssz::InstallDiagnostics(nullptr);
  std::printf("diagnostic log: %zu lines, %zu with a message text\n", log.lines,
              log.withMessageText);
  std::printf("%s\n", held ? "every invariant held" : "INVARIANT BROKEN");
  return held ? 0 : 1;
}
