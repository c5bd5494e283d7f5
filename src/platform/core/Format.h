#pragma once
// A small "{}" formatter (the toolchain's standard library has no <format>).
// Each "{}" takes the next argument, printed with operator<<; "{{" and "}}"
// stand for literal braces.
#include <sstream>
#include <string>
#include <string_view>

namespace lf::platform {

namespace detail {
inline void formatRest(std::ostringstream& out, std::string_view fmt) {
  for (size_t i = 0; i < fmt.size(); ++i) {
    if ((fmt[i] == '{' || fmt[i] == '}') && i + 1 < fmt.size() && fmt[i + 1] == fmt[i]) ++i;
    out << fmt[i];
  }
}
template <class T, class... Rest>
void formatRest(std::ostringstream& out, std::string_view fmt, const T& first, const Rest&... rest) {
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if ((c == '{' || c == '}') && i + 1 < fmt.size() && fmt[i + 1] == c) {
      out << c;
      ++i;
    } else if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out << first;
      formatRest(out, fmt.substr(i + 2), rest...);
      return;
    } else {
      out << c;
    }
  }
}
}  // namespace detail

template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
  std::ostringstream out;
  detail::formatRest(out, fmt, args...);
  return out.str();
}

}  // namespace lf::platform
