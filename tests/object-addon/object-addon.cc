// A test-only addon: binds QuilletObjects to JavaScript objects as an
// embedder would, lets a script call their members, and counts releases.

#include <napi.h>

#include <cstdint>

#include "quillet/src/object.h"

namespace {

uint32_t bound_count = 0;
uint32_t released_count = 0;

// A QuilletObject that counts its releases.
class CountedObject : public QuilletObject {
 public:
  explicit CountedObject(const Napi::CallbackInfo& info) : QuilletObject(info) { ++bound_count; }
  ~CountedObject() override { ++released_count; }
};

// Binds a new object to the call's receiver, which then owns it.
Napi::Value Bind(const Napi::CallbackInfo& info) {
  new CountedObject(info);
  return info.Env().Undefined();
}

Napi::Value Bound(const Napi::CallbackInfo& info) {
  return Napi::Number::New(info.Env(), bound_count);
}

Napi::Value Released(const Napi::CallbackInfo& info) {
  return Napi::Number::New(info.Env(), released_count);
}

// Instance members are called on the object bound to the first argument,
// with the call's own `this` and arguments.
QuilletObject& BoundTo(const Napi::CallbackInfo& info) {
  return *QuilletObject::Unwrap(info[0].As<Napi::Object>());
}

template <void (QuilletObject::*member)(const Napi::CallbackInfo&)>
Napi::Value CallEmpty(const Napi::CallbackInfo& info) {
  (BoundTo(info).*member)(info);
  return info.Env().Undefined();
}

template <Napi::Value (QuilletObject::*member)(const Napi::CallbackInfo&)>
Napi::Value CallValue(const Napi::CallbackInfo& info) {
  return (BoundTo(info).*member)(info);
}

template <Napi::Buffer<uint8_t> (*member)(const Napi::CallbackInfo&)>
Napi::Value CallStatic(const Napi::CallbackInfo& info) {
  return member(info);
}

const struct {
  const char* name;
  Napi::Value (*callback)(const Napi::CallbackInfo&);
} kFunctions[] = {
    {"bind", Bind},
    {"bound", Bound},
    {"released", Released},
    {"doNothing1", CallEmpty<&QuilletObject::DoNothing1>},
    {"doNothing2", CallEmpty<&QuilletObject::DoNothing2>},
    {"returnEmptyBuffer1", CallStatic<&QuilletObject::ReturnEmptyBuffer1>},
    {"returnEmptyBuffer2", CallStatic<&QuilletObject::ReturnEmptyBuffer2>},
    {"returnEmptyObject", CallValue<&QuilletObject::ReturnEmptyObject>},
    {"returnTrue", CallValue<&QuilletObject::ReturnTrue>},
    {"doNothing3", CallEmpty<&QuilletObject::DoNothing3>},
    {"doNothing4", CallEmpty<&QuilletObject::DoNothing4>},
    {"doNothing5", CallEmpty<&QuilletObject::DoNothing5>},
    {"doNothing6", CallEmpty<&QuilletObject::DoNothing6>},
};

Napi::Object Init(Napi::Env env, Napi::Object exports) {
  for (const auto& function : kFunctions) {
    exports.Set(function.name, Napi::Function::New(env, function.callback, function.name));
  }
  return exports;
}

}  // namespace

NODE_API_MODULE(object_addon, Init)
