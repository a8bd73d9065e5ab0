// The ANSI code page natively: iconv's CP936 (GBK), as Windows' code page 936.
#include <iconv.h>

#include <cerrno>

#include "base/text.h"

namespace ssz {

namespace {
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; each unit of `unit` bytes that cannot be converted is replaced by
  // `fallback` and skipped, so the rest of the text survives.
  std::string Run(std::string_view in, size_t unit, std::string_view fallback) const {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[4096];
    while (left > 0) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      const size_t rc = iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, dst - buffer);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.append(fallback);
        const size_t skip = left < unit ? left : unit;
        src += skip;
        left -= skip;
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};
}  // namespace

std::string ToAnsi(TextView text) {
  static const Converter encoder("CP936", "UTF-16LE");
  std::string in;
  in.reserve(text.size() * 2);
  for (char16_t c : text) {
    in += static_cast<char>(c & 0xFF);
    in += static_cast<char>(c >> 8);
  }
  return encoder.Run(in, 2, "?");
}

Text FromAnsi(std::string_view ansi) {
  static const Converter decoder("UTF-16LE", "CP936");
  const std::string bytes = decoder.Run(ansi, 1, std::string("?\0", 2));
  Text out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return out;
}

}  // namespace ssz
