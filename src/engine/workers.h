#pragma once
// Whether this build can hand work to other threads: the browser build has none, and there work
// meant for a worker is done where it is wanted instead.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_WORKERS = false;
#else
inline constexpr bool HAS_WORKERS = true;
#endif

}  // namespace engine
