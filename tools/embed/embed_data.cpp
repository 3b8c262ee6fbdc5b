// Build-time tool: turns the UTF-8 data files (code tables, readings) into GBK C++ sources.
//
//   embed_data tables OUT.cpp FILE...   one GBK text per file, in the order given
//   embed_data readings OUT.cpp FILE    "<character>\t<pinyin>" lines, sorted by GBK code
//
// Every character of the data must be a one- or two-byte GBK character: a four-byte form in
// a code table would break the byte arithmetic of the commit rules, so it fails the build.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "text/gbk.h"

namespace {

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Checks that the GBK text has no character wider than two bytes and no raw-byte escape.
void CheckTwoByteGbk(const std::string& gbk, const std::string& name) {
  for (size_t i = 0; i < gbk.size(); ++i) {
    auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) continue;
    if (b == 0x80 || b == 0xFF || i + 1 >= gbk.size()) {
      throw std::runtime_error(name + ": byte " + std::to_string(i) + " is no GBK character");
    }
    auto t = static_cast<unsigned char>(gbk[i + 1]);
    if (t >= 0x30 && t <= 0x39) {
      throw std::runtime_error(name + ": a character at byte " + std::to_string(i) +
                               " is outside GBK");
    }
    ++i;
  }
}

void WriteBytes(std::ostream& out, const std::string& bytes) {
  out << "\"";
  int column = 0;
  for (unsigned char c : bytes) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
    out << buffer;
    if (++column == 40) {
      out << "\"\n\"";
      column = 0;
    }
  }
  out << "\"";
}

int EmbedTables(const std::string& outName, const std::vector<std::string>& files) {
  std::ostringstream out;
  out << "// Generated at build time from src/input_method/tables/*.txt; do not edit.\n"
      << "#include <string_view>\n#include <array>\n"
      << "namespace lange::input_method {\n"
      << "extern const std::array<std::string_view, " << files.size() << "> kBuiltInTableTexts;\n"
      << "const std::array<std::string_view, " << files.size() << "> kBuiltInTableTexts = {\n";
  for (const auto& name : files) {
    std::string gbk = lange::text::Utf8ToGbk(ReadFile(name));
    CheckTwoByteGbk(gbk, name);
    out << "std::string_view(";
    WriteBytes(out, gbk);
    out << ", " << gbk.size() << "),\n";
  }
  out << "};\n}  // namespace lange::input_method\n";
  std::ofstream(outName, std::ios::binary) << out.str();
  return 0;
}

int EmbedReadings(const std::string& outName, const std::string& file) {
  std::istringstream lines(ReadFile(file));
  std::vector<std::pair<unsigned, std::string>> rows;
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) throw std::runtime_error(file + ": line without a tab: " + line);
    std::string gbk = lange::text::Utf8ToGbk(line.substr(0, tab));
    CheckTwoByteGbk(gbk, file);
    if (gbk.size() != 2) throw std::runtime_error(file + ": not one character: " + line);
    unsigned code = (static_cast<unsigned char>(gbk[0]) << 8) | static_cast<unsigned char>(gbk[1]);
    rows.emplace_back(code, line.substr(tab + 1));
  }
  std::sort(rows.begin(), rows.end());
  std::ostringstream out;
  out << "// Generated at build time from src/text/data/readings.tsv; do not edit.\n"
      << "#include \"text/readings_table.h\"\n"
      << "namespace lange::text {\n"
      << "const Reading kReadings[] = {\n";
  for (const auto& [code, pinyin] : rows) {
    out << "{0x" << std::hex << code << std::dec << ", \"" << pinyin << "\"},\n";
  }
  out << "};\nconst std::size_t kReadingCount = " << rows.size() << ";\n}  // namespace lange::text\n";
  std::ofstream(outName, std::ios::binary) << out.str();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 4 && std::string(argv[1]) == "tables") {
      return EmbedTables(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    if (argc == 4 && std::string(argv[1]) == "readings") return EmbedReadings(argv[2], argv[3]);
    std::cerr << "usage: embed_data tables OUT.cpp FILE... | embed_data readings OUT.cpp FILE\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "embed_data: " << e.what() << "\n";
    return 1;
  }
}
