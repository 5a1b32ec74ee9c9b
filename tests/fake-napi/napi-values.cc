// Values, properties and callback information.

#include <algorithm>
#include <cstring>

#include "fake-napi.h"

using fake_napi::Host;
using fake_napi::Kind;
using fake_napi::Value;

namespace {

constexpr const char* kInvalidArg = "Invalid argument";
constexpr const char* kObjectExpected = "An object was expected";
constexpr const char* kStringExpected = "A string was expected";
constexpr const char* kNameExpected = "A string or symbol was expected";

// A null handle counts as not a string, so callers can pass unchecked handles and report the type
// error themselves.
bool IsString(Host* host, napi_value value) {
  return value != nullptr && host->Deref(value)->kind == Kind::kString;
}

bool IsObject(Host* host, napi_value value) {
  return value != nullptr && host->Deref(value)->IsObject();
}

// The checks of a property access; napi_ok to go on.
napi_status CheckPropertyAccess(Host* host, napi_value object, napi_value key, const void* result) {
  // The order decides which status is reported when several arguments are wrong: object, then key,
  // then result. Each refusal has already gone through Leave, so the caller must return it as it
  // stands.
  if (!IsObject(host, object)) return host->Leave(napi_object_expected, kObjectExpected);
  if (!IsString(host, key)) return host->Leave(napi_name_expected, kNameExpected);
  if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  return napi_ok;
}

// The value of a property, undefined when the object has none of that name.
napi_value PropertyOf(Host* host, napi_value object, const std::string& name) {
  // Looks up with find, since operator[] would add an empty entry for a missing name and make a
  // later napi_has_property answer true.
  const auto& properties = host->Deref(object)->properties;
  auto found = properties.find(name);
  return found != properties.end() ? found->second : host->undefined;
}

}  // namespace

extern "C" {

napi_status napi_get_undefined(napi_env env, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  // The handle is the one made in the Host constructor, so repeated calls give the same pointer
  // and tests can compare handles directly. The two booleans work the same way.
  if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  *result = host->undefined;
  return host->Leave(napi_ok);
}

napi_status napi_get_boolean(napi_env env, bool value, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  *result = value ? host->boolean_true : host->boolean_false;
  return host->Leave(napi_ok);
}

napi_status napi_create_object(napi_env env, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  *result = host->New(Kind::kObject);
  return host->Leave(napi_ok);
}

napi_status napi_create_string_utf8(napi_env env, const char* str, size_t length, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {str}, &host)) return injected;
  // A null string is accepted with length 0 alone. NAPI_AUTO_LENGTH is not zero, so a null string
  // is refused here before strlen could read it.
  if (result == nullptr || (str == nullptr && length != 0)) return host->Leave(napi_invalid_arg, kInvalidArg);
  if (length == NAPI_AUTO_LENGTH) length = std::strlen(str);
  Value string(Kind::kString);
  // An explicit length copies exactly that many bytes, embedded null characters included.
  string.string.assign(str, length);
  *result = host->New(std::move(string));
  return host->Leave(napi_ok);
}

napi_status napi_get_value_string_utf8(napi_env env, napi_value value, char* buf, size_t bufsize, size_t* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {value}, &host)) return injected;
  if (!IsString(host, value)) return host->Leave(napi_string_expected, kStringExpected);
  const std::string& string = host->Deref(value)->string;
  // A null buffer asks for the length. The answer leaves out the terminator, so a caller that
  // wants the whole string must provide one byte more.
  if (buf == nullptr) {
    if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
    *result = string.size();
    return host->Leave(napi_ok);
  }
  size_t copied = 0;
  // With bufsize 0 nothing is written, not even a terminator; without this test bufsize - 1 would
  // wrap round to a huge count.
  if (bufsize > 0) {
    // One byte is held back for the terminator. For "hello" and bufsize 4, min(5, 3) copies "hel",
    // the terminator goes to buf[3] and the result is 3, so a truncated copy reports what was
    // written and not the full length.
    copied = std::min(string.size(), bufsize - 1);
    std::memcpy(buf, string.data(), copied);
    buf[copied] = '\0';
  }
  if (result != nullptr) *result = copied;
  return host->Leave(napi_ok);
}

napi_status napi_create_buffer(napi_env env, size_t size, void** data, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {}, &host)) return injected;
  if (result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  Value buffer(Kind::kBuffer);
  // The new bytes are zero. Size 0 is valid and leaves the vector empty, in which case its data
  // pointer may be null.
  buffer.bytes.resize(size);
  *result = host->New(std::move(buffer));
  // Read from the stored value, as the local one has been moved from. The pointer stays good while
  // the host lives and the vector is not resized.
  if (data != nullptr) *data = host->Deref(*result)->bytes.data();
  return host->Leave(napi_ok);
}

// The fake's buffers are the only typed arrays, and have no ArrayBuffer.
napi_status napi_get_typedarray_info(napi_env env,
                                     napi_value typedarray,
                                     napi_typedarray_type* type,
                                     size_t* length,
                                     void** data,
                                     napi_value* arraybuffer,
                                     size_t* byte_offset) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {typedarray}, &host)) return injected;
  if (typedarray == nullptr || host->Deref(typedarray)->kind != Kind::kBuffer) {
    return host->Leave(napi_invalid_arg, kInvalidArg);
  }
  // Asking for the ArrayBuffer fails the whole call before any output is written, so a caller has
  // to pass null for it.
  if (arraybuffer != nullptr) {
    return host->Leave(napi_generic_failure, "the fake host's buffers have no ArrayBuffer");
  }
  std::vector<uint8_t>& bytes = host->Deref(typedarray)->bytes;
  // Each output is optional and is skipped when its pointer is null. The element type is uint8, so
  // the length in elements equals the length in bytes.
  if (type != nullptr) *type = napi_uint8_array;
  if (length != nullptr) *length = bytes.size();
  if (data != nullptr) *data = bytes.data();
  if (byte_offset != nullptr) *byte_offset = 0;
  return host->Leave(napi_ok);
}

napi_status napi_typeof(napi_env env, napi_value value, napi_valuetype* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {value}, &host)) return injected;
  if (value == nullptr || result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  switch (host->Deref(value)->kind) {
    case Kind::kUndefined:
      *result = napi_undefined;
      break;
    case Kind::kBoolean:
      *result = napi_boolean;
      break;
    case Kind::kString:
      *result = napi_string;
      break;
    // Takes in plain objects, both error kinds and buffers, which typeof does not tell apart in
    // JavaScript either.
    default:
      *result = napi_object;
      break;
  }
  return host->Leave(napi_ok);
}

// Property keys are strings only.
napi_status napi_has_property(napi_env env, napi_value object, napi_value key, bool* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {object, key}, &host)) return injected;
  // Tells a missing property from one that holds undefined: both read as undefined through
  // napi_get_property, but the second is present here.
  if (napi_status refused = CheckPropertyAccess(host, object, key, result)) return refused;
  *result = host->Deref(object)->properties.count(host->Deref(key)->string) != 0;
  return host->Leave(napi_ok);
}

napi_status napi_get_property(napi_env env, napi_value object, napi_value key, napi_value* result) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {object, key}, &host)) return injected;
  if (napi_status refused = CheckPropertyAccess(host, object, key, result)) return refused;
  *result = PropertyOf(host, object, host->Deref(key)->string);
  return host->Leave(napi_ok);
}

napi_status napi_get_named_property(napi_env env, napi_value object, const char* utf8name, napi_value* result) {
  Host* host;
  // The log keeps the address of the name and not its text, so the entry is good for comparing
  // pointers but not for reading after the caller's string is gone.
  if (napi_status injected = Host::Enter(env, __func__, {object, utf8name}, &host)) return injected;
  if (!IsObject(host, object)) return host->Leave(napi_object_expected, kObjectExpected);
  // Must precede PropertyOf, whose std::string parameter cannot be built from a null pointer.
  if (utf8name == nullptr || result == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  *result = PropertyOf(host, object, utf8name);
  return host->Leave(napi_ok);
}

// Value properties only.
napi_status napi_define_properties(napi_env env,
                                   napi_value object,
                                   size_t property_count,
                                   const napi_property_descriptor* properties) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {object}, &host)) return injected;
  if (!IsObject(host, object)) return host->Leave(napi_object_expected, kObjectExpected);
  // A null list is fine when the count is zero; the loop then does nothing and the call succeeds.
  if (property_count > 0 && properties == nullptr) return host->Leave(napi_invalid_arg, kInvalidArg);
  // Descriptors take effect one by one. If the third of three is refused, the first two stay
  // defined on the object.
  for (size_t i = 0; i < property_count; ++i) {
    const napi_property_descriptor& property = properties[i];
    // Methods and accessors are refused with an error instead of being dropped, so an addon that
    // defines one sees the call fail.
    if (property.method != nullptr || property.getter != nullptr || property.setter != nullptr) {
      return host->Leave(napi_generic_failure, "the fake host defines value properties only");
    }
    std::string name;
    // The C string wins when both names are given; the handle is consulted only if utf8name is
    // null, and must then be a string.
    if (property.utf8name != nullptr) {
      name = property.utf8name;
    } else if (IsString(host, property.name)) {
      name = host->Deref(property.name)->string;
    } else {
      return host->Leave(napi_name_expected, kNameExpected);
    }
    // Replaces an existing value, so of two descriptors with the same name the later one counts.
    // The descriptor's attributes are not stored.
    host->Deref(object)->properties[name] = property.value;
  }
  return host->Leave(napi_ok);
}

napi_status napi_get_cb_info(napi_env env,
                             napi_callback_info cbinfo,
                             size_t* argc,
                             napi_value* argv,
                             napi_value* this_arg,
                             void** data) {
  Host* host;
  if (napi_status injected = Host::Enter(env, __func__, {cbinfo}, &host)) return injected;
  // The argument array needs argc, because its incoming value is the array's capacity.
  if (cbinfo == nullptr || (argv != nullptr && argc == nullptr)) return host->Leave(napi_invalid_arg, kInvalidArg);
  // Undoes the cast in CallbackFrame::info(), so the frame must still be alive during this call.
  const auto* frame = reinterpret_cast<const fake_napi::CallbackFrame*>(cbinfo);
  if (argv != nullptr) {
    for (size_t i = 0; i < *argc; ++i) {
      // Slots beyond the real arguments are filled with undefined. With capacity 4 and two
      // arguments, argv[2] and argv[3] become undefined.
      argv[i] = i < frame->arguments.size() ? frame->arguments[i] : host->undefined;
    }
  }
  // Set after the loop, which still needs the capacity. The count is the real one even if it
  // exceeds the array: with capacity 1 and three arguments, one is copied and argc becomes 3.
  if (argc != nullptr) *argc = frame->arguments.size();
  if (this_arg != nullptr) *this_arg = frame->receiver;
  if (data != nullptr) *data = frame->data;
  return host->Leave(napi_ok);
}

}  // extern "C"
