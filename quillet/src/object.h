#pragma once

#include <napi.h>

// The stages of the module initialiser; none of them defines anything.
Napi::Object InitQuilletStage1(Napi::Env env, Napi::Object exports);
void InitQuilletStage2(Napi::Env env, Napi::Object exports);
void InitQuilletStage3(Napi::Env env, Napi::Object exports);
