#pragma once

#include <napi.h>

#include <cstdint>

// A native object bound to a JavaScript object: the receiver of the call that
// constructs it. The binding's finalizer deletes it once that object has been
// collected. Its members are placeholders.
class QuilletObject : public Napi::ObjectWrap<QuilletObject> {
 public:
  explicit QuilletObject(const Napi::CallbackInfo& info);
  ~QuilletObject() override;
  // One binding, one object: a copy would take a second reference to the
  // receiver and, when released, detach the original from it.
  QuilletObject(const QuilletObject&) = delete;
  QuilletObject(QuilletObject&&) = delete;
  QuilletObject& operator=(const QuilletObject&) = delete;
  QuilletObject& operator=(QuilletObject&&) = delete;

  void DoNothing1(const Napi::CallbackInfo& info);
  void DoNothing2(const Napi::CallbackInfo& info);
  static Napi::Buffer<uint8_t> ReturnEmptyBuffer1(const Napi::CallbackInfo& info);
  static Napi::Buffer<uint8_t> ReturnEmptyBuffer2(const Napi::CallbackInfo& info);
  Napi::Value ReturnEmptyObject(const Napi::CallbackInfo& info);
  Napi::Value ReturnTrue(const Napi::CallbackInfo& info);
  void DoNothing3(const Napi::CallbackInfo& info);
  void DoNothing4(const Napi::CallbackInfo& info);
  void DoNothing5(const Napi::CallbackInfo& info);
  void DoNothing6(const Napi::CallbackInfo& info);
};

// The finalizer and the base destructor run inside the host's finalize
// callback, where nothing may be thrown. They take node-addon-api's own steps,
// except that a host call that would have thrown ends the process through
// napi_fatal_error instead: the throw would unwind from the callback into host
// frames, or out of the noexcept destructor into std::terminate, and leave the
// object half released.
template <>
void Napi::ObjectWrap<QuilletObject>::FinalizeCallback(napi_env env, void* data, void* hint);
template <>
Napi::ObjectWrap<QuilletObject>::~ObjectWrap();

// The stages of the module initialiser; none of them defines anything.
Napi::Object InitQuilletStage1(Napi::Env env, Napi::Object exports);
void InitQuilletStage2(Napi::Env env, Napi::Object exports);
void InitQuilletStage3(Napi::Env env, Napi::Object exports);
