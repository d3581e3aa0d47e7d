// The one place that knows which backends exist: SDL (windowed or headless) and the null one.
#include "platform/platform_factory.h"

#include "platform/null/null_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace platform {

std::unique_ptr<engine::Platform> make_platform(const PlatformOptions& options, std::string& error) {
    if (options.backend == Backend::Null) return std::make_unique<null::NullPlatform>();
    return sdl::SdlPlatform::create(options, error);
}

}  // namespace platform
