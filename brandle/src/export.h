#pragma once

#include <napi.h>

// The module initialiser: adds nothing and returns its exports object.
Napi::Object InitBrandle(Napi::Env env, Napi::Object exports);
