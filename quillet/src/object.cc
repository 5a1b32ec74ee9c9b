#include "object.h"

Napi::Object InitQuilletStage1(Napi::Env, Napi::Object exports) {
  return exports;
}

void InitQuilletStage2(Napi::Env, Napi::Object) {}

void InitQuilletStage3(Napi::Env, Napi::Object) {}
