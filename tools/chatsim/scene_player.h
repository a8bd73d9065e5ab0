// Plays a scene: hands each timed action to the stage when its time has come, and the
// actions of "when" lines once what they wait for has arrived and their delay has passed.
#pragma once

#include <cstdint>
#include <vector>

#include "chatsim/scene.h"

namespace ssz {

// Where the actions happen (the simulator's chat world, or a test's record).
class SceneStage {
 public:
  virtual ~SceneStage() = default;
  virtual void Do(const SceneAction& action) = 0;
};

// One action that is due later, for showing what comes next.
struct PlannedAction {
  int64_t atMs = 0;
  SceneAction action;
};

class ScenePlayer {
 public:
  explicit ScenePlayer(Scene scene) : scene_(std::move(scene)), fired_(scene_.rules.size()) {}

  const Scene& scene() const { return scene_; }

  // Does every action due at `nowMs` (scene time, never going back), in time order.
  void Advance(int64_t nowMs, SceneStage& stage);

  // The phone received `text`; buyer `buyer`'s conversation got a line of the seller's
  // side. Each "when" line waiting for it is planned for `nowMs` plus its delay.
  void PhoneGot(TextView text, int64_t nowMs) { Arrived(u"phone", text, nowMs); }
  void BuyerGot(TextView buyer, TextView text, int64_t nowMs) { Arrived(buyer, text, nowMs); }

  // What is still to come, in time order: planned replies and the scene's timed lines.
  std::vector<PlannedAction> Upcoming() const;
  bool Finished() const;

 private:
  void Arrived(TextView listener, TextView text, int64_t nowMs);

  Scene scene_;
  std::vector<bool> fired_;             // per rule
  size_t nextEvent_ = 0;                // into scene_.events
  std::vector<PlannedAction> planned_;  // replies of fired rules, in time order
};

// The number in brackets at the start of a text for the phone: "[1001]buyer_a:hi" gives
// "1001"; empty when the text does not start with "[".
Text BracketedNumber(TextView text);

}  // namespace ssz
