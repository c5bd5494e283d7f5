#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf::platform {

namespace {
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
  Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    error = errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return false;
  }
  if (size_t(st.st_size) > maxBytes) {
    error = "too large (" + std::to_string(st.st_size) + " bytes; the limit is " + std::to_string(maxBytes) + ")";
    return false;
  }
  std::string out;
  out.reserve(size_t(st.st_size));
  char buffer[1 << 16];
  // The file may grow while it is read: the limit holds for what is read.
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    if (out.size() + size_t(n) > maxBytes) {
      error = "too large (more than " + std::to_string(maxBytes) + " bytes)";
      return false;
    }
    out.append(buffer, size_t(n));
  }
  text = std::move(out);
  return true;
}

}  // namespace lf::platform
