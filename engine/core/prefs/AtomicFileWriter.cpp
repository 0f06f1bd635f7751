/*
 * Writes the new contents to a temporary file, flushes it, and only then renames it over the
 * target. Failures before or at the rename remove the temporary file and leave the target
 * untouched. The directory is flushed last, so an error from that stage comes back when the new
 * contents are already in place.
 */
#include "core/prefs/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace redline {

namespace {

// Reads errno, so call it straight after the failed call, before another one can overwrite it.
std::string Failure(const char* action, const std::filesystem::path& path) {
  return std::string("cannot ") + action + " " + path.string() + ": " +
         std::error_code(errno, std::generic_category()).message();
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept only part: if 4 of 10 bytes go out, the loop continues with the other 6.
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

// temporary is built from target, so target must stay declared first in the class. Sharing a
// directory keeps both on one filesystem, which rename needs.
AtomicFileWriter::AtomicFileWriter(std::filesystem::path target_)
    : target(std::move(target_)), temporary(target.string() + ".tmp") {}

std::optional<std::string> AtomicFileWriter::Write(std::string_view contents) const {
  // Owner-only: the file may hold the player's name.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failure("create", temporary);

  std::optional<std::string> error;
  if (!WriteAll(fd, contents)) {
    error = Failure("write", temporary);
  } else if (::fsync(fd) != 0) {
    error = Failure("flush", temporary);
  }
  // Closes on every path, but keeps the earlier error since that is the cause.
  if (::close(fd) != 0 && !error) error = Failure("close", temporary);
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = Failure("replace", target);
  }
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }

  // Without this the rename itself may not survive a power loss.
  std::filesystem::path directory = target.parent_path();
  // A bare file name has no parent path; it lives in the current directory.
  if (directory.empty()) directory = ".";
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Failure("open", directory);
  if (::fsync(dirFd) != 0) error = Failure("flush", directory);
  ::close(dirFd);
  return error;
}

}  // namespace redline
