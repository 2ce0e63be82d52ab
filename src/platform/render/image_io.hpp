// PNG files to and from images: screenshots out, and reading them back for checks and tools.
#pragma once

#include <string>

#include "platform/render/texture.hpp"

namespace engine {

// Writes RGBA8 (row 0 at the top). False with a log line when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);
// Reads any PNG as RGBA8; false when it cannot be read.
bool ReadPng(const std::string& path, Image& out);

}  // namespace engine
