// Exceptions standing for the platform's errors. The library raises none of its own;
// these come from the host layer (streams, files, lists, conversions) and pass to callers.
#pragma once
#include <stdexcept>
#include <string>

namespace lx {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
// A stream delivered fewer bytes than an exact-size read asked for.
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
  using EStreamError::EStreamError;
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
class EStringListError : public Exception {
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
