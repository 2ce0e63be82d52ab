// The coroutine vocabulary the sequences are written in. Toolchains whose C++ library still
// ships it as <experimental/coroutine> (the browser build's) get the same names in std, so
// sequence code reads the same everywhere.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// The compiler looks the traits up in std first; finding them there keeps it on the
// standard path (and quiet about the experimental one).
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
