#include "pricetool/order_cycle.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/diagnostic_log.h"
#include "base/lower_case.h"
#include "base/relay_markers.h"
#include "base/wait_loop.h"
#include "pricetool/browser.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_list.h"
#include "pricetool/price_request.h"
#include "pricetool/pricetool_texts.h"
#include "pricetool/resubmit_guard.h"
#include "settings/exchange_keys.h"
#include "settings/settings_file.h"

namespace ssz {

namespace {

constexpr int kPollLimit = 20;
constexpr size_t kSlotCount = 100;

// The cycle's pauses, in ms: a page's wait and each poll's; the login page looked at again;
// after a refresh; between looks into the mailbox; between filling the price and submitting;
// after submitting; between the confirmation's polls.
constexpr uint32_t kPageMs = 1000, kLoginLookMs = 5000, kAfterRefreshMs = 3000,
                   kMailboxLookMs = 3000, kFieldToSubmitMs = 100, kAfterSubmitMs = 3000,
                   kConfirmPollMs = 2000;
// A page awaited is looked at this often, so that the cycle goes on as soon as it is there.
// Its limit stays that of a page's wait and 20 polls: the cycle gives up no sooner, and after
// no fewer looks, than with one look a poll.
constexpr uint32_t kLookMs = 250;
constexpr uint32_t kPageLimitMs = kPageMs + kPollLimit * kPageMs;
constexpr uint32_t kConfirmLimitMs = kAfterSubmitMs + kPollLimit * kConfirmPollMs;
// The mailbox is looked into every 3 s, and at once when setup.ini was written; the wait
// between passes ends after 20 of those looks' time.
constexpr uint32_t kMailboxWaitMs = kPollLimit * kMailboxLookMs;
// The phone hears that the seller must log in again once the login page has stayed this long
// after a login, or at once when a request waits; no more often than every 10 minutes
// unless the phone asks.
constexpr uint32_t kLoginNoticeAfterMs = 2 * 60 * 1000, kLoginNoticeGapMs = 10 * 60 * 1000;

enum class Stage {
  kBegin,          // a new pass: the list is loaded
  kListWait,       // the list is awaited (also after the login page)
  kListPoll,       // the list page looked at for its markers
  kListLoaded,     // the list page recognised, or the polls ran out
  kNoOrdersLook,   // no order to reprice: the phone's show-orders request awaited
  kAreaPoll,       // the order area awaited
  kReadList,       // the orders cut and announced, the mailbox looked into
  kAnswerOrAwait,  // a show-orders request answered, or the wait begins
  kAwaitLook,      // between passes: the keys looked at every 3 s
  kPriceWait,      // the price-change page awaited
  kPricePoll,
  kPriceFill,
  kPriceSubmit,
  kConfirmPoll,  // the answer to the form awaited
};

bool ContainsAny(TextView text, std::initializer_list<TextView> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](TextView p) { return Contains(text, p); });
}

// A marketplace order number is digits only: anything else never goes into an address.
bool IsOrderNumber(TextView number) {
  return !number.empty() && std::all_of(number.begin(), number.end(),
                                        [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

class OrderCycle::Impl {
 public:
  Impl(Browser& browser, SettingsFile& settings, CycleView& view, const Clock& clock,
       Text tradeSite)
      : browser_(browser, tradeSite + Text(kListPath)),
        settings_(settings),
        view_(view),
        clock_(clock),
        tradeSite_(std::move(tradeSite)) {}

  uint32_t Step();
  void Restart() {
    Diagnostics().Note("pricetool: the cycle starts from its beginning");
    stage_ = Stage::kBegin;
    lastSummary_.clear();
    noOrdersNoticeDue_ = true;
    pause_ = 0;
  }

 private:
  uint32_t Run();
  // Between passes only the mailbox is awaited: a step may come before its pause is over.
  bool AwaitsMailbox() const {
    return stage_ == Stage::kAwaitLook || stage_ == Stage::kNoOrdersLook;
  }
  // A wait with a limit begins (a page, the answer to the form, the mailbox).
  void BeginWait(Stage stage) {
    stage_ = stage;
    waitStart_ = clock_.TickCount();
    polls_ = 0;
  }
  uint32_t Waited() const { return ElapsedMs(waitStart_, clock_.TickCount()); }
  // After a look at a page that was not there: the pause to the next look, or none when the
  // wait's limit (`limitMs` and 20 looks) is reached.
  std::optional<uint32_t> NextLook(uint32_t limitMs) {
    const uint32_t waited = Waited();
    if (++polls_ >= kPollLimit && waited >= limitMs) return std::nullopt;
    return waited < limitMs ? std::min(kLookMs, limitMs - waited) : kLookMs;
  }

  Text ListAddress() const { return tradeSite_ + Text(kListPath); }
  // Label1, and the cycle's state changes in the diagnostic log.
  void ShowState(TextView state, const char* logged) {
    view_.ShowState(state);
    if (state == shownState_) return;
    shownState_ = Text(state);
    Diagnostics().Note(std::string("pricetool: ") + logged);
  }
  Text Html() { return browser_.BodyInnerHtml().value_or(Text()); }
  // A show-orders request: "改价" in tborder. After a failure ("发送+改价") it is answered
  // once relayhost has forwarded the failure text: the phone gets that text first, also
  // when the next pass is quicker than relayhost's.
  static bool OrdersAsked(TextView order, TextView change) {
    if (!Contains(order, kOrderShow)) return false;
    return order != kOrderSendAndShow || change.empty() || Contains(change, kPriceChangeCommand);
  }
  bool OrdersAsked() {
    const Text order = settings_.Read(kKeyOrder);
    return order == kOrderSendAndShow ? OrdersAsked(order, settings_.Read(kKeyChange))
                                      : Contains(order, kOrderShow);
  }
  void ShowLocation() { view_.ShowAddress(browser_.LocationUrl().value_or(Text())); }
  // "发送" goes into tborder before the text it announces.
  void Announce(TextView message) {
    settings_.Write(kKeyOrder, kOrderSend);
    settings_.Write(kKeyMessage, message);
  }
  void AnnounceOrders(TextView message) {
    Announce(message);
    announced_ = listed_;
    Diagnostics().Note("pricetool: " + std::to_string(listed_.size()) +
                       " orders announced to the phone");
  }
  void Report(TextView order, TextView result) {
    Diagnostics().Note(std::string("pricetool: price change ") +
                       (result == kPriceSucceeded ? "confirmed"
                        : result == kPriceFailed  ? "failed"
                                                  : "not confirmed"));
    settings_.Write(kKeyOrder, order);
    settings_.Write(kKeyMessage, u"");
    settings_.Write(kKeyChange, result);
  }
  void TellOfLogin();
  Stage NoOrders();
  Stage ReadList();
  Stage AnswerOrAwait();
  Stage StartPriceChange(TextView request);
  bool FillPriceField();

  // Wherever the pass refreshes, the answer to the price form is left for the list.
  ResubmitGuard browser_;
  SettingsFile& settings_;
  CycleView& view_;
  const Clock& clock_;
  const Text tradeSite_;

  Stage stage_ = Stage::kBegin;
  int polls_ = 0;
  uint32_t waitStart_ = 0;
  // The pause the last step asked for, from when.
  uint32_t pause_ = 0, pausedAt_ = 0;
  Text html_;
  bool listRecognised_ = false;
  Text lastSummary_;
  Text shownState_;
  bool noOrdersNoticeDue_ = true;
  // The orders of this pass's list (the OrderSlots are their first 100), and those of the
  // summary last announced to the phone, which the phone's order numbers refer to.
  std::vector<ListedOrder> listed_;
  std::vector<ListedOrder> announced_;
  std::vector<ListedOrder> announcedBeforePass_;
  Text summary_;
  std::optional<Text> amount_;
  // The login page: whether the list was shown before it in this run, since when it shows,
  // and what the phone was told of it.
  bool loggedIn_ = false;
  struct LoginStretch {
    std::optional<uint32_t> since;
    bool told = false;
    bool showAnswered = false;  // the show-orders request waiting was answered
    Text priceAnswered;         // the price request waiting that was answered
  } login_;
  std::optional<uint32_t> loginToldAt_;
};

// A step that comes early (the window wakes the cycle when setup.ini was written) looks into
// the mailbox when that is what the cycle awaits; otherwise it only asks for the rest of its
// pause.
uint32_t OrderCycle::Impl::Step() {
  const uint32_t since = ElapsedMs(pausedAt_, clock_.TickCount());
  if (since < pause_ && !AwaitsMailbox()) return pause_ - since;
  pause_ = Run();
  pausedAt_ = clock_.TickCount();
  return pause_;
}

uint32_t OrderCycle::Impl::Run() {
  for (;;) {
    switch (stage_) {
      case Stage::kBegin:
        listed_.clear();
        view_.ShowAddress(ListAddress());
        browser_.Navigate(ListAddress());
        stage_ = Stage::kListWait;
        continue;
      case Stage::kListWait:
        html_.clear();
        listRecognised_ = false;
        BeginWait(Stage::kListPoll);
        return kLookMs;
      case Stage::kListPoll:
        html_ = Html();
        if (Contains(html_, kLoginMarkerAccount) && Contains(html_, kLoginMarkerName)) {
          // The login page stays for the seller; it is looked at again, never reloaded.
          ShowLocation();
          ShowState(kStateLogin, "the marketplace asks for the seller's login");
          TellOfLogin();
          stage_ = Stage::kListWait;
          // The look's own wait, then the list's and its first poll's: one look in 7 s.
          return kLoginLookMs + kPageMs + kPageMs - kLookMs;
        }
        // The page could not be shown: the old control's own page, or the engine's word for
        // a network error, its error page or a server's failure (500-599).
        if (Contains(html_, kLoadFailedMarker) || browser_.LoadFailed()) {
          Diagnostics().Failure("pricetool:list-not-shown",
                                "the list of sold items could not be shown; refreshed");
          browser_.Refresh();
          stage_ = Stage::kBegin;
          return kAfterRefreshMs;
        }
        if (Contains(html_, kListMarker)) {
          ShowState(kStateLoggedIn, "the list of sold items is shown");
          // The list is read logged in (also right after the login page gave way to it): a
          // browser that replaces this one gets that login.
          browser_.KeepLogin();
          listRecognised_ = true;
          loggedIn_ = true;
          login_ = {};
          stage_ = Stage::kListLoaded;
          continue;
        }
        if (const auto next = NextLook(kPageLimitMs)) return *next;
        stage_ = Stage::kListLoaded;
        continue;
      case Stage::kListLoaded:
        ShowLocation();
        if (!listRecognised_) {
          Diagnostics().Failure("pricetool:list-not-recognised",
                                "the list of sold items was not recognised in 20 looks; refreshed");
          browser_.Refresh();
          stage_ = Stage::kBegin;
          return kAfterRefreshMs;
        }
        if (!Contains(html_, kPriceLinkMarker)) {
          stage_ = NoOrders();
          continue;
        }
        noOrdersNoticeDue_ = true;
        // The list's 1 s after it was recognised belongs to the order area's wait.
        BeginWait(Stage::kAreaPoll);
        continue;
      case Stage::kNoOrdersLook:
        if (Waited() >= kMailboxWaitMs) {
          browser_.Refresh();
          stage_ = Stage::kBegin;
          continue;
        }
        if (OrdersAsked()) {
          stage_ = Stage::kBegin;
          continue;
        }
        return std::min(kMailboxLookMs, kMailboxWaitMs - Waited());
      case Stage::kAreaPoll:
        html_ = Html();
        if (Contains(html_, kOrderAreaMarker) && Contains(html_, kListMarker)) {
          stage_ = Stage::kReadList;
          continue;
        }
        if (const auto next = NextLook(kPageLimitMs)) return *next;
        browser_.Navigate(ListAddress());
        stage_ = Stage::kBegin;
        return kPageMs;
      case Stage::kReadList:
        stage_ = ReadList();
        continue;
      case Stage::kAnswerOrAwait:
        stage_ = AnswerOrAwait();
        continue;
      case Stage::kAwaitLook: {
        if (Waited() >= kMailboxWaitMs) {
          browser_.Refresh();
          stage_ = Stage::kBegin;
          continue;
        }
        const Text order = settings_.Read(kKeyOrder);
        const Text change = settings_.Read(kKeyChange);
        if (OrdersAsked(order, change) || Contains(change, kPriceChangeCommand)) {
          stage_ = Stage::kBegin;
          continue;
        }
        return std::min(kMailboxLookMs, kMailboxWaitMs - Waited());
      }
      case Stage::kPriceWait:
        BeginWait(Stage::kPricePoll);
        return kLookMs;
      case Stage::kPricePoll: {
        const Text html = Html();
        if (Contains(html, kPricePageMarker)) {
          stage_ = Stage::kPriceFill;
          continue;
        }
        if (ContainsAny(html, {kPriceErrorMarkers[0], kPriceErrorMarkers[1]})) {
          Report(kOrderSendAndShow, kPriceFailed);
          stage_ = Stage::kBegin;
          continue;
        }
        if (const auto next = NextLook(kPageLimitMs)) return *next;
        // Not recognised: the step goes on as if the page were ready.
        stage_ = Stage::kPriceFill;
        continue;
      }
      case Stage::kPriceFill:
        if (FillPriceField()) {
          stage_ = Stage::kPriceSubmit;
          return kFieldToSubmitMs;
        }
        // No field, nothing submitted: the answer's polls run their course.
        BeginWait(Stage::kConfirmPoll);
        return kLookMs;
      case Stage::kPriceSubmit:
        browser_.SubmitForm(kPriceFormName);
        BeginWait(Stage::kConfirmPoll);
        return kLookMs;
      case Stage::kConfirmPoll:
        if (Contains(browser_.BodyOuterHtml().value_or(Text()), kPriceConfirmedMarker)) {
          Report(kOrderSend, kPriceSucceeded);
          stage_ = Stage::kBegin;
          continue;
        }
        if (const auto next = NextLook(kConfirmLimitMs)) return *next;
        Report(kOrderSend, kPriceUnconfirmed);
        stage_ = Stage::kAnswerOrAwait;
        continue;
    }
  }
}

// On the login page the phone's requests wait for the seller; the phone is told so at once
// (each request once), and also unasked when the login page stays 2 minutes after a login.
// The requests stay in their keys and are carried out after the login: a price request in
// tbchage (the text goes into tbmsg with "发送", which relayhost leaves while the request
// waits), a show-orders request in tborder (the text goes into tbchage with "发送+改价",
// the failure's words, which relayhost leaves in place).
void OrderCycle::Impl::TellOfLogin() {
  const uint32_t now = clock_.TickCount();
  if (!login_.since) login_.since = now;
  const Text order = settings_.Read(kKeyOrder);
  const Text change = settings_.Read(kKeyChange);
  const bool showAsked = Contains(order, kOrderShow);
  const bool priceAsked = Contains(change, kPriceChangeCommand);
  if (!showAsked) login_.showAnswered = false;
  if (!priceAsked) login_.priceAnswered.clear();
  const bool asked =
      (showAsked && !login_.showAnswered) || (priceAsked && change != login_.priceAnswered);
  const bool overdue = loggedIn_ && !login_.told &&
                       ElapsedMs(*login_.since, now) >= kLoginNoticeAfterMs &&
                       (!loginToldAt_ || ElapsedMs(*loginToldAt_, now) >= kLoginNoticeGapMs);
  if (!asked && !overdue) return;
  login_.told = true;
  login_.showAnswered = showAsked;
  if (priceAsked) login_.priceAnswered = change;
  loginToldAt_ = now;
  Diagnostics().Note(std::string("pricetool: the phone is told that the seller must log in") +
                     (asked ? " (a request waits)" : ""));
  const bool keepShowRequest = showAsked && !priceAsked;
  settings_.Write(kKeyOrder, keepShowRequest ? kOrderSendAndShow : kOrderSend);
  settings_.Write(keepShowRequest ? kKeyChange : kKeyMessage, kPriceLoginNeeded);
  // The first list after the login goes to the phone again: it tells the phone that 改价
  // works again, and names the orders its numbers refer to.
  lastSummary_.clear();
  noOrdersNoticeDue_ = true;
}

// A list without any order to reprice. The notice goes to the phone once when the orders
// are gone (or at the first such pass) and as the answer to a show-orders request, not at
// every pass. A price request can name no order now: it is answered with the failure.
Stage OrderCycle::Impl::NoOrders() {
  ShowState(kStateNoOrders, "the list shows no order waiting for payment");
  const bool asked = OrdersAsked();
  if (Contains(settings_.Read(kKeyChange), kPriceChangeCommand)) {
    Report(kOrderSendAndShow, kPriceFailed);
  } else if (asked || noOrdersNoticeDue_) {
    Announce(kNoOrdersNotice);
    // The phone now holds no list: orders that come back are announced again, even
    // unchanged, so that its numbers name what it was last shown.
    announced_.clear();
    lastSummary_.clear();
    noOrdersNoticeDue_ = false;
  }
  BeginWait(Stage::kNoOrdersLook);
  return stage_;
}

Stage OrderCycle::Impl::ReadList() {
  ShowLocation();
  listed_ = CutOrderList(browser_.BodyOuterText().value_or(Text()));
  summary_ = WithoutRelayMarkers(OrderSummaryText(listed_));
  // A summary announced in this pass has not reached the phone when the mailbox is read.
  announcedBeforePass_ = announced_;
  if (summary_ != lastSummary_) {
    lastSummary_ = summary_;
    AnnounceOrders(Text(kNewOrdersPrefix) + summary_);
  }
  const Text change = settings_.Read(kKeyChange);
  if (Contains(change, kPriceChangeCommand)) return StartPriceChange(change);
  return Stage::kAnswerOrAwait;
}

Stage OrderCycle::Impl::AnswerOrAwait() {
  if (OrdersAsked()) {
    AnnounceOrders(summary_.empty() ? Text(kEmptySummaryAnswer) : summary_);
    browser_.Refresh();
    return Stage::kBegin;
  }
  BeginWait(Stage::kAwaitLook);
  return stage_;
}

// The phone's number names an order of the summary it was shown; that order is changed
// only while the list still offers its price-change link.
Stage OrderCycle::Impl::StartPriceChange(TextView request) {
  const PriceRequest parsed = ParsePriceRequest(request);
  const ListedOrder* order = nullptr;
  if (parsed.slot && *parsed.slot >= 1 && static_cast<size_t>(*parsed.slot) <= kSlotCount &&
      static_cast<size_t>(*parsed.slot) <= announcedBeforePass_.size()) {
    const ListedOrder& named = announcedBeforePass_[*parsed.slot - 1];
    const auto listed = std::find_if(listed_.begin(), listed_.end(), [&](const ListedOrder& o) {
      return o.orderNumber == named.orderNumber;
    });
    if (listed != listed_.end() && IsOrderNumber(named.orderNumber)) order = &*listed;
  }
  if (!order) {
    Report(kOrderSendAndShow, kPriceFailed);
    return Stage::kBegin;
  }
  amount_ = parsed.amount;
  browser_.Navigate(tradeSite_ + Text(kPriceChangePath) + order->orderNumber);
  return Stage::kPriceWait;
}

// The first adjust-amount field gets the amount as typed; false when the page has none.
bool OrderCycle::Impl::FillPriceField() {
  return browser_.FillFirstInput(kAdjustFieldMarker, amount_);
}

OrderCycle::OrderCycle(Browser& browser, SettingsFile& settings, CycleView& view, Text tradeSite,
                       const Clock& clock)
    : impl_(std::make_unique<Impl>(browser, settings, view, clock, std::move(tradeSite))) {}
OrderCycle::~OrderCycle() = default;
uint32_t OrderCycle::Step() { return impl_->Step(); }
void OrderCycle::Restart() { impl_->Restart(); }

}  // namespace ssz
