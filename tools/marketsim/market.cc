/*
 * Keeps the simulated marketplace's state behind one mutex, which every method holds for its whole
 * body, so the server's handler threads may call any of them in any order. Orders are replaced
 * whole and read back as copies. Login combines form sessions (token to account name), a one-shot
 * offered session, and a control flag that makes every visitor count as logged in. Planned
 * failures are used up in the order they were planned, and every price-change submission is
 * appended to the records that ClearRecords empties.
 */
#include "market.h"

#include <algorithm>
#include <random>
#include <utility>

#include "money.h"

namespace marketsim {

namespace {

// The account name the control interface's login shows on the list.
constexpr const char* kControlSeller = "模拟卖家";

// The token is 32 lowercase hex characters. Each of eight 32-bit draws adds four digits, one from
// the low four bits of each of its bytes, so a session's token is never empty.
std::string NewSessionToken() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    const unsigned value = random();
    for (int shift = 0; shift < 32; shift += 8) token += kHex[(value >> shift) & 0xf];
  }
  return token;
}

}  // namespace

void Market::SetOrders(std::vector<SoldOrder> orders) {
  std::lock_guard lock(mutex_);
  orders_ = std::move(orders);
}

std::vector<SoldOrder> Market::Orders() const {
  std::lock_guard lock(mutex_);
  return orders_;
}

std::optional<SoldOrder> Market::FindOrder(const std::string& number) const {
  std::lock_guard lock(mutex_);
  for (const SoldOrder& order : orders_) {
    if (order.number == number) return order;
  }
  return std::nullopt;
}

void Market::SetAccount(std::string name, std::string password) {
  std::lock_guard lock(mutex_);
  account_.emplace(std::move(name), std::move(password));
}

std::optional<std::string> Market::LogIn(const std::string& name, const std::string& password) {
  std::lock_guard lock(mutex_);
  // With an account set, only that exact name and password pass; without one, any non-empty pair
  // does, e.g. ("a","b") is accepted and ("a","") refused. Each accepted login adds a new session,
  // and earlier ones stay.
  const bool accepted = account_ ? account_->first == name && account_->second == password
                                 : !name.empty() && !password.empty();
  if (!accepted) return std::nullopt;
  std::string token = NewSessionToken();
  sessions_.emplace_back(token, name);
  return token;
}

void Market::LogInEveryone() {
  std::lock_guard lock(mutex_);
  everyoneLoggedIn_ = true;
}

void Market::OfferSession() {
  std::lock_guard lock(mutex_);
  sessionOffered_ = true;
}

std::optional<std::string> Market::TakeOfferedSession() {
  std::lock_guard lock(mutex_);
  // exchange clears the offer as it reads it, so one OfferSession yields at most one session
  // however many visitors arrive.
  if (!std::exchange(sessionOffered_, false)) return std::nullopt;
  std::string token = NewSessionToken();
  // The session carries the set account's name, or the control seller's name when no account is
  // set.
  sessions_.emplace_back(token, account_ ? account_->first : kControlSeller);
  return token;
}

void Market::LogOutEveryone() {
  std::lock_guard lock(mutex_);
  everyoneLoggedIn_ = false;
  sessionOffered_ = false;
  sessions_.clear();
}

void Market::EndSession(const std::string& token) {
  std::lock_guard lock(mutex_);
  // Removes every session holding this token; an unknown token changes nothing.
  std::erase_if(sessions_, [&](const auto& session) { return session.first == token; });
}

std::optional<std::string> Market::SellerFor(const std::string& token) const {
  std::lock_guard lock(mutex_);
  for (const auto& [sessionToken, name] : sessions_) {
    // An empty token never matches. The sessions are searched before the control login, so a
    // session's own account name takes precedence.
    if (!token.empty() && sessionToken == token) return name;
  }
  if (everyoneLoggedIn_) return kControlSeller;
  return std::nullopt;
}

size_t Market::SessionCount() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

void Market::PlanFailures(int count, FailureKind kind, PageKind page) {
  std::lock_guard lock(mutex_);
  // A count of zero or less plans nothing.
  if (count > 0) failures_.push_back({count, kind, page});
}

std::optional<FailureKind> Market::TakeFailure(PageKind page) {
  std::lock_guard lock(mutex_);
  // Plans are searched in the order they were made, and the first one aimed at this page or at any
  // page is used. Example: PlanFailures(2, kBusy, kList) makes the next two list loads busy; a
  // third finds nothing.
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->page != PageKind::kAny && it->page != page) continue;
    const FailureKind kind = it->kind;
    // The erase invalidates the iterator, which is why the loop returns at once.
    if (--it->remaining == 0) failures_.erase(it);
    return kind;
  }
  return std::nullopt;
}

PriceChangeOutcome Market::ChangePrice(
    const std::string& orderNumber,
    const std::vector<std::pair<std::string, std::string>>& fields) {
  std::lock_guard lock(mutex_);
  PriceChangeOutcome outcome;
  auto order = std::find_if(orders_.begin(), orders_.end(),
                            [&](const SoldOrder& o) { return o.number == orderNumber; });
  int64_t change = 0;
  // The checks run in order: unknown order, order not waiting for payment, no fields, then each
  // field's amount. The first that fails sets the refusal reason.
  if (order == orders_.end()) {
    outcome.reason = "没有找到这个订单";
  } else if (order->state != OrderState::kWaiting) {
    outcome.reason = "该订单不是等待买家付款状态，不能修改价格";
  } else if (fields.empty()) {
    outcome.reason = "没有要修改的价格";
  } else {
    for (const auto& [name, typed] : fields) {
      // Amounts are summed over all fields in the unit ParseYuan gives, and one unreadable field
      // refuses the whole change. Example: a total of 250 with fields giving -200 and 100 becomes
      // 150; -250 alone would leave 0, below the minimum of 1, and is refused.
      const std::optional<int64_t> amount = ParseYuan(typed);
      if (!amount) {
        outcome.reason = "请输入正确的金额";
        break;
      }
      change += *amount;
    }
    if (outcome.reason.empty() && order->totalFen + change < 1) {
      outcome.reason = "修改后的价格不能低于0.01元";
    }
  }
  if (outcome.reason.empty()) {
    // Only the total changes. The order stays waiting, so it can be changed again.
    order->totalFen += change;
    outcome.accepted = true;
  }
  // Filled whenever the order exists, whether the change was refused or not; for an unknown number
  // it stays default.
  if (order != orders_.end()) outcome.order = *order;
  // Every submission is recorded, including refused ones and those for unknown orders.
  submissions_.push_back({orderNumber, fields, outcome.accepted});
  return outcome;
}

void Market::RecordRequest(std::string line) {
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(line));
}

std::vector<std::string> Market::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void Market::RecordVisit(std::string line) {
  std::lock_guard lock(mutex_);
  visits_.push_back(std::move(line));
}

std::vector<std::string> Market::Visits() const {
  std::lock_guard lock(mutex_);
  return visits_;
}

void Market::RecordSeen(std::string line) {
  std::lock_guard lock(mutex_);
  seen_.push_back(std::move(line));
}

std::vector<std::string> Market::Seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<Submission> Market::Submissions() const {
  std::lock_guard lock(mutex_);
  return submissions_;
}

// Orders, the account, sessions and login flags are kept.
void Market::ClearRecords() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  visits_.clear();
  seen_.clear();
  submissions_.clear();
  failures_.clear();
}

}  // namespace marketsim
