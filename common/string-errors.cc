// The throw helpers that node-addon-api's inline std::string and allocator
// code calls. libstdc++ keeps them in one object that carries every standard
// exception class and a second, copy-on-write string implementation (about
// 60 KB); defining the three used here keeps that object out of the image.
//
// std::bad_alloc is thrown as libstdc++ throws it. The two string failures,
// construction from a null pointer and a length beyond max_size(), would throw
// std::logic_error and std::length_error, which may not unwind into host
// frames: each ends the process here, reporting the error's type and message
// as the terminate handler would. The addons' error guards catch Napi::Error
// alone. node-addon-api's one catch-all, in Error::Message around reading the
// error's message into a std::string, would swallow a length_error and leave
// the message empty; it could only meet one for a message longer than
// max_size(), which no JavaScript string is.

#include <cstdlib>
#include <new>

#include "write-stderr.h"

namespace {

[[noreturn]] void Terminate(const char* type, const char* message) {
  WriteStderr("terminate called after a ");
  WriteStderr(type);
  WriteStderr(": ");
  WriteStderr(message);
  WriteStderr("\n");
  std::abort();
}

}  // namespace

namespace std {

void __throw_bad_alloc() {
  throw bad_alloc();
}

void __throw_logic_error(const char* message) {
  Terminate("std::logic_error", message);
}

void __throw_length_error(const char* message) {
  Terminate("std::length_error", message);
}

}  // namespace std
