#pragma once

// A fake Node-API host for native unit tests. It defines the napi_* functions
// that the addons call, records every call in order and can make any one call
// fail. napi_env is a Host; napi_value points at one of its Values, which live
// as long as the Host.

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake_napi {

enum class Kind { kUndefined, kBoolean, kString, kObject, kError, kTypeError, kBuffer };

struct Value {
  struct Wrap {
    void* native;
    napi_finalize finalize;
    void* hint;
  };

  Value(Kind kind, bool boolean = false) : kind(kind), boolean(boolean) {}

  Kind kind;
  bool boolean;                                  // kBoolean
  std::string string;                            // kString
  std::vector<uint8_t> bytes;                    // kBuffer
  std::map<std::string, napi_value> properties;  // object kinds
  std::optional<Wrap> wrap;                      // set by napi_wrap
  bool collected = false;                        // references to it give nothing back

  bool IsObject() const { return kind >= Kind::kObject; }
};

struct Call {
  std::string function;
  std::vector<const void*> args;  // the inputs other than env, then any outputs
  napi_status status;
};

// An injected failure: the call has no effect and returns `status`; the last
// error info carries `message` (none when null; like Node's messages it must
// outlive the host) and `exception`, if given, becomes the pending exception.
struct Fault {
  napi_status status = napi_generic_failure;
  const char* message = nullptr;
  napi_value exception = nullptr;
};

// What napi_get_cb_info reports for a callback; a null receiver is reported
// as a null `this`.
struct CallbackFrame {
  napi_value receiver = nullptr;
  std::vector<napi_value> arguments;
  void* data = nullptr;

  napi_callback_info info() { return reinterpret_cast<napi_callback_info>(this); }
};

class Host {
 public:
  Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  napi_env env() { return reinterpret_cast<napi_env>(this); }
  const Value& ValueOf(napi_value value) const { return *reinterpret_cast<const Value*>(value); }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<std::string> CallNames() const;
  void ClearCalls() { calls_.clear(); }

  // Arms one fault, replacing any other: the n-th call from now on, or the
  // k-th call of `function` from now on. FailedCall names the call that the
  // fault hit, if it fired.
  void FailNthCall(size_t n, Fault fault = {});
  void FailCall(std::string function, size_t k, Fault fault = {});
  void Disarm() { armed_.reset(); }
  std::optional<std::string> FailedCall() const { return failed_call_; }

  size_t LiveReferences() const;

  // As a garbage collection does: references to `object` give nothing back
  // any more, then its wrap's finalizer runs.
  void Collect(napi_value object);
  // Runs the wrap's finalizer of an object that is still alive, as a host
  // does when its environment ends.
  void RunFinalizer(napi_value object);

  // The host's state, which the napi_* functions of this library work on and
  // tests may read.
  struct Reference {
    Value* target;
    bool deleted = false;
  };
  struct Scope {
    bool escapable;
    bool escaped = false;
  };

  napi_value undefined;
  napi_value boolean_true;
  napi_value boolean_false;
  std::deque<Reference> references;
  std::deque<Scope> scopes;
  std::vector<Scope*> open_scopes;
  napi_value pending_exception = nullptr;
  napi_extended_error_info last_error{};

  // For the napi_* functions of this library. Enter starts a call on `env`:
  // records it and sets `host`; a status other than napi_ok (an unknown env,
  // or the armed fault hitting this call) is what the call returns at once.
  static napi_status Enter(napi_env env,
                           const char* function,
                           std::initializer_list<const void*> args,
                           Host** host);
  // Adds an output to the call being made.
  void Output(const void* result) { calls_.back().args.push_back(result); }
  // Ends the call being made with `status`, as the last error info reports;
  // `message` is a string literal.
  napi_status Leave(napi_status status, const char* message = nullptr);
  napi_value New(Value value);
  Value* Deref(napi_value value) { return reinterpret_cast<Value*>(value); }

 private:
  struct ArmedFault {
    std::optional<std::string> function;  // any function when empty
    size_t remaining;
    Fault fault;
  };

  std::deque<Value> values_;
  std::vector<Call> calls_;
  std::optional<ArmedFault> armed_;
  std::optional<std::string> failed_call_;
};

// Every descriptor handed to napi_module_register since the program started.
const std::vector<const napi_module*>& Registrations();

}  // namespace fake_napi
