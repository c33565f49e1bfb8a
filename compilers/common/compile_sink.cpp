#include "compilers/common/compile_sink.h"

namespace lx {

// Defined here so that the class's virtual table has one home.
CompileSink::~CompileSink() = default;

}  // namespace lx
