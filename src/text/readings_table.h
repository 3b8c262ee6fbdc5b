// The generated table of first readings, sorted by GBK code.
#pragma once

#include <cstddef>

namespace lange::text {

struct Reading {
  unsigned gbkCode;     // lead byte << 8 | trail byte
  const char* pinyin;   // toneless, lower case, ü written u
};

extern const Reading kReadings[];
extern const std::size_t kReadingCount;

}  // namespace lange::text
