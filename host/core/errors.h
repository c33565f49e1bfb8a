// Exceptions standing for the platform's errors. The library raises none of its own;
// these come from the host layer (streams, files, lists, conversions) and pass to callers.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace lx {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fault of the host's own machinery rather than of the program: a headless script that
// waits for input with nothing left to do, a scripted answer that does not fit. Event
// dispatch lets it pass instead of showing it as the program's error.
class EHostFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raised silently: the message loop swallows it without showing anything.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
// Errors of stored forms and of exact-size stream transfers.
class EFilerError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// A stream delivered fewer bytes than an exact-size read asked for, or a stored form
// could not be read.
class EReadError : public EFilerError {
 public:
  EReadError() : EFilerError("Stream read error") {}
  using EFilerError::EFilerError;
};
class EWriteError : public EFilerError {
 public:
  EWriteError() : EFilerError("Stream write error") {}
  using EFilerError::EFilerError;
};
// A stored form names a class that was never registered.
class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// A list was indexed outside its bounds (or a duplicate refused).
class EListError : public Exception {
 public:
  using Exception::Exception;
};
class EStringListError : public EListError {
 public:
  using EListError::EListError;
};
// index as a position in a list of count entries; E ("List index out of bounds (index)")
// outside 0 … count − 1.
template <class E = EListError>
std::size_t checked_index(int index, int count) {
  if (index < 0 || index >= count) throw E("List index out of bounds (" + std::to_string(index) + ")");
  return std::size_t(index);
}
// A component name that is not an identifier or is taken within its owner.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};
// Text-file input/output failed (a file that cannot be opened or read as text).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace lx
