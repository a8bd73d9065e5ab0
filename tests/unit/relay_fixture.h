// A seller's desk for the relay loop's scenario tests: the chat world on virtual time, an
// in-memory setup.ini and folder, a main window that records its boxes and programs, and
// the live editors. Starting the loop runs it until the scheduled stop.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "../support/memory_seams.h"
#include "chatworld/chat_world.h"
#include "chatworld/virtual_time.h"
#include "chatworld/world_chat_client.h"
#include "relay/relay_engine.h"
#include "relay/route_tag.h"

namespace ssz {

using testing::MemorySettings;
using MemoryFiles = testing::MemoryTextFiles;

class RecordingHost : public RelayHost {
 public:
  bool Running() const override { return running; }
  void GoHome() override {
    ++goHomes;
    running = false;
  }
  void ShowMessage(TextView text) override {
    boxes.emplace_back(text);
    if (whileBoxOpen) whileBoxOpen();
  }
  bool StartProgram(TextView commandLine) override {
    programs.emplace_back(commandLine);
    return true;
  }
  bool running = false;
  int goHomes = 0;
  std::vector<Text> boxes, programs;
  std::function<void()> whileBoxOpen;  // runs while a modal box is open
};

// Whether 改价 runs, as the test sets it.
class FakePriceTool : public PriceToolProbe {
 public:
  bool Running() const override { return running; }
  bool running = false;
};

class LiveEditors : public RelayConfigSource {
 public:
  const RelayConfig& Current() const override { return editors; }
  RelayConfig editors;
};

class RelayScenario : public ::testing::Test {
 protected:
  static LocalTime When(int h, int m, int s) { return LocalTime{2024, 5, 20, h, m, s}; }

  RelayScenario() {
    editors().qq = u"12345";
    editors().qqNick = u"shop";
  }

  RelayConfig& editors() { return config.editors; }
  // The RouteTag the editors give now.
  Text Tag() const { return RouteTag(config.editors); }
  static Text TestMessage() {
    return u"亲，欢迎您使用《随身掌柜》，当您手机收到本消息，说明程序正稳定运行中！"
           u"亲可以安心外出了，有客户到访我会第一时间通知您！如果木有收到本消息，请参照帮助进行"
           u"设置检查！如需改价请回复【改价改价】";
  }

  // Schedules `event` at a time of the day of the scenario.
  void On(int h, int m, int s, std::function<void()> event) {
    time.At(When(h, m, s), std::move(event));
  }
  // The phone answers `answer` some seconds after it receives a text with a line that
  // begins `prefix` (forwards that waited together come as one text, one a line).
  void PhoneAnswersTo(Text prefix, Text answer, int seconds = 5) {
    world.OnPhoneReceives([this, prefix, answer, seconds](const Text& text) {
      for (size_t start = 0;;) {
        if (text.compare(start, prefix.size(), prefix) == 0) {
          time.After(seconds * 1000, [this, answer] { world.PhoneAnswers(answer); });
          return;
        }
        const size_t end = text.find(u"\r\n", start);
        if (end == Text::npos) return;
        start = end + 2;
      }
    });
  }
  // Starts forwarding and runs the loop until the seller stops it at h:m:s (or it ends).
  void ForwardUntil(int h, int m, int s) {
    On(h, m, s, [this] { host.running = false; });
    host.running = true;
    startsend(seams);
  }
  // The status lines, oldest first, without their times.
  std::vector<Text> StatusTexts() const {
    std::vector<Text> lines;
    const Text& log = status.text();
    for (size_t start = 0; start < log.size();) {
      const size_t end = log.find(u"\r\n", start);
      const Text line = log.substr(start, end - start);
      lines.insert(lines.begin(), line.substr(line.find(u' ')));
      start = end + 2;
    }
    return lines;
  }
  // The phone's texts that begin with `prefix`.
  std::vector<Text> PhoneTextsStarting(TextView prefix) const {
    std::vector<Text> found;
    for (const Text& text : world.PhoneTexts())
      if (TextView(text).substr(0, prefix.size()) == prefix) found.push_back(text);
    return found;
  }
  // The phone texts after the test message.
  std::vector<Text> PhoneTextsAfterTest() const {
    std::vector<Text> texts = world.PhoneTexts();
    if (!texts.empty() && texts.front() == TestMessage() + Tag()) texts.erase(texts.begin());
    return texts;
  }

  // PhoneTextsAfterTest with the texts that joined forwards taken apart: one forward each,
  // with the RouteTag that its text ended with.
  std::vector<Text> PhoneForwards() const {
    std::vector<Text> forwards;
    for (const Text& text : PhoneTextsAfterTest()) {
      const Text tag = Tag();
      const bool tagged = text.size() >= tag.size() && text.ends_with(tag);
      const Text body = tagged ? text.substr(0, text.size() - tag.size()) : text;
      size_t start = 0;
      for (size_t end = body.find(u"\r\n["); tagged && end != Text::npos;
           end = body.find(u"\r\n[", start)) {
        forwards.push_back(body.substr(start, end - start) + tag);
        start = end + 2;
      }
      forwards.push_back(body.substr(start) + (tagged ? tag : Text()));
    }
    return forwards;
  }

  VirtualTime time{When(12, 0, 0)};
  ChatWorld world{time};
  WorldChatClient chat{world, time, time};
  MemorySettings settings;
  MemoryFiles files;
  RecordingHost host;
  LiveEditors config;
  StatusLog status{time};
  MemoryFiles programFiles;
  RelaySeams seams{chat, time, time, settings, files, programFiles, config, host, status};
};

}  // namespace ssz
