// A compact stand-in for libstdc++'s verbose terminate handler. Defining it
// here keeps the original, and the C++ demangler that it drags in (about
// 70 KB), out of the image. Like the original, it reports that an exception
// ended the process, with its type (as the mangled name) and, for a
// std::exception, its what(), then aborts.

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "write-stderr.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) {
    WriteStderr("terminate called without an active exception\n");
    std::abort();
  }
  WriteStderr("terminate called after throwing an instance of '");
  WriteStderr(type->name());
  WriteStderr("'\n");
  try {
    throw;
  } catch (const std::exception& error) {
    WriteStderr("  what():  ");
    WriteStderr(error.what());
    WriteStderr("\n");
  } catch (...) {
  }
  std::abort();
}

}  // namespace __gnu_cxx
