// The constant texts of the usage window's four pages.
#include <initializer_list>
#include <iterator>
#include <string>

#include "editor/small_windows.h"
#include "text/gbk.h"
#include "text/text_ops.h"

namespace lange::editor {
namespace {

// Line ends are CR LF, as the usage pages hold them; the two bytes are ASCII and so the same in
// GBK.
constexpr const char* kLineEnd = "\r\n";

// Converts each UTF-8 line to GBK and puts a line end after every line, the last included, so an
// empty string gives a blank line: {"a", ""} gives "a\r\n\r\n".
std::string Lines(std::initializer_list<const char*> utf8Lines) {
  std::string text;
  for (const char* line : utf8Lines) text += text::Gbk(line) + kLineEnd;
  return text;
}

struct Radical {
  const char* radical;
  const char* name;    // as the radical-name table calls it
  const char* pinyin;  // the name's syllables, toneless and run together
  const char* code;    // the initial of each syllable, 儿 giving r
};

// Several radicals share a code; the code is what the user types for the radical.
constexpr Radical kRadicals[] = {
    {"冫", "两点水儿", "liangdianshuir", "ldsr"}, {"冖", "秃宝盖儿", "tubaogair", "tbgr"},
    {"讠", "言字旁儿", "yanzipangr", "yzpr"},     {"厂", "偏厂儿 ", "pianchangr", "pcr"},
    {"匚", "三框儿", "sankuangr", "skr"},         {"刂", "立刀儿", "lidaor", "ldr"},
    {"冂", "同字框儿", "tongzikuangr", "tzkr"},   {"亻", "单人旁儿", "danrenpangr", "drpr"},
    {"勹", "包字头儿", "baozitour", "bztr"},      {"厶", "私字儿", "sizir", "szr"},
    {"廴", "建之旁儿", "jianzhipangr", "jzpr"},   {"卩", "单耳旁儿", "danerpangr", "depr"},
    {"阝", "双耳旁儿", "shuangerpangr", "sepr"},  {"氵", "三点水儿", "sandianshuir", "sdsr"},
    {"丬", "将字旁儿", "jiangzipangr", "jzpr"},   {"忄", "竖心旁儿", "shuxinpangr", "sxpr"},
    {"宀", "宝盖儿", "baogair", "bgr"},           {"广", "广字旁儿", "guangzipangr", "gzpr"},
    {"辶", "走之旁儿", "zouzhipangr", "zzpr"},    {"土", "提土旁儿", "titupangr", "ttpr"},
    {"艹", "草字头儿", "caozitour", "cztr"},      {"廾", "弄字底儿", "nongzidir", "nzdr"},
    {"尢", "尤字旁儿", "youzipangr", "yzpr"},     {"扌", "提手旁儿", "tishoupangr", "tspr"},
    {"囗", "方框儿", "fangkuangr", "fkr"},        {"彳", "双人旁儿", "shuangrenpangr", "srpr"},
    {"彡", "三撇儿", "sanpier", "spr"},           {"夂", "折文儿", "zhewenr", "zwr"},
    {"犭", "反犬旁儿", "fanquanpangr", "fqpr"},   {"饣", "食字旁儿", "shizipangr", "szpr"},
    {"孑", "子字旁儿", "zizipangr", "zzpr"},      {"纟", "绞丝旁儿", "jiaosipangr", "jspr"},
    {"巛", "三拐儿", "sanguair", "sgr"},          {"灬", "四点儿", "sidianr", "sdr"},
    {"火", "火字旁儿", "huozipangr", "hzpr"},     {"礻", "示字旁儿", "shizipangr", "szpr"},
    {"王", "王字旁儿", "wangzipangr", "wzpr"},    {"木", "木字旁儿", "muzipangr", "mzpr"},
    {"牜", "牛字旁儿", "niuzipangr", "nzpr"},     {"攵", "反文旁儿", "fanwenpangr", "fwpr"},
    {"疒", "病字旁儿", "bingzipangr", "bzpr"},    {"衤", "衣字旁儿", "yizipangr", "yzpr"},
    {"春", "春字旁儿", "chunzipangr", "czpr"},    {"罒", "四字头儿", "sizitour", "sztr"},
    {"皿", "皿字底儿", "minzidir", "mzdr"},       {"钅", "金字旁儿", "jinzipangr", "jzpr"},
    {"禾", "禾木旁儿", "hemupangr", "hmpr"},      {"癶", "登字头儿", "dengzitour", "dztr"},
    {"卷", "卷字头儿", "juanzitour", "jztr"},     {"米", "米字旁儿", "mizipangr", "mzpr"},
    {"虍", "虎字旁儿", "huzipangr", "hzpr"},      {"竹", "竹字头儿", "zhuzitour", "zztr"},
    {"足", "足字旁儿", "zuzipangr", "zzpr"},
};

// Byte columns of a row, counted from 1: the number from 3, the radical from 9, the name
// from 13 and the code from 40. The column lines of the page stand between them, so the
// layout is by bytes and not by characters.
constexpr int kNumberWidth = 6;
// Codes start at byte column 40, so RadicalRow pads each row to 39 bytes before appending the
// code.
constexpr int kCodeColumn = 40;
// Each row is followed by a rule of 47 dashes, longer than any row: a four-letter code ends at
// byte 43, or 45 on the last row with its two extra spaces.
constexpr int kRuleLength = 47;

// Traced for row 1, 冫: two spaces, "1" and five blanks make 8 bytes, so the two-byte GBK radical
// fills columns 9 and 10; two spaces follow, 两点水儿 takes 13 to 20, "(liangdianshuir)" 21 to 36,
// three blanks reach 39 and ldsr starts at 40. A two-digit number gets four blanks instead of
// five, keeping the radical at column 9.
std::string RadicalRow(int number, const Radical& radical) {
  std::string numberText = std::to_string(number);
  std::string row =
      "  " + numberText + text::MakeBlanks(kNumberWidth - text::TextByteCount(numberText)) +
      text::Gbk(radical.radical) + "  " + text::Gbk(radical.name) + "(" + radical.pinyin + ")";
  row += text::MakeBlanks(kCodeColumn - 1 - text::TextByteCount(row));
  return row + radical.code;
}

}  // namespace

std::string UsageText() {
  std::string text = Lines({
      "岚格使用方法 ：",
      "",
      "    岚格的编码取自《现代汉语词典》偏旁名称表中",
      "    53个基本偏旁的读音、常用简单字的读音和假字。",
      "    假字指基本笔画点、横、竖、撇、捺、折、提、",
      "    钩、弯，以及拆出来没有读音的部分，一律用字",
      "    母U代替。取码按汉字的结构：分解不出有读音部",
      "    分的独体字为A型，左右结构的字为H型，上下结",
      "    构的字为E型，包围和半包围结构的字为O型。",
      "",
      "1,单字：",
      "    第一码取该字读音的声母，第二码取偏旁读音的",
      "    第一个字母（或假字U），第三、四码取拆出的简",
      "    单字读音的声母（或假字U，或型码）。独体字：",
      "    第一码取该字读音的声母，第二码为a，第三码取",
      "    组成该字的部分相交或相接的结构码，第四码取",
      "    多音字另一个读音的声母，不是多音字的，第四码",
      "    重复第三码。",
      "2,二字词：",
      "    选出第一个字以后，再打第二个字的声母。",
      "3,三字词：",
      "    选出第一个字以后，再打第二、三个字的声母。",
      "4,四字和四字以上的词：",
      "    依次打出词中每个字的声母。",
      "5,不认识的字：",
      "    按U代替该字的声母，其余各码照常取。例如艮",
      "    字不会读，第一码打u；它是独体字，第二码为a；",
      "    它是半包围结构，第三码为o；它不是多音字，第",
      "    四码重复第三码o。",
      "    所以全码是(uaoo)可以查出该字拼音读作gen。",
      "6,不会写的字：",
      "    先按I键，再打出该字的拼音。",
      "7,偏旁：",
      "    打出偏旁名称中各字的声母，儿字打r。例如：",
      "    冫两点水儿(liang dian shui r)打ldsr。",
      "8,va和vaa后面加上读音的声母，可以查出不认识",
      "    的单一部件字根。",
      "9,vq、vw、ve、vr、vt等可以查出外文读音和各种",
      "    符号。",
      "10,厂一律按偏厂儿(pian chang r)取码，为p。",
      "11,例如差拆成羊工(yg)，立拆成六一(ly)，",
      "    帝拆成六冖巾(ltj)，帮拆成丰 阝巾(fsj)。",
      // Items 12 and 13 share one long line, which the page wraps.
      "12,复制粘贴：在大编辑框中用鼠标选中文字，使其颜色反转，单击一下左键，颜色复原，"
      "文字即已复制(--复制)；在要放文字的地方双击左键，即可粘贴(--粘贴)。"
      "13,添加自编码：复制以后，单击“添加自编码”按钮打开自编码窗口，"
      "在汉字框中单击左键即可粘贴。",
  });
  // Eight more line ends follow the one Lines put after the last item, so the page ends in nine.
  for (int k = 0; k < 8; ++k) text += kLineEnd;
  return text;
}

std::string RadicalTable() {
  std::string table;
  int number = 0;
  for (const Radical& radical : kRadicals) {
    ++number;
    table += RadicalRow(number, radical);
    // The number equals the array's size only on the last of the 53 rows, so only that row gets
    // two trailing spaces before its line end.
    if (number == static_cast<int>(std::size(kRadicals))) table += "  ";
    table += kLineEnd;
    // A rule follows every row, the last one included, each rule with its own line end.
    table += std::string(kRuleLength, '-') + kLineEnd;
  }
  return table;
}

// The leading empty string makes a blank first line; each paragraph is one long line of joined
// literals, left for the page to wrap, with a blank line between paragraphs.
std::string CreditsText() {
  return Lines({
      "",
      "    岚格是岚格开发组的成员一起写成的：编码规则的整理，码表的"
      "编排和校对，编辑器、输入法和自编码管理窗口的程序，都是大家利用业余时间，一点一点"
      "做出来的。",
      "",
      "    码表由公开的字音、部首和字频资料整理而成。感谢整理和维护这些资料的朋友们，"
      "没有他们的工作，就没有岚格的码表。",
      "",
      "    欢迎使用岚格的朋友参加合作：补充和校对码表，按岚格编码原则整理自编码词库，"
      "报告程序中的错误，提出改进的意见。每一份帮助都会让岚格更好用。",
  });
}

// Not built with Lines: its line ends are written in the literal, so the text starts with a blank
// line and has no line end after the last sentence; the ASCII bytes of \r\n pass through Gbk
// unchanged.
std::string SuggestionText() {
  return text::Gbk(
      "\r\n自编码添加查询系统:\r\n"
      "    用户在使用时,一定要按岚格编码原则,进行自编码添加,这样为将来在网站上相互交流自编码"
      "打下良好基础,方便他人也方便自己吗 !");
}

}  // namespace lange::editor
