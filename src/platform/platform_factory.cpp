// The one place that knows which backend exists: today SDL, windowed or headless.
#include "platform/platform_factory.h"

#include "platform/sdl/sdl_platform.h"

namespace platform {

std::unique_ptr<engine::Platform> make_platform(const PlatformOptions& options, std::string& error) {
    return sdl::SdlPlatform::create(options, error);
}

}  // namespace platform
