// GBK <-> Unicode through glibc iconv, with raw-byte escapes so that no byte is ever lost.
#include "text/gbk.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lange::text {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of `in` as is valid; returns the number of bytes consumed. Stops at the
  // first invalid or incomplete sequence.
  size_t Convert(std::string_view in, std::string& out) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[8192];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - inLeft;
  }

 private:
  iconv_t handle_;
};

Converter& Decoder() {
  thread_local Converter decoder(kUtf16, "GB18030");
  return decoder;
}

Converter& Encoder() {
  thread_local Converter encoder("GB18030", kUtf16);
  return encoder;
}

std::string_view BytesOf(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t)};
}

void AppendUnits(std::u16string& out, const std::string& bytes) {
  const size_t n = bytes.size() / sizeof(char16_t);
  const size_t at = out.size();
  out.resize(at + n);
  std::memcpy(out.data() + at, bytes.data(), n * sizeof(char16_t));
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsEscape(char32_t c) { return c >= kRawByteEscape && c <= kRawByteEscape + 0xFF; }

// Decodes `bytes` as a whole when every character in it encodes back to its own bytes.
bool DecodeExactly(std::string_view bytes, std::u16string& out) {
  thread_local std::string units, back;
  units.clear();
  if (Decoder().Convert(bytes, units) != bytes.size()) return false;
  back.clear();
  if (Encoder().Convert(units, back) != units.size() || back != bytes) return false;
  AppendUnits(out, units);
  return true;
}

// The bytes of one GB18030 character at `at`, judged by their shape alone: 1, 2 or 4.
size_t UnitLength(std::string_view s, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x81 || lead > 0xFE || at + 1 >= s.size()) return 1;
  const unsigned char second = byte(at + 1);
  if (second >= 0x30 && second <= 0x39) {
    if (at + 3 < s.size() && byte(at + 2) >= 0x81 && byte(at + 2) <= 0xFE && byte(at + 3) >= 0x30 &&
        byte(at + 3) <= 0x39) {
      return 4;
    }
    return 1;
  }
  return (second >= 0x40 && second != 0x7F && second != 0xFF) ? 2 : 1;
}

// Character by character: a character is kept only when it encodes back to its own bytes;
// otherwise its bytes become escapes (a stray lead byte alone, so what follows it resyncs).
void DecodeByCharacter(std::string_view bytes, std::u16string& out) {
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t length = UnitLength(bytes, at);
    const std::string_view unit = bytes.substr(at, length);
    if (length == 1 && static_cast<unsigned char>(unit[0]) < 0x80) {
      out.push_back(static_cast<char16_t>(unit[0]));
    } else if (!DecodeExactly(unit, out)) {
      for (unsigned char b : unit) out.push_back(static_cast<char16_t>(kRawByteEscape + b));
    }
    at += length;
  }
}

// Pieces end after a byte below 0x30, which is never the second or later byte of a
// character, so each piece can be decoded on its own and an odd character costs only its
// piece the slow way.
size_t PieceEnd(std::string_view s, size_t at) {
  constexpr size_t kPiece = 4096;
  for (size_t i = std::min(s.size(), at + kPiece); i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) < 0x30) return i + 1;
  }
  return s.size();
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at `at`, surrogates included; returns its length, or 0 when the
// bytes there are no well-formed sequence.
size_t DecodeUtf8(std::string_view s, size_t at, char32_t& cp) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(at);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) {
  std::u16string out;
  out.reserve(gbk.size());
  size_t at = 0;
  while (at < gbk.size()) {
    const size_t end = PieceEnd(gbk, at);
    const std::string_view piece = gbk.substr(at, end - at);
    bool ascii = true;
    for (unsigned char b : piece) ascii = ascii && b < 0x80;
    if (ascii) {
      for (unsigned char b : piece) out.push_back(b);
    } else if (!DecodeExactly(piece, out)) {
      DecodeByCharacter(piece, out);
    }
    at = end;
  }
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  size_t runStart = 0;
  auto flush = [&](size_t end) {
    if (end > runStart) Encoder().Convert(BytesOf(utf16.substr(runStart, end - runStart)), out);
  };
  size_t at = 0;
  while (at < utf16.size()) {
    const char16_t c = utf16[at];
    if (c < 0x80) {
      ++at;
    } else if (IsHighSurrogate(c) && at + 1 < utf16.size() && IsLowSurrogate(utf16[at + 1])) {
      at += 2;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      flush(at);
      if (IsEscape(c)) out.push_back(static_cast<char>(c - kRawByteEscape));
      runStart = ++at;
    } else {
      ++at;
    }
  }
  flush(at);
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  const std::u16string units = GbkToUtf16(gbk);
  std::string out;
  out.reserve(units.size() * 3 / 2);
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(c, out);
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  thread_local Converter encoder("GB18030", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  size_t runStart = 0;
  size_t at = 0;
  auto flush = [&](size_t end) {
    if (end > runStart) {
      std::string_view run = utf8.substr(runStart, end - runStart);
      size_t done = encoder.Convert(run, out);
      // Everything in a run is valid UTF-8 of an encodable code point; GB18030 holds all of
      // Unicode, so a shortfall would mean a broken iconv. Keep the bytes rather than drop them.
      if (done < run.size()) out.append(run.substr(done));
    }
  };
  while (at < utf8.size()) {
    char32_t cp = 0;
    size_t length = DecodeUtf8(utf8, at, cp);
    if (length == 0 || IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      flush(at);
      if (length != 0 && IsEscape(cp)) {
        out.push_back(static_cast<char>(cp - kRawByteEscape));
      } else {
        out.append(utf8.substr(at, length == 0 ? 1 : length));
      }
      at += length == 0 ? 1 : length;
      runStart = at;
    } else {
      at += length;
    }
  }
  flush(at);
  return out;
}

std::string Gbk(std::string_view utf8Literal) { return Utf8ToGbk(utf8Literal); }

}  // namespace lange::text
