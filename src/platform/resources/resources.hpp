// Game data assets: JSON and text files under the assets folder, loaded by name, and typed
// field readers whose errors name the file and the field that is wrong.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

namespace engine {

// Bad or missing game data. Start-up reports the message and stops.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where in which file a value was read, for error messages:
// "assets/GameConfig.json: field 'Players[2].Levels[0].Speed': expected number, got string".
class AssetContext {
 public:
  explicit AssetContext(std::string file, std::string path = std::string())
      : file_(std::move(file)), path_(std::move(path)) {}

  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }

  // The context of a member or an array element below this one.
  AssetContext Member(std::string_view field) const {
    return AssetContext(file_,
                        path_.empty() ? std::string(field) : path_ + "." + std::string(field));
  }
  AssetContext Element(size_t index) const {
    return AssetContext(file_, fmt::format("{}[{}]", path_, index));
  }

  [[noreturn]] void Fail(std::string_view problem) const {
    if (path_.empty()) throw AssetError(fmt::format("{}: {}", file_, problem));
    throw AssetError(fmt::format("{}: field '{}': {}", file_, path_, problem));
  }

 private:
  std::string file_;
  std::string path_;
};

namespace Resources {

// No data file of the game comes near this; a bigger one is refused before it is read.
inline constexpr uintmax_t kMaxFileBytes = 4u << 20;

// The assets folder; FURROW_ASSETS_DIR until overridden.
void SetRoot(const std::string& path);
const std::string& Root();

// Loads <root>/<name>.json. Names are relative and may hold subfolders
// ("harvest/layouts/level01"); "..", absolute names and backslashes are refused.
nlohmann::json LoadJson(const std::string& name);
// The one way JSON text becomes a value: every failure of the JSON library (bad syntax, a
// number beyond double range) becomes an AssetError naming `shownName` and the line or field.
nlohmann::json ParseJson(const std::string& text, const std::string& shownName);
// Loads <root>/<nameWithExtension> as it is.
std::string LoadText(const std::string& nameWithExtension);
// The context for fields of the JSON asset `name`, naming it as it appears in messages.
AssetContext Context(const std::string& name);

}  // namespace Resources

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Converts one JSON value to T, failing with the context's file and field.
template <class T>
T Convert(const nlohmann::json& v, const AssetContext& ctx) {
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) ctx.Fail(fmt::format("expected boolean, got {}", v.type_name()));
    return v.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) ctx.Fail(fmt::format("expected integer, got {}", v.type_name()));
    using L = std::numeric_limits<T>;
    bool fits;
    if (v.is_number_unsigned()) {
      fits = v.get<uint64_t>() <= static_cast<uint64_t>(L::max());
    } else {
      const auto i = v.get<int64_t>();
      if constexpr (std::is_signed_v<T>) {
        fits = i >= static_cast<int64_t>(L::min()) && i <= static_cast<int64_t>(L::max());
      } else {
        fits = i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(L::max());
      }
    }
    if (!fits) {
      ctx.Fail(fmt::format("expected integer from {} to {}, got {}", L::min(), L::max(), v.dump()));
    }
    return v.get<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) ctx.Fail(fmt::format("expected number, got {}", v.type_name()));
    const double d = v.get<double>();
    if (d > static_cast<double>(std::numeric_limits<T>::max()) ||
        d < static_cast<double>(std::numeric_limits<T>::lowest())) {
      ctx.Fail(fmt::format("number {} is out of range", v.dump()));
    }
    return static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) ctx.Fail(fmt::format("expected string, got {}", v.type_name()));
    return v.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!v.is_array()) ctx.Fail(fmt::format("expected array, got {}", v.type_name()));
    T out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      out.push_back(Convert<typename T::value_type>(v[i], ctx.Element(i)));
    }
    return out;
  } else {
    static_assert(!sizeof(T), "Field supports bool, integers, floats, strings, vectors, json");
  }
}

inline const nlohmann::json* Find(const nlohmann::json& obj, const char* field,
                                  const AssetContext& ctx) {
  if (!obj.is_object()) ctx.Fail(fmt::format("expected object, got {}", obj.type_name()));
  auto it = obj.find(field);
  return it == obj.end() ? nullptr : &*it;
}

}  // namespace detail

// obj[field] as T: bool, an integer type (range-checked), float, double, std::string,
// std::vector of those, or nlohmann::json for any value. Missing or mistyped fails.
template <class T>
T Field(const nlohmann::json& obj, const char* field, const AssetContext& ctx) {
  const nlohmann::json* v = detail::Find(obj, field, ctx);
  if (!v) ctx.Member(field).Fail("missing");
  return detail::Convert<T>(*v, ctx.Member(field));
}

// As Field, but a missing field gives `def`. A present field of the wrong type still fails.
template <class T>
T FieldOr(const nlohmann::json& obj, const char* field, T def, const AssetContext& ctx) {
  const nlohmann::json* v = detail::Find(obj, field, ctx);
  if (!v) return def;
  return detail::Convert<T>(*v, ctx.Member(field));
}

// `value` when lo <= value <= hi; otherwise (a NaN too) fails at `where` with the range.
template <class T>
T CheckRange(T value, T lo, T hi, const AssetContext& where) {
  if (!(value >= lo && value <= hi)) {
    where.Fail(fmt::format("{} is outside the valid range {} to {}", value, lo, hi));
  }
  return value;
}

// Field and FieldOr for numbers with a valid range (a tuning value that cannot soft-lock).
template <class T>
T FieldIn(const nlohmann::json& obj, const char* field, T lo, T hi, const AssetContext& ctx) {
  return CheckRange(Field<T>(obj, field, ctx), lo, hi, ctx.Member(field));
}
template <class T>
T FieldOrIn(const nlohmann::json& obj, const char* field, T def, T lo, T hi,
            const AssetContext& ctx) {
  return CheckRange(FieldOr<T>(obj, field, def, ctx), lo, hi, ctx.Member(field));
}

// The member as an object or array to read further, without copying it.
const nlohmann::json& ObjectField(const nlohmann::json& obj, const char* field,
                                  const AssetContext& ctx);
const nlohmann::json& ArrayField(const nlohmann::json& obj, const char* field,
                                 const AssetContext& ctx);
// As ObjectField, but a missing member reads as an empty object.
const nlohmann::json& ObjectFieldOr(const nlohmann::json& obj, const char* field,
                                    const AssetContext& ctx);

}  // namespace engine
