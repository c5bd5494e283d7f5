/*
 * Checks an address, then starts the opener program on it as a separate process. IsOpenableUrl
 * judges the text alone and runs before anything is spawned, so a refused address starts no
 * process. The child is waited for on a detached thread.
 */
#include "platform/app/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace lf::platform {

namespace {
// `prefix` must be given in lower case, since only `s` is lowered.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return fail("only http and https addresses are opened");
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return fail("the address holds a space or a control character");
  // The host runs to the first slash, question mark or hash, and keeps a port if there is one.
  // Without such a delimiter the length is npos - rest, still more than what is left, so substr
  // stops at the end.
  const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (host.empty() || host.front() == '-') return fail("the address names no host");
  return true;
}

std::string UrlOpener() {
  // A variable set to an empty string counts as unset.
  const char* custom = std::getenv("LIGHTFINGERS_OPENER");
  return custom && *custom ? custom : "xdg-open";
}

bool OpenUrl(std::string_view url) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Error("OpenUrl: refused \"{}\": {}", url, why);
    return false;
  }
  const std::string opener = UrlOpener();
  std::string address(url);
  std::vector<char*> argv = {const_cast<char*>(opener.c_str()), address.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. `opener` and `address` own the bytes
  // argv points to, so both must outlive this call.
  const int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Error("OpenUrl: could not start {} for \"{}\" (error {})", opener, url, rc);
    return false;
  }
  // Reaped on the side so the game never waits for the browser.
  std::thread([pid] {
    // Without this wait the finished child would stay a zombie for as long as the game runs.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  Log::Debug("OpenUrl: {} {}", opener, url);
  return true;
}

}  // namespace lf::platform
