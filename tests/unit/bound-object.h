#pragma once

#include <napi.h>

#include <optional>

#include "fake-napi.h"
#include "napi-status.h"
#include "quillet/src/object.h"

// A QuilletObject bound to a fresh object of a fake host, constructed from a
// call with that object as receiver, with the host's calls cleared. Unless a
// test has finalised it, the object is collected at the end.
class BoundObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NAPI_OK(napi_create_object(host.env(), &frame.receiver));
    info.emplace(host.env(), frame.info());
    instance = new QuilletObject(*info);
    reference = *instance;
    host.ClearCalls();
  }

  void TearDown() override {
    host.Disarm();
    if (host.ValueOf(frame.receiver).wrap) {
      host.Collect(frame.receiver);
    }
  }

  fake_napi::Host host;
  fake_napi::CallbackFrame frame;
  std::optional<Napi::CallbackInfo> info;
  QuilletObject* instance = nullptr;
  napi_ref reference = nullptr;  // what napi_wrap handed back
};
