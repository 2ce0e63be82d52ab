// GL entry points for the renderer's own files. Only src/platform/render and the backends
// include this; game code never sees GL.
#pragma once

#include <epoxy/gl.h>
