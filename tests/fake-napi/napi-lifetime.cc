// References, handle scopes and wraps.

#include "fake-napi.h"

using fake_napi::Host;
using fake_napi::Value;

namespace {

constexpr const char* kInvalidArg = "Invalid argument";

// A reference handle is the address of its record in the host's deque. Deleting one just sets a
// flag, so a stale handle can still be recognised.
Host::Reference* ReferenceOf(napi_ref ref) {
  return reinterpret_cast<Host::Reference*>(ref);
}

// Serves both scope types, which differ in the handle type and the escapable flag. The record's
// address is at once the handle given out and the entry on the stack of open scopes; closing pops
// the stack but leaves the record in the deque.
template <typename Handle>
napi_status OpenScope(napi_env env, const char* function, bool escapable, Handle* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, function, {}, &host)) return injected;
  if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  host->scopes.push_back({escapable});
  // This pointer stays good because appending to a deque does not move its elements; a vector
  // could reallocate and leave the open entries dangling.
  host->open_scopes.push_back(&host->scopes.back());
  *result = reinterpret_cast<Handle>(&host->scopes.back());
  // Logged as an output, so a test can match the scope opened here with the one passed to the
  // closing call.
  host->Output(*result);
  return host->Leave(napi_ok);
}

// Scopes close innermost first, each with the function that opened its kind.
template <typename Handle>
napi_status CloseScope(napi_env env, const char* function, bool escapable, Handle scope) {
  Host* host;
  if (napi_status injected = Host::Enter(env, function, {scope}, &host)) return injected;
  // The empty test must come first, as back() needs an element. If A is opened and then B, closing
  // A first gives a mismatch and leaves both open; so does closing B with the function for the
  // other kind.
  if (host->open_scopes.empty() || host->open_scopes.back() != reinterpret_cast<Host::Scope*>(scope) ||
      host->open_scopes.back()->escapable != escapable) {
    return host->Leave(napi_handle_scope_mismatch, "Invalid handle scope usage");
  }
  host->open_scopes.pop_back();
  return host->Leave(napi_ok);
}

}  // namespace

extern "C" {

// Like Node-API before version 10: objects only. The count is not kept: only
// Collect makes a target go away.
napi_status napi_create_reference(napi_env env, napi_value value, uint32_t, napi_ref* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {value}, &host)) return injected;
  // IsObject goes by the order of Kind, so errors and buffers pass as well as plain objects, while
  // strings, booleans and undefined are refused.
  if (value == nullptr || !host->Deref(value)->IsObject() || result == nullptr) {
    return host->Leave(napi_invalid_arg, kInvalidArg);
  }
  host->references.push_back({host->Deref(value)});
  *result = reinterpret_cast<napi_ref>(&host->references.back());
  host->Output(*result);
  return host->Leave(napi_ok);
}

napi_status napi_delete_reference(napi_env env, napi_ref ref) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {ref}, &host)) return injected;
  // The record outlives its deletion, which lets a second delete of the same reference be reported
  // as an invalid argument.
  if (ref == nullptr || ReferenceOf(ref)->deleted) return host->Leave(napi_invalid_arg, kInvalidArg);
  ReferenceOf(ref)->deleted = true;
  return host->Leave(napi_ok);
}

// A collected target gives no object back: the result is null.
napi_status napi_get_reference_value(napi_env env, napi_ref ref, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {ref}, &host)) return injected;
  // A deleted reference is an error, whereas a collected target is not: that case returns napi_ok
  // with a null handle, so callers must check both the status and the result.
  if (ref == nullptr || ReferenceOf(ref)->deleted || result == nullptr) {
    return host->Leave(napi_invalid_arg, kInvalidArg);
  }
  Value* target = ReferenceOf(ref)->target;
  *result = target->collected ? nullptr : reinterpret_cast<napi_value>(target);
  return host->Leave(napi_ok);
}

napi_status napi_open_handle_scope(napi_env env, napi_handle_scope* result) {
  return OpenScope(env, __func__, false, result);
}

napi_status napi_close_handle_scope(napi_env env, napi_handle_scope scope) {
  return CloseScope(env, __func__, false, scope);
}

napi_status napi_open_escapable_handle_scope(napi_env env, napi_escapable_handle_scope* result) {
  return OpenScope(env, __func__, true, result);
}

napi_status napi_close_escapable_handle_scope(napi_env env, napi_escapable_handle_scope scope) {
  return CloseScope(env, __func__, true, scope);
}

napi_status napi_escape_handle(napi_env env,
                               napi_escapable_handle_scope scope,
                               napi_value escapee,
                               napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {scope, escapee}, &host)) return injected;
  auto* escapable = reinterpret_cast<Host::Scope*>(scope);
  if (escapable == nullptr || !escapable->escapable || result == nullptr) {
    return host->Leave(napi_invalid_arg, kInvalidArg);
  }
  // One escape per scope: a second attempt gets its own status and leaves the result untouched.
  if (escapable->escaped) return host->Leave(napi_escape_called_twice, "escape_handle called twice");
  // The handle passes through unchanged, because values here belong to the host and not to a
  // scope.
  escapable->escaped = true;
  *result = escapee;
  return host->Leave(napi_ok);
}

napi_status napi_wrap(napi_env env,
                      napi_value js_object,
                      void* native_object,
                      napi_finalize finalize_cb,
                      void* finalize_hint,
                      napi_ref* result) {
  Host* host;
  // The finalizer is missing from the logged inputs because a function pointer does not convert
  // implicitly to const void*.
  if (napi_status injected = Host::Enter(env, __func__, {js_object, native_object, finalize_hint}, &host)) {
    return injected;
  }
  if (js_object == nullptr || !host->Deref(js_object)->IsObject()) {
    return host->Leave(napi_object_expected, "An object was expected");
  }
  Value* object = host->Deref(js_object);
  // An object holds one wrap at a time. Another is accepted after napi_remove_wrap, or once the
  // finalizer has run and the wrap has been cleared.
  if (object->wrap || finalize_cb == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  object->wrap = Value::Wrap{native_object, finalize_cb, finalize_hint};
  // The reference is optional: with a null result none is created, and LiveReferences does not
  // change.
  if (result != nullptr) {
    host->references.push_back({object});
    *result = reinterpret_cast<napi_ref>(&host->references.back());
    host->Output(*result);
  }
  return host->Leave(napi_ok);
}

napi_status napi_remove_wrap(napi_env env, napi_value js_object, void** result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {js_object}, &host)) return injected;
  if (js_object == nullptr || !host->Deref(js_object)->IsObject()) {
    return host->Leave(napi_object_expected, "An object was expected");
  }
  Value* object = host->Deref(js_object);
  if (!object->wrap) return host->Leave(napi_invalid_arg, kInvalidArg);
  // Hands the native pointer back without running the finalizer, so releasing the native object is
  // now up to the caller.
  if (result != nullptr) *result = object->wrap->native;
  // From here on RunFinalizer finds no wrap and returns at once, even if the object is collected
  // later.
  object->wrap.reset();
  return host->Leave(napi_ok);
}

}  // extern "C"
