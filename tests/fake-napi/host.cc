/*
 * Keeps the fake host's state: its values, the call log, the single armed fault and the registered
 * modules. An API function that works on a host starts in Enter, which logs it and may make it
 * fail, and normally finishes in Leave, which writes the status into the newest log entry and the
 * last error info. Handles are addresses of deque elements, which stay put as more are appended.
 * Registrations live outside any Host, because modules register while they load.
 */
#include "fake-napi.h"

#include <algorithm>

namespace fake_napi {

// In the body: the values live in a member declared after these.
Host::Host() {
  undefined = New(Kind::kUndefined);
  boolean_true = New({Kind::kBoolean, true});
  boolean_false = New({Kind::kBoolean, false});
}

std::vector<std::string> Host::CallNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls_) {
    names.push_back(call.function);
  }
  return names;
}

void Host::FailNthCall(size_t n, Fault fault) {
  armed_ = ArmedFault{std::nullopt, n, fault};
  failed_call_.reset();
}

void Host::FailCall(std::string function, size_t k, Fault fault) {
  armed_ = ArmedFault{std::move(function), k, fault};
  failed_call_.reset();
}

size_t Host::LiveReferences() const {
  return std::count_if(references.begin(), references.end(),
                       [](const Reference& reference) { return !reference.deleted; });
}

void Host::Collect(napi_value object) {
  // Marked before the finalizer runs, so that a reference read inside it already gives null.
  Deref(object)->collected = true;
  RunFinalizer(object);
}

void Host::RunFinalizer(napi_value object) {
  Value* value = Deref(object);
  if (!value->wrap) {
    return;
  }
  // The wrap stays in place while its finalizer runs, so that the finalizer
  // can still remove it.
  Value::Wrap wrap = *value->wrap;
  wrap.finalize(env(), wrap.native, wrap.hint);
  value->wrap.reset();
}

napi_status Host::Enter(napi_env env,
                        const char* function,
                        std::initializer_list<const void*> args,
                        Host** host) {
  *host = reinterpret_cast<Host*>(env);
  if (*host == nullptr) {
    return napi_invalid_arg;
  }
  Host& self = **host;
  self.calls_.push_back({function, args, napi_ok});
  bool counted = self.armed_ && (!self.armed_->function || *self.armed_->function == function);
  // With remaining at 2, the first matching call lowers it to 1 and goes on; the second reaches 0
  // and fails.
  if (!counted || --self.armed_->remaining != 0) {
    return napi_ok;
  }
  // Copied first, since the reset destroys the armed fault; disarming makes it fire once.
  Fault fault = self.armed_->fault;
  self.armed_.reset();
  self.failed_call_ = function;
  if (fault.exception != nullptr) {
    self.pending_exception = fault.exception;
  }
  return self.Leave(fault.status, fault.message);
}

napi_status Host::Leave(napi_status status, const char* message) {
  calls_.back().status = status;
  last_error = {};
  last_error.error_code = status;
  last_error.error_message = message;
  return status;
}

napi_value Host::New(Value value) {
  values_.push_back(std::move(value));
  return reinterpret_cast<napi_value>(&values_.back());
}

namespace {

std::vector<const napi_module*>& RegistrationList() {
  // Built on first use, so a constructor function that registers during loading finds a ready
  // list.
  static std::vector<const napi_module*> list;
  return list;
}

}  // namespace

const std::vector<const napi_module*>& Registrations() {
  return RegistrationList();
}

}  // namespace fake_napi

extern "C" void napi_module_register(napi_module* mod) {
  fake_napi::RegistrationList().push_back(mod);
}
