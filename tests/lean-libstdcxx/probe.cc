// lean-libstdcxx-probe CASE: runs one failure that ends in the addons' lean
// stand-ins for libstdc++'s terminate handler and string throw helpers; the
// test reads what the process reported before it ended.

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

namespace {

// Derived from std::exception alone: std::runtime_error would bring back the
// libstdc++ objects that the stand-ins keep out.
struct AddonFailure : std::exception {
  const char* what() const noexcept override { return "lost on the way to the host"; }
};

struct NotAStdException {};

[[noreturn]] void ThrowAddonFailure() {
  throw AddonFailure();
}

[[noreturn]] void ThrowNotAStdException() {
  throw NotAStdException();
}

// An exception that leaves a noexcept function ends in std::terminate, as it
// would on reaching a host's frames.
void CallWithoutUnwinding(void (*function)()) noexcept {
  function();
}

// volatile keeps the compiler from seeing the failures coming.
const char* volatile null_text = nullptr;
volatile std::size_t too_long = std::string().max_size() + 1;

int Run(const char* name) {
  if (std::strcmp(name, "uncaught-std-exception") == 0) {
    CallWithoutUnwinding(ThrowAddonFailure);
  } else if (std::strcmp(name, "uncaught-other-exception") == 0) {
    CallWithoutUnwinding(ThrowNotAStdException);
  } else if (std::strcmp(name, "terminate-without-exception") == 0) {
    std::terminate();
  } else if (std::strcmp(name, "string-from-null") == 0) {
    std::string text(null_text);
  } else if (std::strcmp(name, "string-too-long") == 0) {
    std::string text;
    text.reserve(too_long);
  } else if (std::strcmp(name, "allocation-too-large") == 0) {
    try {
      static_cast<void>(std::allocator<char>().allocate(too_long));
    } catch (const std::bad_alloc&) {
      std::puts("caught std::bad_alloc");
      return 0;
    }
  } else {
    std::printf("unknown case %s\n", name);
    return 2;
  }
  std::puts("the failure did not end the process");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return argc == 2 ? Run(argv[1]) : 2;
}
