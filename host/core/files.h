// File-system helpers of the platform: existence tests, path pieces, whole-file reads,
// and atomic replacement of a file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lx {

bool FileExists(const std::string& path);                                  // a regular file is there
bool IsRegularFile(const std::string& path);                               // alias kept for open checks
std::string ChangeFileExt(const std::string& path, std::string_view ext);  // ext with its dot
std::string ExtractFileDir(const std::string& path);
std::string ExtractFilePath(const std::string& path);  // the directory with its trailing '/'
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);  // with its dot; empty when none
bool DirectoryExists(const std::string& path);

// Names (not paths) of the regular files in dir that match mask ("*" any run of
// characters, "?" one), compared without regard to ASCII case, sorted by name. A
// directory that cannot be read lists nothing.
std::vector<std::string> FindFiles(const std::string& dir, std::string_view mask);
bool MatchesMask(std::string_view name, std::string_view mask);

// The file a path names on a file system that ignores letter case: path itself when a
// regular file is there, else the first (by sorted name) regular file of its directory
// whose name equals path's name without regard to ASCII case; empty when none.
std::string FindFileAnyCase(const std::string& path);

// Reads a whole file; raises EFOpenError when it cannot be opened, EReadError on failure.
std::string ReadFileBytes(const std::string& path);
// Reads everything that path gives until its end, whatever readable thing it names: a
// regular file, a pipe or FIFO, /dev/stdin, a shell's <(...). Raises EFOpenError for a
// directory or what cannot be opened, EReadError on failure.
std::string ReadStreamBytes(const std::string& path);

// Writes the bytes to a sibling file, flushes it and renames it over path, so readers
// see the old or the new content, never a mixture. A symbolic link is followed: the link
// stays and its target gets the bytes. Temporaries that earlier saves of the same file
// left behind when they were killed are removed (only names of its own pattern, some
// minutes old, that no save holds). Raises EFCreateError or EWriteError and leaves any
// existing file untouched on failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Serialises the read-change-replace cycles that processes run on one file: an exclusive
// lock on a companion file "." + name + ".lxlock" beside the file a path finally names
// (links followed, as WriteFileAtomically does), held while the object lives. The
// companion stays in place, since removing it would let two savers lock different files.
// Where it cannot be created (a read-only or missing directory) nothing is locked: the
// save itself then fails and says why.
class FileSaveLock {
 public:
  explicit FileSaveLock(const std::string& path);
  ~FileSaveLock();
  FileSaveLock(const FileSaveLock&) = delete;
  FileSaveLock& operator=(const FileSaveLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace lx
