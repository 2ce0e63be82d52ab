// Reads asset files from the assets folder and turns JSON parse failures into messages that
// say where the file went wrong.
#include "platform/resources/resources.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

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
  const auto size = fs::file_size(full, ec);
  if (!ec && size > Resources::kMaxFileBytes) {
    throw AssetError(fmt::format("{}: {} bytes is more than the {} a data file may hold", shown,
                                 size, Resources::kMaxFileBytes));
  }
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

// Where the parser was when it gave up, as a field path ("Players[2].Speed"): the failing
// text is parsed again, following objects and arrays, up to the point of failure.
std::string FailingField(const std::string& text) {
  struct Frame {
    bool array;
    size_t started = 0;
    std::string key;
  };
  std::vector<Frame> stack;
  using Event = nlohmann::json::parse_event_t;
  auto follow = [&](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (!stack.empty() && stack.back().array) ++stack.back().started;
        stack.push_back({event == Event::array_start, 0, {}});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case Event::key:
        if (!stack.empty() && parsed.is_string()) stack.back().key = parsed.get<std::string>();
        break;
      case Event::value:
        if (!stack.empty() && stack.back().array) ++stack.back().started;
        break;
    }
    return true;
  };
  try {
    const nlohmann::json partial = nlohmann::json::parse(text, follow);
    (void)partial;
  } catch (const nlohmann::json::exception&) {
  }
  std::string path;
  for (size_t i = 0; i < stack.size(); ++i) {
    const Frame& f = stack[i];
    if (f.array) {
      // Elements before this frame's own are finished; the last frame's failing element has
      // not been counted yet.
      const size_t index = i + 1 < stack.size() ? f.started - 1 : f.started;
      path += fmt::format("[{}]", index);
    } else if (!f.key.empty()) {
      if (!path.empty()) path += '.';
      path += f.key;
    }
  }
  return path;
}

}  // namespace

namespace Resources {

nlohmann::json ParseJson(const std::string& text, const std::string& shownName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    const auto [line, column] = LineColumn(text, e.byte);
    throw AssetError(fmt::format("{}: invalid JSON at line {}, column {}: {}", shownName, line,
                                 column, ParseProblem(e.what())));
  } catch (const nlohmann::json::exception& e) {
    // A number beyond double range, for one: the library's own words, at the field.
    AssetContext(shownName, FailingField(text)).Fail(ParseProblem(e.what()));
  }
}

void SetRoot(const std::string& path) { RootStorage() = path; }
const std::string& Root() { return RootStorage(); }

nlohmann::json LoadJson(const std::string& name) {
  CheckName(name);
  const std::string relative = name + ".json";
  return ParseJson(ReadFile(relative), DisplayName(relative));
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

const nlohmann::json& ObjectFieldOr(const nlohmann::json& obj, const char* field,
                                    const AssetContext& ctx) {
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json* v = detail::Find(obj, field, ctx);
  if (!v) return empty;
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
