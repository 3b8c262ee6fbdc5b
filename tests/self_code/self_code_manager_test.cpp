// The self-code manager window opened beside the editor: the category files it creates, its
// boxes, and its search, add, delete, recall, clear and derived codes.
#include "self_code_fixture.h"

namespace lange::testing {
namespace {

using self_code::kSelfCodeWindow;
using List = std::vector<std::string>;

// Every helper drives the manager by control name through the simulated user. `manager` is set by
// Open, and M and everything built on it need a successful Open first. Messages keeps its own
// cursor, so each test sees only the boxes shown since it last asked.
class SelfCodeManagerTest : public SelfCodeFixture {
 protected:
  // Opens the manager as the editor's button does.
  ui::Window* Open() {
    // If the load fails and closes the manager, FindWindow yields nullptr, which is why tests wrap
    // Open in ASSERT_NE before touching any control.
    user.Click(C("添加自编码"));
    manager = runtime.FindWindow(kSelfCodeWindow);
    return manager;
  }
  // manager is dereferenced unchecked, so calling this before a successful Open, or after it
  // returned nullptr, is undefined.
  ui::Control& M(const std::string& name) { return manager->Get(name); }
  // This clicks rather than sets. Clicking a checked box unchecks it, and checking one unchecks
  // the others, so the result depends on the state before the click.
  void Check(int k) { user.Click(M("添加选择框" + std::to_string(k))); }
  // The controls hold GBK bytes. SetBox converts UTF-8 to GBK on the way in and Box converts back,
  // so tests compare UTF-8 strings throughout.
  void SetBox(const std::string& box, const std::string& utf8) { M(box).SetText(Gbk(utf8)); }
  std::string Box(const std::string& box) { return Utf8(M(box).Text()); }
  void Search(const std::string& utf8) {
    SetBox("查找编辑框1", utf8);
    user.Click(M("添加查找按钮"));
  }
  // Both boxes are always overwritten, even with empty strings, so the add button sees exactly
  // this phrase and code and nothing left from an earlier call.
  void Add(const std::string& phrase, const std::string& code) {
    SetBox("汉字框", phrase);
    SetBox("编码框", code);
    user.Click(M("添加按钮"));
  }
  // The selection must come before the click. Clicking delete with nothing selected changes
  // neither the list nor the file.
  void DeleteLine(int index) {
    user.SelectListItem(M("添加列表框"), index);
    user.Click(M("添加删除按钮"));
  }
  // The listed lines, each without its blanks.
  List Lines() {
    List lines;
    for (const std::string& item : M("添加列表框").Items()) {
      // Blanks are stripped before comparison, so a padded item such as GBK "中国" plus eight
      // blanks, "zg" and fifteen blanks compares as "中国zg". This also hides blanks inside a
      // phrase.
      lines.push_back(Utf8(text::RemoveAllBlanks(item)));
    }
    return lines;
  }
  // Yields "" when nothing has focus.
  std::string Focused() { return manager->Focused() ? manager->Focused()->Name() : ""; }
  // The messages shown since the last call, UTF-8.
  List Messages() {
    List texts;
    // The loop starts at the first unseen index. Calling Messages and discarding the result, as
    // several tests do, just moves the baseline forward.
    for (size_t i = seenMessages_; i < platform.messageBoxes.size(); ++i) {
      texts.push_back(Utf8(platform.messageBoxes[i].text));
    }
    seenMessages_ = platform.messageBoxes.size();
    return texts;
  }

  ui::Window* manager = nullptr;

 private:
  size_t seenMessages_ = 0;
};

TEST_F(SelfCodeManagerTest, EveryLoadCreatesTheMissingCategoryFilesUnderTheirNames) {
  const char* const names[] = {"商务办公.kvt",    "聊天.kvt",   "文学 写作.kvt",
                               "科学 数物化.kvt", "动植物.kvt", "衣 食 住 行.kvt"};
  // What a writer killed in the middle of a change left behind.
  const pid_t gone = ::fork();
  // The child exits at once and is reaped, so `gone` names a process that no longer runs. The
  // stale temporary file built from it pairs a category file name with that finished pid.
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string stale = "聊天.kvt.tmp" + std::to_string(gone) + "-0";
  WriteFile(stale, "half a file");
  ASSERT_NE(Open(), nullptr);
  for (const char* name : names) {
    EXPECT_TRUE(fs::is_regular_file(name)) << name;
  }
  EXPECT_FALSE(fs::exists(stale)) << "removed when the folder is next used";
  // Each file created by the load holds no records.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(RecordsOf(k), List{}) << k;
  EXPECT_EQ(Messages(), List{});

  // Closing and reopening runs the load again. Category 2 gets a record first, and category 4's
  // file is deleted, so one reload shows both that an existing file is kept and that a missing one
  // is recreated.
  user.CloseWindow(*manager);
  AddRecords(2, {{"甲", "ab"}});
  fs::remove(names[3]);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(fs::is_regular_file(names[3]));
  EXPECT_EQ(RecordsOf(4), List{}) << "created again, empty";
  EXPECT_EQ(RecordsOf(2), List{"甲|ab"}) << "an existing file is left alone";
  EXPECT_EQ(Messages(), List{});
}

TEST_F(SelfCodeManagerTest, AFailedCreationClosesTheManagerAndKeepsTheEditorAndItsText) {
  AddRecords(1, {{"甲", "ab"}});
  // A dangling link where category 3's file would go: the name is taken, so it cannot be
  // created, though no file is there.
  fs::create_symlink("no such folder/x", "文学 写作.kvt");
  SetTextArea("未保存的文字");

  // Open returns normally here, but yields nullptr because the failed creation closed the window.
  EXPECT_NO_THROW(Open()) << "the process goes on";
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0].text, Gbk("创建自编码数据库“文学 写作.kvt”失败！"));
  EXPECT_EQ(platform.messageBoxes[0].style, ui::kMbStopOk);
  EXPECT_EQ(platform.messageBoxes[0].title, Gbk("错误"));
  EXPECT_EQ(manager, nullptr) << "the manager is closed";
  EXPECT_EQ(runtime.FindWindow(input_method::kMainWindow), window);
  EXPECT_EQ(TextArea(), "未保存的文字");

  EXPECT_EQ(RecordsOf(1), List{"甲|ab"});
  EXPECT_TRUE(fs::is_regular_file(FileOf(2))) << "category 2 was handled before";
  // Creation goes in category order and stops at the first failure. So 1 and 2 exist, 3 stays a
  // link, and 4 to 6 never appear.
  for (int k = 4; k <= 6; ++k) EXPECT_FALSE(fs::exists(FileOf(k))) << k << " was tried";
  EXPECT_TRUE(fs::is_symlink("文学 写作.kvt"));
}

TEST_F(SelfCodeManagerTest, TheLauncherOpensItModalAndAFailedCreationOnlyClosesIt) {
  const ui::Handler& open = runtime.HandlerNamed("OpenSelfCodeManager");
  bool scripted = false;
  // The test expects this callback to have run, to see a modal window with no owner, and to find
  // the window gone once the handler returns.
  platform.ScriptModal(kSelfCodeWindow, [&](ui::Window& m) {
    scripted = true;
    EXPECT_EQ(m.GetModality(), ui::Modality::Modal);
    EXPECT_EQ(m.Owner(), nullptr);
  });
  open(*window, {});
  EXPECT_TRUE(scripted);
  EXPECT_EQ(runtime.FindWindow(kSelfCodeWindow), nullptr) << "closed when the load returns";

  // Replacing category 3's file with a dangling link makes the next launch fail its creation. The
  // handler must still return without throwing and show only the error.
  fs::remove(FileOf(3));
  fs::create_symlink("no such folder/x", FileOf(3));
  EXPECT_NO_THROW(open(*window, {}));
  EXPECT_EQ(Messages(), List{"创建自编码数据库“文学 写作.kvt”失败！"});
  EXPECT_EQ(runtime.FindWindow(kSelfCodeWindow), nullptr);
}

TEST_F(SelfCodeManagerTest, OneBoxAtATimeChoosesTheFileTheManagerActsOn) {
  ASSERT_NE(Open(), nullptr);
  Check(5);
  Check(2);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(M("添加选择框" + std::to_string(k)).Checked(), k == 2);
  Add("甲", "ab");
  EXPECT_EQ(RecordsOf(2), List{"甲|ab"});
  EXPECT_EQ(RecordsOf(5), List{});

  Check(2);  // unchecks it: no box is checked now
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(M("添加选择框" + std::to_string(k)).Checked(), 0);
  Add("乙", "ac");
  // With no box checked, add keeps both boxes filled and writes nothing. Search shows its own
  // prompt and lists nothing.
  EXPECT_EQ(Messages(), List{"请您先选择要添加到那一类自编码词库！"});
  EXPECT_EQ(Box("汉字框"), "乙");
  EXPECT_EQ(Box("编码框"), "ac");
  Search("a");
  EXPECT_EQ(Messages(), List{"请您先选择要查找的那一类自编码词库！"});
  EXPECT_EQ(Lines(), List{});
  EXPECT_EQ(RecordsOf(2), List{"甲|ab"});
}

TEST_F(SelfCodeManagerTest, AMissingFileIsWarnedAboutAndOpenedAllTheSame) {
  ASSERT_NE(Open(), nullptr);
  fs::remove(FileOf(3));
  // Checking a box whose file is missing shows the warning but still checks the box. The later add
  // fails with the general add message, since the click created no file.
  Check(3);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  const std::string address = self_code::kDatabaseDownloadAddress;
  EXPECT_EQ(platform.messageBoxes[0].text, Gbk("数据库丢失，请到" + address + "重新下载！"));
  EXPECT_EQ(platform.messageBoxes[0].style, ui::kMbOk);
  EXPECT_EQ(platform.messageBoxes[0].title, Gbk("警告"));
  EXPECT_NE(address.find("example."), std::string::npos) << "no real site";
  EXPECT_EQ(M("添加选择框3").Checked(), 1);
  EXPECT_FALSE(fs::exists(FileOf(3))) << "a click creates nothing";
  Messages();
  Add("甲", "ab");
  EXPECT_EQ(Messages(), List{"添加自编码失败了耶！"});
}

TEST_F(SelfCodeManagerTest, AddChecksItsInputsInOrder) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    const char* phrase;
    const char* code;
    int box;              // 0: none checked
    const char* message;  // "": none
    const char* focus;    // "": where the click left it
    const char* stored;   // the record added to category 2, "": none
  } cases[] = {
      {"", "", 2, "没有输入汉字和编码！", "汉字框", ""},
      {"", "zg", 2, "您还没有输入汉字！", "汉字框", ""},
      {"中国", "", 2, "没有输入编码！", "编码框", ""},
      {"中国", "zg", 0, "请您先选择要添加到那一类自编码词库！", "", ""},
      {"中华人民共和国万岁万岁万岁万岁啊", "zg", 2, "添加自编码失败了耶！", "", ""},
      {"中国", " z g ", 2, "", "汉字框", "中国|zg"},
      {"中 国 ", "   ", 2, "", "汉字框", "中 国 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phrase) + "/" + c.code);
    // SetChecked clears all six boxes without clicking, so the click that follows leaves exactly
    // the case's box checked, or none.
    for (int k = 1; k <= 6; ++k) M("添加选择框" + std::to_string(k)).SetChecked(0);
    if (c.box != 0) Check(c.box);
    Messages();
    // Focus starts in the search box. The expected focus "添加按钮" for an empty `focus` field is
    // where the click itself put it; a named box means add moved the focus there.
    user.Focus(M("查找编辑框1"));
    List before = RecordsOf(2);
    Add(c.phrase, c.code);
    EXPECT_EQ(Messages(), *c.message ? List{c.message} : List{});
    EXPECT_EQ(Focused(), *c.focus ? c.focus : "添加按钮");
    List after = RecordsOf(2);
    // After a successful add both boxes are emptied. Otherwise both keep the exact text typed.
    if (*c.stored) {
      before.push_back(c.stored);
      EXPECT_EQ(Box("汉字框"), "");
      EXPECT_EQ(Box("编码框"), "");
    } else {
      EXPECT_EQ(Box("汉字框"), c.phrase);
      EXPECT_EQ(Box("编码框"), c.code);
    }
    EXPECT_EQ(after, before);
  }
}

TEST_F(SelfCodeManagerTest, SearchListsTheRecordsWhoseCodeBeginsWithTheBlanklessText) {
  // The search strips blanks from its text and lists, in file order, each record whose code starts
  // with the result. Matching is case sensitive. An all-blank text strips to empty and lists every
  // record, including one whose code is empty.
  AddRecords(
      2,
      {{"中国", "zg"}, {"中华", "zh"}, {"丙", "ab"}, {"丁", "abc"}, {"大写", "ZG"}, {"空码", ""}});
  ASSERT_NE(Open(), nullptr);
  Check(2);
  struct Case {
    const char* text;
    List lines;
  } cases[] = {
      {"z", {"中国zg", "中华zh"}},
      {"a b", {"丙ab", "丁abc"}},
      {"zg", {"中国zg"}},
      {"ZG", {"大写ZG"}},
      {"   ", {"中国zg", "中华zh", "丙ab", "丁abc", "大写ZG", "空码"}},
      {"q", {}},
  };
  for (const Case& c : cases) {
    Search(c.text);
    EXPECT_EQ(Lines(), c.lines) << c.text;
  }
  EXPECT_EQ(Messages(), List{});

  user.Focus(M("汉字框"));
  // An empty search text is refused. The prompt is shown, focus moves to the search box and the
  // list is emptied.
  Search("");
  EXPECT_EQ(Messages(), List{"请输入自编码！"});
  EXPECT_EQ(Focused(), "查找编辑框1");
  EXPECT_EQ(Lines(), List{});
}

TEST_F(SelfCodeManagerTest, ALineIsThePhraseAndTheCodeInTheirColumns) {
  AddRecords(2,
             {{"中国", "zg"}, {"中华人民共和", "zhrmgh"}, {"一二三四五六七八", "abcdefghijklmno"}});
  ASSERT_NE(Open(), nullptr);
  Check(2);
  Search(" ");
  const std::vector<std::string>& items = M("添加列表框").Items();
  ASSERT_EQ(items.size(), 3u);
  // Each item is the phrase padded with blanks to 10 bytes plus two blanks, then the code padded
  // to 15 bytes plus two blanks; longer text is not cut. For "中国" that is 4 GBK bytes plus 6 + 2
  // blanks, then "zg" plus 13 + 2 blanks, 29 bytes in all.
  EXPECT_EQ(items[0], Gbk("中国") + std::string(8, ' ') + "zg" + std::string(15, ' '));
  EXPECT_EQ(items[0].size(), 29u);
  EXPECT_EQ(items[1], Gbk("中华人民共和") + "  zhrmgh" + std::string(11, ' '));
  EXPECT_EQ(items[2], Gbk("一二三四五六七八") + "  abcdefghijklmno" + "  ");
}

TEST_F(SelfCodeManagerTest, DeleteTakesTheFirstMatchingRecordAndAlwaysTheLine) {
  ASSERT_NE(Open(), nullptr);
  Check(2);
  // Deleting the empty line a fresh window lists removes it and touches no file.
  DeleteLine(0);  // the empty line of a fresh window
  EXPECT_EQ(Lines(), List{});

  Add("中国", "zg");
  Add("中 华", "zh");
  Add("中国", "zg");
  ASSERT_EQ(RecordsOf(2), (List{"中国|zg", "中 华|zh", "中国|zg"}));
  Search("zg");
  ASSERT_EQ(Lines(), (List{"中国zg", "中国zg"}));

  user.Click(M("添加删除按钮"));  // nothing selected: nothing happens
  EXPECT_EQ(Lines().size(), 2u);

  const auto sizeBefore = fs::file_size(FileOf(2));
  // Deleting the second of two equal lines removes the first equal record in the file, not the
  // second. The line goes in any case.
  DeleteLine(1);
  EXPECT_EQ(Lines(), List{"中国zg"});
  EXPECT_EQ(RecordsOf(2), (List{"中 华|zh", "中国|zg"})) << "only the first equal record goes";
  // One record is 1 flag byte + 30 phrase bytes + 15 code bytes = 46, and the file shrinks by
  // exactly that.
  EXPECT_EQ(fs::file_size(FileOf(2)), sizeBefore - (1 + 30 + 15)) << "purged, not only marked";
  Search("zg");
  EXPECT_EQ(Lines(), List{"中国zg"}) << "the other is listed again";

  Search("zh");
  DeleteLine(0);  // the line of a phrase holding a blank matches no record
  EXPECT_EQ(Lines(), List{});
  EXPECT_EQ(RecordsOf(2), (List{"中 华|zh", "中国|zg"})) << "no record went";
}

TEST_F(SelfCodeManagerTest, AFailedDeleteSaysWhyAndKeepsItsLine) {
  struct HookOff {
    // The destructor clears the hook even when an ASSERT returns from the test early, so later
    // tests run with normal file calls.
    ~HookOff() { self_code::SetFileCallHookForTesting(nullptr); }
  } hookOff;
  AddRecords(2, {{"中国", "zg"}, {"中华", "zh"}});
  ASSERT_NE(Open(), nullptr);
  Check(2);
  Search("z");
  const std::string before = ReadFile(FileOf(2));

  // The flag cannot be written.
  self_code::SetFileCallHookForTesting([](self_code::FileCall) { return false; });
  DeleteLine(0);
  self_code::SetFileCallHookForTesting(nullptr);
  List messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  // A failed delete names the file in its message, keeps both lines and leaves the file's bytes
  // unchanged.
  EXPECT_TRUE(messages[0].starts_with("删除自编码失败了：")) << messages[0];
  EXPECT_NE(messages[0].find("聊天.kvt"), std::string::npos) << messages[0];
  EXPECT_EQ(Lines(), (List{"中国zg", "中华zh"}));
  EXPECT_EQ(ReadFile(FileOf(2)), before);

  // The file was damaged since it was opened.
  WriteFile(FileOf(2), "not a record file");
  DeleteLine(1);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Lines(), (List{"中国zg", "中华zh"}));
  EXPECT_EQ(ReadFile(FileOf(2)), "not a record file");
}

TEST_F(SelfCodeManagerTest, AFileThatCannotBeUsedIsToldOnceWithItsNameAndReason) {
  WriteFile(FileOf(2), "not a record file");
  // The fields swapped: a phrase would land in the code field.
  ASSERT_TRUE(self_code::CreateDatabase(
      self_code::SelfCodeCategories()[2].name,
      {{Gbk("编码"), self_code::kTextField, 15}, {Gbk("汉字"), self_code::kTextField, 30}}));
  const std::string swapped = ReadFile(FileOf(3));
  ASSERT_NE(Open(), nullptr);

  Check(2);
  List messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("“聊天.kvt”"), std::string::npos) << messages[0];
  Search("a");
  Add("中国", "zg");
  // The reason is shown only when the box is checked. Later search and add on that file fail
  // quietly, apart from the general add message.
  EXPECT_EQ(Messages(), List{"添加自编码失败了耶！"}) << "told once";
  EXPECT_EQ(ReadFile(FileOf(2)), "not a record file");

  Check(3);
  messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("“文学 写作.kvt”"), std::string::npos) << messages[0];
  // The message describes the fields found in the file, in their order and with their byte widths.
  EXPECT_NE(messages[0].find("“编码”15字节、“汉字”30字节"), std::string::npos) << messages[0];
  Add("中国", "zg");
  EXPECT_EQ(Messages(), List{"添加自编码失败了耶！"});
  EXPECT_EQ(ReadFile(FileOf(3)), swapped);
}

TEST_F(SelfCodeManagerTest, APhraseWithACharacterOutsideGbkIsNotAdded) {
  ASSERT_NE(Open(), nullptr);
  Check(2);
  // The emoji and the supplementary-plane character have no GBK encoding. Each add is refused with
  // the message, and the phrase stays in its box.
  for (const char* phrase : {"笑😀", "𠀀字"}) {
    Add(phrase, "x");
    EXPECT_EQ(Messages(), List{"汉字或编码里有GBK以外的字符（如表情符号），不能添加！"});
    EXPECT_EQ(Box("汉字框"), phrase);
  }
  Add("丄亃", "x");  // lead byte 0x81: inside GBK
  EXPECT_EQ(Messages(), List{});
  EXPECT_EQ(RecordsOf(2), List{"丄亃|x"});
}

TEST_F(SelfCodeManagerTest, RecordsPaddedWithBlanksAreListedAndDeletedLikeOurs) {
  AddRecords(2, {{"中国", "zg"}, {"中华", "zh"}});
  std::string bytes = ReadFile(FileOf(2));
  // The header is the file size minus two 46-byte records and one final byte. Worked: a size of H
  // + 92 + 1 gives H, and only the record bytes between H and the last byte turn from NUL to
  // blanks.
  const size_t header = bytes.size() - 2 * (1 + 30 + 15) - 1;
  std::replace(bytes.begin() + static_cast<long>(header), bytes.end() - 1, '\0', ' ');
  WriteFile(FileOf(2), bytes);
  ASSERT_NE(Open(), nullptr);
  Check(2);
  Search("z");
  EXPECT_EQ(Lines(), (List{"中国zg", "中华zh"}));
  DeleteLine(0);
  EXPECT_EQ(RecordsOf(2), List{"中华|zh"});
  EXPECT_EQ(Messages(), List{});
}

TEST_F(SelfCodeManagerTest, AFileLockedByAnotherProgramIsWaitedForBrieflyThenTold) {
  AddRecords(2, {{"中国", "zg"}});
  ASSERT_NE(Open(), nullptr);
  // A second descriptor takes an exclusive flock, so the manager's own open of the file finds it
  // held. It is closed before the ASSERTs so a failure cannot leave the lock behind.
  const int holder = ::open(FileOf(2).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  Check(2);
  List messages = Messages();
  ::close(holder);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("“聊天.kvt”正被另一个程序占用"), std::string::npos) << messages[0];
}

TEST_F(SelfCodeManagerTest, ThePhraseBoxAppendsTheInitialsOfItsFirstNineCharacters) {
  ASSERT_NE(Open(), nullptr);
  ui::Control& phrase = M("汉字框");
  user.TypeText(phrase, "中华人");
  // The code is derived only from four characters on. When typing goes on it is appended to the
  // code box: "zhrm" then "zhrmg" gives "zhrmzhrmg". After a clear, a paste of seven characters
  // gives "zhrmghg".
  EXPECT_EQ(Box("编码框"), "") << "three characters add nothing";
  user.TypeText(phrase, "民");
  EXPECT_EQ(Box("编码框"), "zhrm");
  user.TypeText(phrase, "共");
  EXPECT_EQ(Box("编码框"), "zhrmzhrmg");

  user.Click(M("添加清空按钮"));
  platform.SetClipboard(Gbk("中华人民共和国"));
  runtime.SendControlMessage(phrase, ui::kWmPaste);
  EXPECT_EQ(Box("编码框"), "zhrmghg");

  // A double click empties the phrase box but leaves the derived code.
  user.DoubleClick(phrase);
  EXPECT_EQ(Box("汉字框"), "");
  EXPECT_EQ(Box("编码框"), "zhrmghg");

  // The boundaries: 7 bytes derive a code, and the ninth character gives the ninth letter.
  struct Case {
    const char* pasted;
    const char* code;
  } cases[] = {
      {"中华人", ""},
      {"中华人a", "zhr"},
      {"中华人民共和国万岁", "zhrmghgws"},
      {"中华人民共和国万岁万", "zhrmghgws"},
  };
  for (const Case& c : cases) {
    user.Click(M("添加清空按钮"));
    platform.SetClipboard(Gbk(c.pasted));
    runtime.SendControlMessage(phrase, ui::kWmPaste);
    EXPECT_EQ(Box("编码框"), c.code) << c.pasted;
  }
}

TEST_F(SelfCodeManagerTest, RecallTakesTheRecordListedLastWithItsBlanks) {
  AddRecords(2, {{"中华", "zh"}, {"中国", "zg"}});
  ASSERT_NE(Open(), nullptr);
  SetBox("汉字框", "甲");
  user.Click(M("添加修改按钮"));
  EXPECT_EQ(Box("汉字框"), "") << "nothing listed yet";
  EXPECT_EQ(Box("编码框"), "");

  Check(2);
  Search("z");
  Search("q");  // lists nothing and leaves the last listed record
  Search("z");
  // The selection does not matter: recall takes the last record the last non-empty search listed.
  // Here that is "中国" with its padding, the phrase to 10 bytes and the code to 17.
  user.SelectListItem(M("添加列表框"), 0);
  user.Click(M("添加修改按钮"));
  EXPECT_EQ(Box("汉字框"), "中国" + std::string(6, ' '));
  EXPECT_EQ(Box("编码框"), "zg" + std::string(15, ' '));

  // Adding the recalled boxes stores the phrase with its six blanks and the code without blanks,
  // giving a third record.
  user.Click(M("添加按钮"));
  EXPECT_EQ(RecordsOf(2), (List{"中华|zh", "中国|zg", "中国      |zg"}));
  Search("zg");
  DeleteLine(0);
  ASSERT_EQ(RecordsOf(2), (List{"中华|zh", "中国      |zg"}));
  Search("zg");
  DeleteLine(0);
  EXPECT_EQ(Lines(), List{});
  // Blanks stripped from a listed line never equal the padded phrase, so this record can be listed
  // but not deleted.
  EXPECT_EQ(RecordsOf(2), (List{"中华|zh", "中国      |zg"}))
      << "a phrase with blanks never matches its own line";

  // The record listed last outlives the window.
  user.CloseWindow(*manager);
  ASSERT_NE(Open(), nullptr);
  user.Click(M("添加修改按钮"));
  EXPECT_EQ(Box("汉字框"), "中国" + std::string(6, ' '));
}

TEST_F(SelfCodeManagerTest, ClearEmptiesTheThreeBoxesAndKeepsTheList) {
  AddRecords(2, {{"中国", "zg"}});
  ASSERT_NE(Open(), nullptr);
  Check(2);
  Search("zg");
  SetBox("汉字框", "甲");
  SetBox("编码框", "j");
  user.Click(M("添加清空按钮"));
  // Clear empties the search, phrase and code boxes, puts focus in the phrase box and leaves the
  // list as it was.
  EXPECT_EQ(Box("查找编辑框1"), "");
  EXPECT_EQ(Box("汉字框"), "");
  EXPECT_EQ(Box("编码框"), "");
  EXPECT_EQ(Focused(), "汉字框");
  EXPECT_EQ(Lines(), List{"中国zg"});
}

TEST_F(SelfCodeManagerTest, BesideTheEditorItKeepsItsOwnFileWhileTheEditorSearches) {
  UseTables({{'a', "#abcd啊 #"}});
  SetMode(1);
  ASSERT_NE(Open(), nullptr);
  // Opened from the editor's button, the manager is modeless and owned by the editor window,
  // unlike the launcher's modal window.
  EXPECT_EQ(manager->Owner(), window);
  EXPECT_EQ(manager->GetModality(), ui::Modality::Modeless);
  Check(2);

  user.Click(C("选择框5"));
  // The editor opening category 5's file while it searches must not change the file the manager
  // adds to. The add still lands in category 2.
  Type("a");  // the editor's search opens 动植物.kvt
  Add("甲", "ab");
  EXPECT_EQ(RecordsOf(2), List{"甲|ab"});
  EXPECT_EQ(RecordsOf(5), List{});
  EXPECT_NE(runtime.FindWindow(kSelfCodeWindow), nullptr);

  Key(27);
  // Switching the editor to category 2 and typing the new code shows the phrase just added.
  user.Click(C("选择框2"));
  Type("ab");
  EXPECT_EQ(Utf8(C("透明标签10").Caption()), "  甲");
  EXPECT_FALSE(Key('0'));
  EXPECT_EQ(TextArea(), "甲");
}

}  // namespace
}  // namespace lange::testing
