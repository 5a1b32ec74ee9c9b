#pragma once

#include <gtest/gtest.h>

// For the Node-API calls that a test makes itself: fails the test and names
// the call when it does not return napi_ok.
#define ASSERT_NAPI_OK(call) ASSERT_EQ((call), napi_ok) << "failing call: " #call
