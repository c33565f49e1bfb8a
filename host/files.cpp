/*
 * Implements path helpers that treat '/' as the only separator, a whole-file reader built on
 * TFileStream, and an atomic replace. The replace writes a temporary sibling, flushes it and
 * renames it over the target.
 */
#include "host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/errors.h"
#include "host/streams.h"

namespace lx {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) { return IsRegularFile(path); }

static std::size_t name_start(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string ChangeFileExt(const std::string& path, std::string_view ext) {
  const std::size_t start = name_start(path);
  const std::size_t dot = path.find_last_of('.');
  // Only a dot inside the last name part counts, so "a.d/file" with ".bak" gives "a.d/file.bak"
  // and "a/b.txt" gives "a/b.bak".
  const std::string stem = (dot != std::string::npos && dot >= start) ? path.substr(0, dot) : path;
  return stem + std::string(ext);
}

std::string ExtractFileDir(const std::string& path) {
  const std::size_t start = name_start(path);
  if (start == 0) return "";
  // "/a" gives "/", "x/y/z" gives "x/y", and a bare name gives an empty text.
  return start == 1 ? "/" : path.substr(0, start - 1);
}

std::string ExtractFileName(const std::string& path) { return path.substr(name_start(path)); }

std::string ReadFileBytes(const std::string& path) {
  TFileStream f(path, fmOpenRead);
  std::string bytes;
  char chunk[1 << 16];
  for (std::size_t n; (n = f.Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, n);
  return bytes;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string dir = ExtractFileDir(path);
  // The temporary file sits in the target's directory, so the rename stays on one file system and
  // replaces the target in one step; readers see the old or the new content.
  std::string tmpl = (dir.empty() ? std::string(".") : dir) + "/." + ExtractFileName(path) + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  struct stat st {};
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { ok = false; break; }
    done += std::size_t(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(name.data(), path.c_str()) != 0) {
    // errno is saved before unlink, which may overwrite it.
    const int err = errno;
    ::unlink(name.data());
    throw EWriteError("Cannot write file \"" + path + "\". " + std::strerror(err));
  }
}

}  // namespace lx
