// GBK <-> UTF-8 through glibc iconv, with raw-byte escapes so that no byte is ever lost.
#include "text/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace lange::text {
namespace {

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
    char buffer[4096];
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

// Decodes one UTF-8 sequence at `at`; returns its length, or 0 when the bytes there are no
// valid sequence.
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
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  thread_local Converter decoder("UTF-8", "GB18030");
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  size_t at = 0;
  while (at < gbk.size()) {
    at += decoder.Convert(gbk.substr(at), out);
    if (at < gbk.size()) {
      AppendUtf8(kRawByteBase + static_cast<unsigned char>(gbk[at]), out);
      ++at;
    }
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
    if (length == 0) {
      flush(at);
      out.push_back(utf8[at]);
      ++at;
      runStart = at;
    } else if (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF) {
      flush(at);
      out.push_back(static_cast<char>(cp - kRawByteBase));
      at += length;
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
