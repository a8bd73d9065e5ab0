// The wizard's editors, check boxes, option buttons, book add buttons, copy labels and
// links, driven through the model as the window drives them.
#include <gtest/gtest.h>

#include <utility>

#include "bgwin_fakes.h"
#include "settings/ini_settings_file.h"
#include "ui/bgwin_model.h"
#include "ui/publisher.h"

namespace ssz {
namespace {

using Strings = std::vector<std::string>;

// Fixture with one model whose settings and book files are in memory. Its shell only records
// requests, so each test can compare the writes and the calls the model made.
class BgwinEditorsTest : public ::testing::Test {
 protected:
  // Loading reads the settings and may write some back. Clearing both logs afterwards leaves only
  // the test's own writes and calls to compare.
  void SetUp() override {
    model.Load(files);
    ini.log.clear();
    shell.calls.clear();
  }
  // Looks up a page's label by page and caption. When none matches, it records a non-fatal failure
  // and returns the first label, so the test can go on to its other checks.
  const PageLabel& Label(int page, TextView text) {
    for (const PageLabel& l : PageLabels())
      if (l.page == page && l.text == text) return l;
    ADD_FAILURE() << "no label " << ToUtf8(text) << " on page " << page;
    return PageLabels().front();
  }

  testing::FakeShell shell;
  testing::FakeWaiter waiter;
  testing::FakeClock clock;
  testing::FakeSettings ini;
  testing::FakeTextFiles files;
  // Members are built in declaration order, so the fakes exist before the model is given them.
  BgwinModel model{shell, waiter, clock, ini};
};

// Each change writes the editor's whole text straight away, an empty text included (so "W QQ="). A
// line break is stored as a backslash and n, and a real backslash is doubled. For example, "C:\店"
// is written as "C:\\店", so the two cannot be confused. The question and phrase editors store
// nothing.
TEST_F(BgwinEditorsTest, EveryChangeOfAnEditorWritesItsKeyAtOnce) {
  struct Case {
    Editor editor;
    std::vector<Text> typed;  // the editor's whole text after each change
    Strings written;
  };
  const Case cases[] = {
      {Editor::kQQ, {u"1", u"12", u"1", u""}, {"W QQ=1", "W QQ=12", "W QQ=1", "W QQ="}},
      {Editor::kQQnick, {u"小店"}, {"W QQnick=小店"}},
      {Editor::kFX, {u"139"}, {"W FX=139"}},
      {Editor::kFXnick, {u"店主"}, {"W FXnick=店主"}},
      // Several lines are kept on the key's one line.
      {Editor::kHello1,
       {u"您好", u"您好\r\n欢迎光临"},
       {"W hello_1=您好", "W hello_1=您好\\n欢迎光临"}},
      {Editor::kHello2, {u"C:\\店"}, {"W hello_2=C:\\\\店"}},
      {Editor::kOuttime, {u"稍等\r\n马上回来"}, {"W outtime=稍等\\n马上回来"}},
      // Editors that hold no setting write nothing.
      {Editor::kQuess, {u"几天到"}, {}},
      {Editor::kAnswers, {u"三天"}, {}},
      {Editor::kS2longs, {u"dd"}, {}},
      {Editor::kS2longl, {u"亲，包邮"}, {}},
  };
  // The log is cleared per case so it holds only the current editor's writes.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(SpecOf(c.editor).name));
    ini.log.clear();
    for (const Text& text : c.typed) model.OnEditorChange(c.editor, text);
    EXPECT_EQ(ini.log, c.written);
    // Even editors that store nothing must keep the last text typed.
    EXPECT_EQ(model.EditorText(c.editor), c.typed.back());
  }
  // The relay reads the editors themselves.
  EXPECT_EQ(model.Current().qq, u"");
  // qq above is empty because the last text typed into kQQ was empty. hello1 holds a real line
  // break, not the escaped form written to the key.
  EXPECT_EQ(model.Current().qqNick, u"小店");
  EXPECT_EQ(model.Current().hello1, u"您好\r\n欢迎光临");
  EXPECT_EQ(model.Current().outtime, u"稍等\r\n马上回来");
}

// The two book editors show the book files as loaded and ignore typed changes. kS2long stays empty
// because 自设短语.txt was never given.
TEST_F(BgwinEditorsTest, TheBooksCannotBeTypedInto) {
  files.files[u"旺旺客服机器人.txt"] = u"几天到----三天\r\n";
  model.Load(files);
  model.OnEditorChange(Editor::kQalist, u"anything");
  model.OnEditorChange(Editor::kS2long, u"anything");
  EXPECT_EQ(model.EditorText(Editor::kQalist), u"几天到----三天\r\n");
  EXPECT_EQ(model.EditorText(Editor::kS2long), u"");
}

// A check box flips on every click and writes 1 or 0, so the two kCheckClosew clicks give 1 then
// 0. The three timeout option buttons write feixin as 0, 1 or 2, and clicking the already selected
// one writes again.
TEST_F(BgwinEditorsTest, CheckBoxesAndOptionButtonsWriteOnEveryClick) {
  struct Case {
    Choice choice;
    const char* written;
    bool selectedAfter;
  };
  const Case cases[] = {
      {Choice::kCheckClosew, "W Check_closew=1", true},
      {Choice::kCheckClosew, "W Check_closew=0", false},
      {Choice::kGuestlist, "W guestlist=1", true},
      {Choice::kTimeout10, "W feixin=0", true},
      {Choice::kTimeout20, "W feixin=1", true},
      {Choice::kTimeout20, "W feixin=1", true},  // a click on the selected button writes again
      {Choice::kTimeout30, "W feixin=2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ini.log.clear();
    model.OnChoiceClick(c.choice);
    EXPECT_EQ(ini.log, Strings{c.written});
    EXPECT_EQ(model.ChoiceSelected(c.choice), c.selectedAfter);
  }
  // One option button of the group is selected at a time.
  EXPECT_FALSE(model.ChoiceSelected(Choice::kTimeout10));
  // After kTimeout30, only it is selected, so the relay sees option 2. closeOnTimeout is false
  // because the second click cleared it.
  EXPECT_FALSE(model.ChoiceSelected(Choice::kTimeout20));
  EXPECT_EQ(model.Current().timeoutOption, 2);
  EXPECT_TRUE(model.Current().guestlist);
  EXPECT_FALSE(model.Current().closeOnTimeout);
}

// Stored values reach the controls: hello_1's escaped break becomes a real line break, and
// feixin=1 selects the 20 option. guestlist "yes" leaves its box clear, since only "1" checks it.
// Language 2 loads as 0 and is written back as "0".
TEST_F(BgwinEditorsTest, StartUpValuesReachTheControls) {
  ini.values = {{u"QQ", u"12"},          {u"hello_1", u"您好\\n欢迎"}, {u"feixin", u"1"},
                {u"Check_closew", u"1"}, {u"guestlist", u"yes"},       {u"Language", u"2"}};
  files.files[u"自设短语.txt"] = u"dd----亲，包邮";
  model.Load(files);
  EXPECT_EQ(model.EditorText(Editor::kQQ), u"12");
  EXPECT_EQ(model.EditorText(Editor::kHello1), u"您好\r\n欢迎");
  EXPECT_EQ(model.EditorText(Editor::kS2long), u"dd----亲，包邮");
  EXPECT_EQ(model.EditorText(Editor::kQalist), u"");
  EXPECT_TRUE(model.ChoiceSelected(Choice::kTimeout20));
  EXPECT_FALSE(model.ChoiceSelected(Choice::kTimeout30));
  EXPECT_TRUE(model.ChoiceSelected(Choice::kCheckClosew));
  EXPECT_FALSE(model.ChoiceSelected(Choice::kGuestlist));
  EXPECT_EQ(model.live().language, 0);
  EXPECT_EQ(ini.values[u"Language"], u"0");
}

// A book line is written as key----value with the value's line break escaped, and the in-memory
// file adds the CRLF. For example, "dd" and "亲，\r\n包邮" become "dd----亲，\n包邮" plus CRLF. An empty
// key or value, or a failed append, shows a message, writes nothing and keeps both editors' text.
TEST_F(BgwinEditorsTest, AddingToABook) {
  struct Case {
    int book;
    Text key, value;
    bool appendFails;
    Text message;    // the box shown, empty for none
    Text fileAfter;  // the book file's content afterwards
    Text listAfter;  // the read-only editor's text afterwards
    bool editorsKept;
  };
  const Text answer = u"旺旺客服机器人.txt", phrase = u"自设短语.txt";
  const Case cases[] = {
      {0, u"几天到", u"三天", false, u"", u"几天到----三天\r\n", u"几天到----三天\r\n", false},
      {1, u"dd", u"亲，\r\n包邮", false, u"", u"dd----亲，\\n包邮\r\n", u"dd----亲，\\n包邮\r\n",
       false},
      {0, u"几天到", u"", false, u"请输入问题和答案！", u"", u"", true},
      {1, u"", u"亲，包邮", false, u"请输入短语和原文！", u"", u"", true},
      {0, u"几天到", u"三天", true, BookNotSavedText(answer), u"", u"", true},
      {1, u"dd", u"包邮", true, BookNotSavedText(phrase), u"", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key) + "/" + ToUtf8(c.value));
    files.files.clear();
    files.appendFails = c.appendFails;
    // The books are emptied and reloaded per case, so each case starts from empty lists.
    model.Load(files);
    shell.calls.clear();
    const Editor key = c.book == 0 ? Editor::kQuess : Editor::kS2longs;
    const Editor value = c.book == 0 ? Editor::kAnswers : Editor::kS2longl;
    const Editor list = c.book == 0 ? Editor::kQalist : Editor::kS2long;
    model.OnEditorChange(key, c.key);
    model.OnEditorChange(value, c.value);
    model.OnAddClick(c.book);
    EXPECT_EQ(shell.Calls("message"),
              c.message.empty() ? Strings{} : Strings{"message " + ToUtf8(c.message)});
    const Text& file = c.book == 0 ? answer : phrase;
    // count is checked first because operator[] would add an entry, and a book that was never
    // written must compare as empty text.
    EXPECT_EQ(files.files.count(file) ? files.files[file] : Text(), c.fileAfter);
    EXPECT_EQ(model.EditorText(list), c.listAfter);
    EXPECT_EQ(model.EditorText(key), c.editorsKept ? c.key : u"");
    EXPECT_EQ(model.EditorText(value), c.editorsKept ? c.value : u"");
    // The relay uses the book as the window shows it.
    EXPECT_EQ(c.book == 0 ? model.Current().qalist : model.Current().s2long, c.listAfter);
  }
}

TEST_F(BgwinEditorsTest, CopyLabelsPutTheirTextOnTheClipboardAndSaySo) {
  const Text qq = publisher::kRelayQq, fetion = publisher::kRelayFetion;
  struct Case {
    Text caption, copied, message;
  };
  const Case cases[] = {
      {u"添加【接线专员】为旺旺好友", u"接线专员",
       u"【接线专员】已经复制到粘贴板，打开旺旺添加好友窗口直接粘贴即可。"},
      {u"添加【" + qq + u"】为QQ好友", qq,
       u"【" + qq + u"】已经复制到粘贴板，打开QQ添加好友窗口直接粘贴即可。"},
      {u"添加【" + fetion + u"】为飞信好友", fetion,
       u"【" + fetion + u"】已经复制到粘贴板，打开飞信添加好友窗口直接粘贴即可。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.caption));
    shell.calls.clear();
    // Each caption is looked up on the wizard's first page. The copy must come before the message
    // that says it was copied.
    model.OnLabelClick(Label(kWizardFirstPage, c.caption));
    EXPECT_EQ(shell.calls, (Strings{"copy " + ToUtf8(c.copied), "message " + ToUtf8(c.message)}));
  }
  // Only the digits of a number go to the clipboard.
  for (const Text& number : {qq, fetion})
    for (char16_t ch : number) EXPECT_TRUE(ch >= u'0' && ch <= u'9');
}

// Each link runs the browser command followed by its address, and a label with no address starts
// nothing. The description page's site label opens the same home page as the agent list.
TEST_F(BgwinEditorsTest, LinksOpenTheirAddressesInTheBrowser) {
  const Text site = publisher::kMakerSite;
  struct Case {
    int page;
    Text caption;
    Text address;  // empty: the label opens nothing
  };
  const Case cases[] = {
      {kVideoPage, u"一 简介", u""},
      {kVideoPage, u"二 安装与设置", publisher::kVideo1},
      {kVideoPage, u"三 手机操作演示", publisher::kVideo2},
      {kVideoPage, u"四 手机改价演示", publisher::kVideo3},
      {4, u"点击我了解飞信", publisher::kFetionAbout},
      {kHostingPage, u"点我了解托管", site + u"/trusteeship.php?id="},
      {kVipServicePage, u"认证代理商列表", site + u"/?id="},
      {kDescriptionPage, u"官方网址：" + site, site + u"/?id="},  // the same home page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.caption));
    shell.calls.clear();
    model.OnLabelClick(Label(c.page, c.caption));
    EXPECT_EQ(shell.Calls("run"),
              c.address.empty() ? Strings{}
                                : Strings{"run " + ToUtf8(Text(kBrowserCommand) + c.address)});
  }
  // The video pages are three different pages.
  EXPECT_NE(Text(publisher::kVideo1), publisher::kVideo2);
  EXPECT_NE(Text(publisher::kVideo2), publisher::kVideo3);
  shell.calls.clear();
  model.OnMenuClick(5);  // "论坛求助"
  EXPECT_EQ(shell.Calls("run"), Strings{"run " + ToUtf8(Text(kBrowserCommand) + site + u"/bbs")});
}

TEST_F(BgwinEditorsTest, OtherLabelsOfTheWizard) {
  // "查看记录" on page 7 opens the visit log in Notepad.
  model.OnLabelClick(Label(7, u"查看记录"));
  EXPECT_EQ(shell.Calls("run"), Strings{"run notepad.exe 来访登记.txt"});
  bool started = false;
  // The test-message label starts the relay inside the click. The relay sees the running page and
  // ends with GoHome.
  model.SetRelay([&] {
    started = true;
    EXPECT_EQ(model.pages().VisiblePage(), kRunningPage);
    model.GoHome();
  });
  model.OnLabelClick(Label(8, u"点击我发送测试消息"));
  EXPECT_TRUE(started);
}

// setup.ini in a read-only folder: every write fails, and the first failure is reported.
struct ReadOnlySettings : testing::FakeSettings {
  // The write is recorded in the base first, so the log and values still show it. The hook is
  // cleared before it runs, so it fires on the first failed write only, including a write made
  // from inside the hook. The write then reports failure.
  bool Write(TextView key, TextView value) override {
    testing::FakeSettings::Write(key, value);
    if (onFirstFailure) std::exchange(onFirstFailure, nullptr)();
    return false;
  }
  std::function<void()> onFirstFailure;
};

// A write failure during loading is held back until the window is shown, and then reported once. A
// second model, shown before any failure, reports its failure at once.
TEST(BgwinNotSavedBox, IsShownOnlyOnceTheWindowIsShown) {
  testing::FakeShell shell;
  testing::FakeWaiter waiter;
  testing::FakeClock clock;
  ReadOnlySettings ini;
  testing::FakeTextFiles files;
  BgwinModel model{shell, waiter, clock, ini};
  ini.onFirstFailure = [&] { model.OnSettingsWriteFailed(); };
  ini.values[u"QQ"] = u"12";
  model.Load(files);  // the write-back of QQ fails inside loading
  // The hook being cleared proves that loading wrote QQ back and that the write failed inside
  // Load.
  EXPECT_TRUE(ini.onFirstFailure == nullptr);
  EXPECT_TRUE(shell.Calls("message").empty());
  model.OnShown();
  EXPECT_EQ(shell.Calls("message"), Strings{"message " + ToUtf8(kSettingsNotSaved)});
  // A failure after the window is shown is told at once.
  BgwinModel later{shell, waiter, clock, ini};
  later.OnShown();
  shell.calls.clear();
  later.OnSettingsWriteFailed();
  EXPECT_EQ(shell.Calls("message").size(), 1u);
}

}  // namespace
}  // namespace ssz
