// The simulated marketplace's state: the seller's orders, who is logged in, the failures
// planned for the next page loads, and what was requested and submitted. Thread-safe: the
// HTTP server answers on several threads.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "order_book.h"
#include "pages.h"

namespace marketsim {

// The pages a planned failure can be aimed at.
enum class PageKind { kAny, kLogin, kList, kPriceChange, kPriceSubmit };

// One submitted price change: the order, the form's adjust-amount fields as typed, and
// whether the marketplace took it.
struct Submission {
  std::string orderNumber;
  std::vector<std::pair<std::string, std::string>> fields;
  bool accepted = false;
};

struct PriceChangeOutcome {
  bool accepted = false;
  std::string reason;  // why it was refused
  SoldOrder order;     // the order as it stands afterwards (when known)
};

class Market {
 public:
  void SetOrders(std::vector<SoldOrder> orders);
  std::vector<SoldOrder> Orders() const;
  std::optional<SoldOrder> FindOrder(const std::string& number) const;

  // The account the login form accepts. Until one is set, any non-empty account name and
  // password are accepted. The password is kept in memory only.
  void SetAccount(std::string name, std::string password);
  // A login through the form: the new session's token, or nothing when refused.
  std::optional<std::string> LogIn(const std::string& name, const std::string& password);
  // Logged in by the control interface: every visitor counts as logged in, session or not.
  void LogInEveryone();
  // The next visitor of a seller's page that has no session gets a new one, as after a login
  // through the form: the login then lives only in that visitor's session cookie.
  void OfferSession();
  // The offered session's token, once, for the visitor it goes to; nothing when none is offered.
  std::optional<std::string> TakeOfferedSession();
  // Ends every session, the offer and the control interface's login.
  void LogOutEveryone();
  void EndSession(const std::string& token);
  // The seller's account name when `token` (possibly empty) counts as logged in.
  std::optional<std::string> SellerFor(const std::string& token) const;
  size_t SessionCount() const;

  // The next `count` loads of `page` (or of any page) fail with `kind`.
  void PlanFailures(int count, FailureKind kind, PageKind page);
  // Takes the failure planned for this load of `page`, if any.
  std::optional<FailureKind> TakeFailure(PageKind page);

  // Applies the typed amounts of a submitted price-change form to a waiting order.
  PriceChangeOutcome ChangePrice(const std::string& orderNumber,
                                 const std::vector<std::pair<std::string, std::string>>& fields);

  void RecordRequest(std::string line);
  std::vector<std::string> Requests() const;
  // Each page request with the headers the browser sent (cookies left out); what the login
  // page's script saw of the browser.
  void RecordVisit(std::string line);
  std::vector<std::string> Visits() const;
  void RecordSeen(std::string line);
  std::vector<std::string> Seen() const;
  std::vector<Submission> Submissions() const;
  // Forgets the requests, submissions and planned failures.
  void ClearRecords();

 private:
  struct PlannedFailure {
    int remaining;
    FailureKind kind;
    PageKind page;
  };

  mutable std::mutex mutex_;
  std::vector<SoldOrder> orders_;
  std::optional<std::pair<std::string, std::string>> account_;
  std::vector<std::pair<std::string, std::string>> sessions_;  // token, account name
  bool everyoneLoggedIn_ = false;
  bool sessionOffered_ = false;
  std::vector<PlannedFailure> failures_;
  std::vector<std::string> requests_;
  std::vector<std::string> visits_;
  std::vector<std::string> seen_;
  std::vector<Submission> submissions_;
};

}  // namespace marketsim
