// The editor window as it opens: no trace of the input method until a code is typed.
#include "editor_fixture.h"

namespace lange::testing {
namespace {

TEST_F(EditorFixture, OpensWithEmptyTextAndHiddenInputMethod) {
  EXPECT_EQ(C("大编辑框").Text(), "");
  EXPECT_EQ(window->Focused(), &C("大编辑框")) << "the text area has the focus";
  EXPECT_EQ(C("输入框").Text(), "");
  for (const char* hidden : {"图片框1", "外形框2", "自编码标签", "标签5", "标签12", "标签13", "标签14",
                             "标签15", "标签16", "标签17", "标签18", "标签", "空格键计次标签"}) {
    EXPECT_FALSE(C(hidden).Visible()) << hidden;
  }
  // Captions are held in GBK, so the expected text goes through Gbk before the comparison.
  EXPECT_EQ(C("中英文选择框").Caption(), Gbk("英  文"));
  EXPECT_EQ(C("中英文选择框").Checked(), 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(C("选择框" + std::to_string(k)).Checked(), 0);
  EXPECT_TRUE(C("列表框1").Items().empty());
  // The page register opens at 20, which the fixture's Page() reports as page 1 (20 − 19). The
  // space counter opens at 10.
  EXPECT_EQ(input_method::PageRegister(*window), 20);
  EXPECT_EQ(input_method::SpaceCounter(*window), 10);
  EXPECT_EQ(C("标签").Caption(), "");
  EXPECT_EQ(C("标签10").Caption(), "");
  EXPECT_EQ(C("标签15").Caption(), Gbk("选择:科学 数物化 "));
  EXPECT_EQ(C("大编辑框").Left(), 0);
  EXPECT_EQ(C("大编辑框").Top(), 51);
}

TEST_F(EditorFixture, ToolbarSeparatorsCountAsEntries) {
  const auto& entries = C("工具条1").ToolbarEntries();
  ASSERT_EQ(entries.size(), 16u);
  // The five separators count among the 16 entries, so the indexes used for the tool tip and the
  // image count them too.
  for (int separator : {0, 5, 8, 12, 15}) EXPECT_TRUE(entries[separator].separator) << separator;
  EXPECT_EQ(entries[13].toolTip, Gbk("查找"));
  EXPECT_EQ(entries[14].image, 22);
}

}  // namespace
}  // namespace lange::testing
