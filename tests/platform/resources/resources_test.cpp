// Assets by name and the typed field readers: what loads, and that every failure names the
// file and the field.
#include "platform/resources/resources.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/temp_dir.hpp"

namespace engine {
namespace {

using furrow_test::TempDir;
using furrow_test::WriteFile;
using nlohmann::json;

// Loads assets by name from a throwaway folder and reads typed fields out of parsed JSON, checking
// both the values and the exact error texts. The fixture points the static Resources root at that
// folder and puts the old root back afterwards; its tests write files, load them by name and
// compare what ErrorOf caught. The field tests touch no disk: they parse JSON in memory and hand
// the readers an AssetContext, which carries the file name and grows a path such as
// Players[2].Levels[0] on the way down.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Read before SetRoot replaces it, otherwise TearDown would restore the temporary folder and
    // later tests would inherit it.
    saved_ = Resources::Root();
    // The expected messages show paths from this last folder name on, without the temporary path
    // before it, so renaming it breaks them.
    root_ = dir_.File("assets");
    Resources::SetRoot(root_);
  }
  void TearDown() override { Resources::SetRoot(saved_); }

  void Write(const std::string& name, const std::string& text) {
    WriteFile(root_ + "/" + name, text);
  }

  // The message of the AssetError `f` throws; fails the test when it throws nothing.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const AssetError& e) {
      // AssetError is the one type caught here. A JSON library exception passes through to gtest
      // and fails the test, so it cannot be mistaken for a proper message.
      return e.what();
    }
    // ADD_FAILURE records the failure and carries on; FAIL would not compile here, because it
    // returns from the function without a value. The empty string then fails the caller's
    // comparison too.
    ADD_FAILURE() << "no AssetError";
    return {};
  }

  TempDir dir_;
  std::string root_;
  std::string saved_;
};

TEST_F(ResourcesTest, LoadsJsonAndTextByName) {
  Write("GameConfig.json", R"({"StartPlayerPrice": 1000, "Players": [{"Label": "Combine"}]})");
  Write("harvest/layouts/level01.json", "[1, 2, 3]");
  // The length is given because a plain C string would end at the embedded zero. The text has 8 +
  // 2 + 8 + 1 + 3 = 22 characters, and the 23rd byte is the literal's own closing zero. The CR LF
  // and both zeros must come back from LoadText unchanged.
  Write("notes.txt", std::string("line one\r\nline two\0end", 23));

  const json config = Resources::LoadJson("GameConfig");
  EXPECT_EQ(config["StartPlayerPrice"], 1000);
  EXPECT_EQ(config["Players"][0]["Label"], "Combine");
  EXPECT_EQ(Resources::LoadJson("harvest/layouts/level01"), json({1, 2, 3}));
  EXPECT_EQ(Resources::LoadText("notes.txt"), std::string("line one\r\nline two\0end", 23));
  EXPECT_EQ(Resources::Context("harvest/layouts/level01").File(),
            "assets/harvest/layouts/level01.json");
}

TEST_F(ResourcesTest, BrokenFilesNameTheFileAndWhere) {
  Write("Broken.json", "{\n  \"Players\": [\n    {\"Label\": }\n  ]\n}\n");
  Write("Empty.json", "");
  // Writing a file below it makes Folder.json a directory, so the name exists but cannot be read
  // as a file.
  Write("Folder.json/inside.json", "{}");

  const std::string broken = ErrorOf([] { Resources::LoadJson("Broken"); });
  EXPECT_EQ(broken.rfind("assets/Broken.json: invalid JSON at line 3, column 15: ", 0), 0u)
      << broken;
  // The JSON library puts its exception's name in front of its messages; that tag must be gone
  // from what the user reads.
  EXPECT_EQ(broken.find("json.exception"), std::string::npos) << broken;

  const std::string empty = ErrorOf([] { Resources::LoadJson("Empty"); });
  EXPECT_EQ(empty.rfind("assets/Empty.json: invalid JSON at line 1, column 1: ", 0), 0u) << empty;

  EXPECT_EQ(ErrorOf([] { Resources::LoadJson("harvest/Missing"); }),
            "assets/harvest/Missing.json: file not found");
  EXPECT_EQ(ErrorOf([] { Resources::LoadText("missing.txt"); }),
            "assets/missing.txt: file not found");
  EXPECT_EQ(ErrorOf([] { Resources::LoadJson("Folder"); }), "assets/Folder.json: not a file");
}

// Text the JSON library itself refuses past its syntax (numbers beyond double range) takes the
// same road as a syntax error: an AssetError naming the file and the field, never a library
// exception escaping start-up.
TEST_F(ResourcesTest, NumbersBeyondRangeNameTheFileAndField) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Indices count from 0 and must follow the nesting. In the second case a valid SpeedMove comes
  // first, so the path has to say Levels[1]. In the third the inner array [2, 3] is entered and
  // left again before the bad number, which is element 2 of the outer one. A bare number has no
  // path, so the field part drops out. The number is quoted as written, 1E+400 included.
  const Case cases[] = {
      {R"({"SplashScreenDuration": 1e400})",
       "assets/Bad.json: field 'SplashScreenDuration': number overflow parsing '1e400'"},
      {R"({"Players": [{}, {"Levels": [{"SpeedMove": 3}, {"SpeedMove": -1e999}]}]})",
       "assets/Bad.json: field 'Players[1].Levels[1].SpeedMove': number overflow parsing "
       "'-1e999'"},
      {R"([1, [2, 3], 1E+400])", "assets/Bad.json: field '[2]': number overflow parsing '1E+400'"},
      {"1e400", "assets/Bad.json: number overflow parsing '1e400'"},
  };
  for (const Case& c : cases) {
    // The same name is rewritten in each round, so LoadJson has to read the disk again and not
    // answer from an earlier load.
    Write("Bad.json", c.text);
    EXPECT_EQ(ErrorOf([] { Resources::LoadJson("Bad"); }), c.message) << c.text;
  }
  // The saved model's text goes through the same parse.
  EXPECT_EQ(ErrorOf([] { Resources::ParseJson(R"({"Cash": 1e400})", "saved model"); }),
            "saved model: field 'Cash': number overflow parsing '1e400'");
}

TEST_F(ResourcesTest, OversizedFilesAreRefusedUnread) {
  // One byte past the limit. Blanks alone would also fail as invalid JSON, so the "more than"
  // check below shows that the size was what refused the file.
  Write("Huge.json", std::string(Resources::kMaxFileBytes + 1, ' '));
  const std::string huge = ErrorOf([] { Resources::LoadJson("Huge"); });
  EXPECT_EQ(huge.rfind("assets/Huge.json: ", 0), 0u) << huge;
  EXPECT_NE(huge.find("more than"), std::string::npos) << huge;
}

TEST_F(ResourcesTest, NamesCannotLeaveTheAssetsFolder) {
  // Real files outside the root, so that a name that slipped through would load.
  WriteFile(dir_.File("secret.json"), "{}");
  WriteFile(dir_.File("secret.txt"), "secret");
  // This file exists so that "sub\inner", "sub//inner" and the name with a zero inside are refused
  // for their spelling and not because there is nothing to load.
  Write("sub/inner.json", "{}");
  // Has no extension because LoadJson adds .json itself, which makes it the full path of the file
  // written above.
  const std::string outside = dir_.File("secret");
  // The last name needs its length, 9 + 1 + 13 = 23. Without it the string would end at the zero
  // and become "sub/inner", a good name that loads.
  for (const std::string& name :
       {std::string("../secret"), std::string("sub/../../secret"), std::string(".."), outside,
        std::string("sub\\inner"), std::string(""), std::string("sub//inner"),
        std::string("sub/inner\0/../../secret", 23)}) {
    const std::string message = ErrorOf([&] { Resources::LoadJson(name); });
    // Looks for this wording because "file not found" would mean that the name had been accepted
    // and looked up.
    EXPECT_NE(message.find("is not allowed"), std::string::npos) << name << ": " << message;
  }
  EXPECT_NE(ErrorOf([] { Resources::LoadText("../secret.txt"); }).find("is not allowed"),
            std::string::npos);
  // Dots inside a name are only a name.
  Write("v1..2/inner.json", "{}");
  EXPECT_NO_THROW(Resources::LoadJson("v1..2/inner"));
}

TEST(AssetFields, ReadValuesOfEachType) {
  const AssetContext ctx("assets/GameConfig.json");
  // Big lies between the largest int32, 2147483647, and the largest uint32, 4294967295, so it
  // tells the integer widths apart. Whole has no fraction, to show that an integer is accepted
  // where a double is asked for.
  const json obj = json::parse(R"({"Price": 1000, "Koef": 2.5, "Whole": 2, "Label": "Combine",
      "Default": true, "Levels": [1, 2, 3], "Big": 4000000000, "Any": {"x": 1}})");
  EXPECT_EQ(Field<int>(obj, "Price", ctx), 1000);
  EXPECT_EQ(Field<float>(obj, "Koef", ctx), 2.5f);
  EXPECT_EQ(Field<double>(obj, "Whole", ctx), 2.0);
  EXPECT_EQ(Field<std::string>(obj, "Label", ctx), "Combine");
  EXPECT_TRUE(Field<bool>(obj, "Default", ctx));
  EXPECT_EQ(Field<std::vector<int>>(obj, "Levels", ctx), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Field<int64_t>(obj, "Big", ctx), 4000000000);
  EXPECT_EQ(Field<uint32_t>(obj, "Big", ctx), 4000000000u);
  // A braced list of pairs that start with a string becomes a JSON object, here {"x": 1}, while
  // the plain list {1, 2, 3} used earlier becomes an array.
  EXPECT_EQ(Field<json>(obj, "Any", ctx), json({{"x", 1}}));
  // The fallback stands in for an absent key; when the key is there its value wins, as the next
  // line shows.
  EXPECT_EQ(FieldOr<int>(obj, "DefaultCash", 300, ctx), 300);
  EXPECT_EQ(FieldOr<int>(obj, "Price", 300, ctx), 1000);
  EXPECT_EQ(ObjectField(obj, "Any", ctx)["x"], 1);
  EXPECT_EQ(ArrayField(obj, "Levels", ctx).size(), 3u);
}

// One failing read: the JSON text, the call that must throw and the whole message expected. The
// name becomes part of the gtest test name, so it must be unique and made of letters, digits or
// underscores.
struct FieldCase {
  const char* name;
  const char* json;
  std::function<void(const nlohmann::json&, const AssetContext&)> read;
  const char* message;
};

// Gtest finds this through the argument's namespace, so it must stay beside FieldCase; without it
// a failing case would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class AssetFieldErrors : public testing::TestWithParam<FieldCase> {};

TEST_P(AssetFieldErrors, MessageNamesFileAndField) {
  const FieldCase& c = GetParam();
  const json doc = json::parse(c.json);
  try {
    // The path is just text for the messages; no such file is opened.
    c.read(doc, AssetContext("assets/GameConfig.json"));
    FAIL() << "no AssetError";
  } catch (const AssetError& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

// Reads Players[2].Levels[0] the way a config loader walks the file.
const json& Level(const json& doc, const AssetContext& ctx, AssetContext& out) {
  const json& players = ArrayField(doc, "Players", ctx);
  // The path repeats by hand the indices used to reach the element, so the two must change
  // together. They are fixed at player 2, level 0, which kPlayers provides.
  out = ctx.Member("Players").Element(2).Member("Levels").Element(0);
  return ArrayField(players[2], "Levels", ctx.Member("Players").Element(2))[0];
}

// Two empty players push the level to index 2, so that a wrong index shows in the message. Its
// three values each have the wrong type for the case that reads them, and player 0 serves the case
// with no Levels.
constexpr const char* kPlayers =
    R"({"Players": [{}, {}, {"Levels": [{"SpeedMove": "fast", "Count": 1.5, "Label": null}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetFieldErrors,
    testing::Values(
        FieldCase{"NestedStringForNumber", kPlayers,
                  [](const json& doc, const AssetContext& ctx) {
                    // Level overwrites this copy with the element's path while the arguments of
                    // Field are being worked out, so the message names the element and not the
                    // file's root.
                    AssetContext at = ctx;
                    Field<float>(Level(doc, ctx, at), "SpeedMove", at);
                  },
                  "assets/GameConfig.json: field 'Players[2].Levels[0].SpeedMove': expected "
                  "number, got string"},
        FieldCase{"FractionForInteger", kPlayers,
                  [](const json& doc, const AssetContext& ctx) {
                    AssetContext at = ctx;
                    // 1.5 is refused, not cut down to 1.
                    Field<int>(Level(doc, ctx, at), "Count", at);
                  },
                  "assets/GameConfig.json: field 'Players[2].Levels[0].Count': expected integer, "
                  "got number"},
        FieldCase{"NullForString", kPlayers,
                  [](const json& doc, const AssetContext& ctx) {
                    AssetContext at = ctx;
                    // A key that is present but null is reported as the wrong type; "missing" is
                    // kept for absent keys, as in the next case.
                    Field<std::string>(Level(doc, ctx, at), "Label", at);
                  },
                  "assets/GameConfig.json: field 'Players[2].Levels[0].Label': expected string, "
                  "got null"},
        FieldCase{"Missing", kPlayers,
                  [](const json& doc, const AssetContext& ctx) {
                    AssetContext at = ctx;
                    Field<int>(Level(doc, ctx, at), "PriceUpgrade", at);
                  },
                  "assets/GameConfig.json: field 'Players[2].Levels[0].PriceUpgrade': missing"},
        FieldCase{"MissingArray", kPlayers,
                  [](const json& doc, const AssetContext& ctx) {
                    ArrayField(doc["Players"][0], "Levels", ctx.Member("Players").Element(0));
                  },
                  "assets/GameConfig.json: field 'Players[0].Levels': missing"},
        FieldCase{"OptionalOfWrongType", R"({"DefaultCash": "lots"})",
                  [](const json& doc, const AssetContext& ctx) {
                    // The fallback does not hide a bad value: the key is there, so its type is
                    // still checked.
                    FieldOr<int>(doc, "DefaultCash", 0, ctx);
                  },
                  "assets/GameConfig.json: field 'DefaultCash': expected integer, got string"},
        FieldCase{"OutOfRange", R"({"StartPlayerPrice": 5000000000})",
                  [](const json& doc, const AssetContext& ctx) {
                    // The value is compared with the range before it is narrowed; a plain cast to
                    // 32 bits would wrap 5000000000 to 705032704.
                    Field<int32_t>(doc, "StartPlayerPrice", ctx);
                  },
                  "assets/GameConfig.json: field 'StartPlayerPrice': expected integer from "
                  "-2147483648 to 2147483647, got 5000000000"},
        FieldCase{
            "NegativeForUnsigned", R"({"Index": -1})",
            [](const json& doc, const AssetContext& ctx) { Field<uint32_t>(doc, "Index", ctx); },
            "assets/GameConfig.json: field 'Index': expected integer from 0 to 4294967295, "
            "got -1"},
        FieldCase{"FloatOverflow", R"({"Koef": 1e300})",
                  [](const json& doc, const AssetContext& ctx) { Field<float>(doc, "Koef", ctx); },
                  "assets/GameConfig.json: field 'Koef': number 1e+300 is out of range"},
        FieldCase{"NumberForBoolean", R"({"AvailableByDefault": 1})",
                  [](const json& doc, const AssetContext& ctx) {
                    Field<bool>(doc, "AvailableByDefault", ctx);
                  },
                  "assets/GameConfig.json: field 'AvailableByDefault': expected boolean, got "
                  "number"},
        FieldCase{"ElementOfArray", R"({"Levels": [1, "two", 3]})",
                  [](const json& doc, const AssetContext& ctx) {
                    // The reader adds the failing element's index to the path itself, so the
                    // message points at [1] and not at the whole array.
                    Field<std::vector<int>>(doc, "Levels", ctx);
                  },
                  "assets/GameConfig.json: field 'Levels[1]': expected integer, got string"},
        FieldCase{"ObjectForArray", R"({"Players": {"0": {}}})",
                  [](const json& doc, const AssetContext& ctx) { ArrayField(doc, "Players", ctx); },
                  "assets/GameConfig.json: field 'Players': expected array, got object"},
        FieldCase{"RootNotAnObject", "[1, 2]",
                  [](const json& doc, const AssetContext& ctx) { Field<int>(doc, "Price", ctx); },
                  "assets/GameConfig.json: expected object, got array"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
