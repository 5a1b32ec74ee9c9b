/*
 * Gives the wrapped object members that do nothing or return fresh, empty values, and replaces the
 * binding's finalizer and base destructor for this one type. When the host finalizes the
 * JavaScript object, FinalizeCallback deletes the instance, which runs the class destructor and
 * then the specialised ~ObjectWrap. Both specialisations need working handles, and a failed host
 * call on that path is fatal.
 */
#include "object.h"

QuilletObject::QuilletObject(const Napi::CallbackInfo& info) : Napi::ObjectWrap<QuilletObject>(info) {}

QuilletObject::~QuilletObject() {}

void QuilletObject::DoNothing1(const Napi::CallbackInfo&) {}

void QuilletObject::DoNothing2(const Napi::CallbackInfo&) {}

Napi::Buffer<uint8_t> QuilletObject::ReturnEmptyBuffer1(const Napi::CallbackInfo& info) {
  return Napi::Buffer<uint8_t>::New(info.Env(), 0);
}

Napi::Buffer<uint8_t> QuilletObject::ReturnEmptyBuffer2(const Napi::CallbackInfo& info) {
  return Napi::Buffer<uint8_t>::New(info.Env(), 0);
}

Napi::Value QuilletObject::ReturnEmptyObject(const Napi::CallbackInfo& info) {
  return Napi::Object::New(info.Env());
}

Napi::Value QuilletObject::ReturnTrue(const Napi::CallbackInfo& info) {
  return Napi::Boolean::New(info.Env(), true);
}

void QuilletObject::DoNothing3(const Napi::CallbackInfo&) {}

void QuilletObject::DoNothing4(const Napi::CallbackInfo&) {}

void QuilletObject::DoNothing5(const Napi::CallbackInfo&) {}

void QuilletObject::DoNothing6(const Napi::CallbackInfo&) {}

template <>
void Napi::ObjectWrap<QuilletObject>::FinalizeCallback(napi_env env, void* data, void*) {
  napi_handle_scope handles;
  if (napi_open_handle_scope(env, &handles) != napi_ok) {
    Napi::Error::Fatal("ObjectWrap<QuilletObject>::FinalizeCallback", "napi_open_handle_scope");
  }
  // Closes the scope on return; failing that, ~HandleScope ends the process.
  Napi::HandleScope scope(env, handles);
  QuilletObject* instance = static_cast<QuilletObject*>(data);
  // Finalize runs while the instance is still whole. The scope has to outlive the delete below,
  // because ~ObjectWrap obtains a handle through napi_get_reference_value.
  instance->Finalize(Napi::Env(env));
  delete instance;
}

template <>
Napi::ObjectWrap<QuilletObject>::~ObjectWrap() {
  // Without a reference there is no wrapped object to look up or detach.
  if (IsEmpty()) {
    return;
  }
  napi_value object;
  if (napi_get_reference_value(_env, _ref, &object) != napi_ok) {
    Napi::Error::Fatal("ObjectWrap<QuilletObject>::~ObjectWrap", "napi_get_reference_value");
  }
  // A collected object is gone already; a live one must not call the
  // finalizer again when it is collected.
  if (object != nullptr && _construction_failed) {
    // Reached when construction failed after the base had wrapped the object: the instance is
    // going away, so its finalizer must not stay attached.
    napi_remove_wrap(_env, object, nullptr);
  }
}

Napi::Object InitQuilletStage1(Napi::Env, Napi::Object exports) {
  return exports;
}

void InitQuilletStage2(Napi::Env, Napi::Object) {}

void InitQuilletStage3(Napi::Env, Napi::Object) {}
