#include "host/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/core/errors.h"
#include "host/core/streams.h"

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
  const std::string stem = (dot != std::string::npos && dot >= start) ? path.substr(0, dot) : path;
  return stem + std::string(ext);
}

std::string ExtractFileDir(const std::string& path) {
  const std::size_t start = name_start(path);
  if (start == 0) return "";
  return start == 1 ? "/" : path.substr(0, start - 1);
}

std::string ExtractFilePath(const std::string& path) { return path.substr(0, name_start(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(name_start(path)); }

std::string ExtractFileExt(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && dot >= name_start(path) ? path.substr(dot) : std::string();
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  // Greedy match with one point to come back to after the last '*'.
  std::size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::vector<std::string> FindFiles(const std::string& dir, std::string_view mask) {
  std::vector<std::string> names;
  const std::string base = dir.empty() ? "." : dir;
  DIR* d = ::opendir(base.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (MatchesMask(name, mask) && IsRegularFile(base + "/" + name)) names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string FindFileAnyCase(const std::string& path) {
  if (IsRegularFile(path)) return path;
  const std::string name = ExtractFileName(path);
  if (name.empty()) return {};
  // A name without wildcards is a mask that matches itself in any case.
  if (name.find_first_of("*?") != std::string::npos) return {};
  const std::vector<std::string> found = FindFiles(ExtractFileDir(path), name);
  return found.empty() ? std::string() : ExtractFilePath(path) + found.front();
}

std::string ReadFileBytes(const std::string& path) {
  TFileStream f(path, fmOpenRead);
  std::string bytes;
  char chunk[1 << 16];
  for (std::size_t n; (n = f.Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, n);
  return bytes;
}

std::string ReadStreamBytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw EFOpenError("Cannot open file \"" + path + "\". It is a directory");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw EReadError("Cannot read \"" + path + "\". " + std::strerror(error));
    }
    if (n == 0) break;
    bytes.append(chunk, std::size_t(n));
  }
  ::close(fd);
  return bytes;
}

namespace {

// The temporaries of a save are named "." + the file's name + kTempMark + six characters
// of mkstemp, so that a later save can tell its own leftovers from anybody's files.
constexpr std::string_view kTempMark = ".lxsave-";
constexpr std::size_t kTempRandom = 6;
// A temporary this old, that no process holds locked, was left by a save that died.
constexpr auto kStaleAfter = std::chrono::minutes(10);

// The file a path finally names: symbolic links are followed (relative ones from their
// own directory), so replacing it keeps the links. A dangling link names its target.
std::string follow_links(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::vector<char> target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0 || std::size_t(n) >= target.size())
      throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    const std::string link(target.data(), std::size_t(n));
    at = link.front() == '/' ? link : ExtractFilePath(at) + link;
  }
  throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(ELOOP));
}

bool is_temp_random(std::string_view s) {
  return s.size() == kTempRandom && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

// Removes the temporaries of earlier saves of the file named name in dir that died
// before renaming them: names of exactly our pattern, owned by us, older than
// kStaleAfter, and not locked by a save still at work.
void remove_stale_temporaries(const std::string& dir, const std::string& name) {
  const std::string prefix = "." + name + std::string(kTempMark);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry.size() != prefix.size() + kTempRandom || entry.substr(0, prefix.size()) != prefix ||
        !is_temp_random(entry.substr(prefix.size())))
      continue;
    const std::string full = dir + "/" + std::string(entry);
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const auto modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    if (now - modified >= kStaleAfter) stale.push_back(full);
  }
  ::closedir(d);
  for (const std::string& full : stale) {
    const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(full.c_str());
    ::close(fd);
  }
}

}  // namespace

FileSaveLock::FileSaveLock(const std::string& path) {
  std::string target;
  try {
    target = follow_links(path);
  } catch (const EFCreateError&) {
    return;  // a link loop: the save reports it
  }
  const std::string lock = ExtractFilePath(target) + "." + ExtractFileName(target) + ".lxlock";
  fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) fd_ = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // another user's: locks as well
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
}

FileSaveLock::~FileSaveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = follow_links(path);
  const std::string dir = ExtractFileDir(target).empty() ? std::string(".") : ExtractFileDir(target);
  remove_stale_temporaries(dir, ExtractFileName(target));
  std::string tmpl = dir + "/." + ExtractFileName(target) + std::string(kTempMark) + std::string(kTempRandom, 'X');
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  // Held while the temporary is written, so that no other save takes it for a stale one.
  ::flock(fd, LOCK_EX);
  struct stat st {};
  ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += std::size_t(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(name.data(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(name.data());
    throw EWriteError("Cannot write file \"" + path + "\". " + std::strerror(err));
  }
}

}  // namespace lx
