#pragma once
// Opens a web address in the desktop's browser. Only http and https
// addresses are opened, through the desktop's opener started directly
// with the address as its one argument (no shell sees it); anything else
// is refused and logged.
#include <string>
#include <string_view>

namespace lf::platform {

// Whether `url` is an http(s) address fit to hand to the opener: the
// scheme, a host, and no spaces or control characters. `why` says what is
// wrong otherwise.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

// Starts the opener without waiting for it; false (and a log line) when
// the address is refused or the opener cannot be started.
bool OpenUrl(std::string_view url);

// The program that opens addresses ("xdg-open" unless LIGHTFINGERS_OPENER
// names another, e.g. a script that records what it was given in tests).
std::string UrlOpener();

}  // namespace lf::platform
