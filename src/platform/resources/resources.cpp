// Reads asset files from the assets folder and turns JSON parse failures into messages that
// say where the file went wrong.
#include "platform/resources/resources.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string& RootStorage() {
  static std::string root = FURROW_ASSETS_DIR;
  return root;
}

// A name as it can be shown in a message: control characters (a NUL would cut the message
// short) are written as escapes.
std::string Printable(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

// Asset names come from data files too, so a name may only ever point inside the root.
void CheckName(const std::string& name) {
  auto refuse = [&](std::string_view why) {
    throw AssetError(fmt::format("asset name '{}' is not allowed: {}", Printable(name), why));
  };
  if (name.empty()) refuse("empty");
  if (name.find('\0') != std::string::npos) refuse("contains a NUL character");
  if (name.find('\\') != std::string::npos) refuse("contains a backslash");
  if (name.front() == '/') refuse("absolute path");
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part(name.data() + start, end - start);
    if (part == "..") refuse("'..' leaves the assets folder");
    if (part.empty()) refuse("empty path component");
    start = end + 1;
  }
}

// How a file is named in messages: the assets folder's own name, then the asset's path.
std::string DisplayName(const std::string& relative) {
  fs::path root(RootStorage());
  std::string folder = root.filename().string();
  if (folder.empty()) folder = root.parent_path().filename().string();
  return folder.empty() ? Printable(relative) : folder + "/" + Printable(relative);
}

std::string ReadFile(const std::string& relative) {
  const fs::path full = fs::path(RootStorage()) / relative;
  const std::string shown = DisplayName(relative);
  std::error_code ec;
  if (!fs::exists(full, ec)) throw AssetError(fmt::format("{}: file not found", shown));
  if (!fs::is_regular_file(full, ec)) throw AssetError(fmt::format("{}: not a file", shown));
  std::ifstream in(full, std::ios::binary);
  if (!in) throw AssetError(fmt::format("{}: cannot open ({})", shown, std::strerror(errno)));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw AssetError(fmt::format("{}: read failed", shown));
  return text;
}

// Line and column (both from 1) of the byte before `position`, which is where the parser
// stopped.
std::pair<size_t, size_t> LineColumn(const std::string& text, size_t position) {
  size_t line = 1, column = 1;
  const size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The parser's own description without its exception id and position prefix.
std::string ParseProblem(const char* what) {
  std::string_view s(what);
  const size_t column = s.find("column ");
  if (column != std::string_view::npos) {
    const size_t colon = s.find(": ", column);
    if (colon != std::string_view::npos) return std::string(s.substr(colon + 2));
  }
  const size_t bracket = s.find("] ");
  return std::string(bracket == std::string_view::npos ? s : s.substr(bracket + 2));
}

}  // namespace

namespace Resources {

void SetRoot(const std::string& path) { RootStorage() = path; }
const std::string& Root() { return RootStorage(); }

nlohmann::json LoadJson(const std::string& name) {
  CheckName(name);
  const std::string relative = name + ".json";
  const std::string text = ReadFile(relative);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    const auto [line, column] = LineColumn(text, e.byte);
    throw AssetError(fmt::format("{}: invalid JSON at line {}, column {}: {}",
                                 DisplayName(relative), line, column, ParseProblem(e.what())));
  }
}

std::string LoadText(const std::string& nameWithExtension) {
  CheckName(nameWithExtension);
  return ReadFile(nameWithExtension);
}

AssetContext Context(const std::string& name) { return AssetContext(DisplayName(name + ".json")); }

}  // namespace Resources

const nlohmann::json& ObjectField(const nlohmann::json& obj, const char* field,
                                  const AssetContext& ctx) {
  const nlohmann::json* v = detail::Find(obj, field, ctx);
  if (!v) ctx.Member(field).Fail("missing");
  if (!v->is_object()) {
    ctx.Member(field).Fail(fmt::format("expected object, got {}", v->type_name()));
  }
  return *v;
}

const nlohmann::json& ArrayField(const nlohmann::json& obj, const char* field,
                                 const AssetContext& ctx) {
  const nlohmann::json* v = detail::Find(obj, field, ctx);
  if (!v) ctx.Member(field).Fail("missing");
  if (!v->is_array()) ctx.Member(field).Fail(fmt::format("expected array, got {}", v->type_name()));
  return *v;
}

}  // namespace engine
