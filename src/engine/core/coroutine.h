// The one header that includes the standard coroutine library, so that the rest of the engine
// names its types through mr:: and builds with any C++ library we target. The web build's
// library still keeps them in std::experimental (<experimental/coroutine>); with it, the
// compiler finds the coroutine traits there as well.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace mr {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace mr
#else
#include <experimental/coroutine>
namespace mr {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace mr
#endif
