// The browser build's GL: WebGL 2 through emscripten's GLES 3 headers, under the name the
// renderer includes on the desktop. Only the one query the backend makes is added.
#pragma once

#include <GLES3/gl3.h>

#include <cstdio>

// "OpenGL ES 3.0 (WebGL 2.0 ...)" -> 30.
inline int epoxy_gl_version() {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!v || std::sscanf(v, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}
