// Errors, the last error info, the pending exception and fatal errors.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fake-napi.h"

using fake_napi::Host;
using fake_napi::Kind;
using fake_napi::Value;

namespace {

// Shared by both error creators. The caller passes its own name, so the call log and FailCall see
// the public function and not this helper.
napi_status CreateError(napi_env env,
                        const char* function,
                        Kind kind,
                        napi_value code,
                        napi_value msg,
                        napi_value* result) {
  Host* host;
  // napi_ok is zero, so any other status from Enter counts as true and ends the call before it has
  // any effect. The other functions here use the same test.
  if (napi_status injected = Host::Enter(env, function, {code, msg}, &host)) return injected;
  auto is_string = [&](napi_value value) { return host->Deref(value)->kind == Kind::kString; };
  // The null tests come first because is_string dereferences its argument. A message is required,
  // while a null code is accepted and leaves the error without a "code" property.
  if (msg == nullptr || !is_string(msg) || (code != nullptr && !is_string(code))) {
    return host->Leave(napi_string_expected, "A string was expected");
  }
  if (result == nullptr) return host->Leave(napi_invalid_arg, "Invalid argument");
  Value error(kind);
  // Stored as an ordinary property, so reading "message" gives back the same handle that was
  // passed in.
  error.properties["message"] = msg;
  if (code != nullptr) error.properties["code"] = code;
  *result = host->New(std::move(error));
  return host->Leave(napi_ok);
}

}  // namespace

extern "C" {

napi_status napi_create_error(napi_env env, napi_value code, napi_value msg, napi_value* result) {
  return CreateError(env, __func__, Kind::kError, code, msg, result);
}

napi_status napi_create_type_error(napi_env env, napi_value code, napi_value msg, napi_value* result) {
  return CreateError(env, __func__, Kind::kTypeError, code, msg, result);
}

// Like Node, reports the last error without resetting it.
napi_status napi_get_last_error_info(napi_env env, const napi_extended_error_info** result) {
  Host* host;
  // Enter leaves last_error alone unless the fault hits, so the info still describes the call
  // before this one.
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  if (result == nullptr) return host->Leave(napi_invalid_arg, "Invalid argument");
  *result = &host->last_error;
  // Returns without Leave, which would overwrite the info just handed out. The pointer refers to
  // the host's own record, so a later call changes what it shows.
  return napi_ok;
}

napi_status napi_throw(napi_env env, napi_value error) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {error}, &host)) return injected;
  // The first exception is kept; a second throw is refused until the pending one has been cleared.
  if (host->pending_exception != nullptr) return host->Leave(napi_pending_exception, "An exception is pending");
  if (error == nullptr) return host->Leave(napi_invalid_arg, "Invalid argument");
  host->pending_exception = error;
  return host->Leave(napi_ok);
}

napi_status napi_is_exception_pending(napi_env env, bool* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  if (result == nullptr) return host->Leave(napi_invalid_arg, "Invalid argument");
  *result = host->pending_exception != nullptr;
  return host->Leave(napi_ok);
}

napi_status napi_get_and_clear_last_exception(napi_env env, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  // With nothing pending the call still succeeds and gives undefined.
  if (result == nullptr) return host->Leave(napi_invalid_arg, "Invalid argument");
  *result = host->pending_exception != nullptr ? host->pending_exception : host->undefined;
  host->pending_exception = nullptr;
  return host->Leave(napi_ok);
}

// As Node does: the location and the message on stderr, then abort.
void napi_fatal_error(const char* location, size_t location_len, const char* message, size_t message_len) {
  // The length is cleared along with the pointer: a null location with length 5 would otherwise
  // read past the empty string.
  if (location == nullptr) location = "", location_len = 0;
  if (message == nullptr) message = "", message_len = 0;
  if (location_len == NAPI_AUTO_LENGTH) location_len = std::strlen(location);
  if (message_len == NAPI_AUTO_LENGTH) message_len = std::strlen(message);
  // The precision bounds each read, so text with an explicit length needs no terminator.
  std::fprintf(stderr, "FATAL ERROR: %.*s %.*s\n", static_cast<int>(location_len), location,
               static_cast<int>(message_len), message);
  std::fflush(stderr);
  std::abort();
}

}  // extern "C"
