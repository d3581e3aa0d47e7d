// The real SDL backend without a window, for tests that look at what it draws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform_api.h"
#include "platform/platform_factory.h"

inline std::unique_ptr<engine::Platform> headless_platform() {
    platform::PlatformOptions o;
    o.headless = true;
    std::string error;
    auto p = platform::make_platform(o, error);
    EXPECT_TRUE(p) << error;
    return p;
}
