// The typed field readers components use: defaults for absent keys, exact values, refusals for wrong types.
#include <gtest/gtest.h>

#include "engine/assets/LayoutContext.h"
#include "support/Approx.h"

using namespace engine;
using nlohmann::json;

namespace {

// Runs the typed readers over one shared JSON object whose values are chosen to sit on both sides
// of each rule. The first test reads fields that fit, or falls back to defaults, and the second
// asks for the wrong type and expects a LayoutError. Several keys serve both: "n" is a valid int
// and float but no bool, string or vector, and "list" is a valid colour but too long for a vector.
const json Fields = json::parse(R"({
  "yes": true, "n": -7, "big": 3000000000, "half": 2.5, "s": "剑", "v": [1.5, -2],
  "rgb": "#FF8000", "rgba": "#00000080", "list": [0, 0.5, 1, 1], "nothing": null
})");

TEST(LayoutFieldsTest, ReadsValuesAndDefaults) {
  EXPECT_TRUE(fields::Bool(Fields, "yes", false));
  EXPECT_FALSE(fields::Bool(Fields, "absent", false));
  EXPECT_TRUE(fields::Bool(Fields, "nothing", true)) << "null reads as absent";
  EXPECT_EQ(fields::Int(Fields, "n", 0), -7);
  EXPECT_EQ(fields::Int(Fields, "absent", 9), 9);
  EXPECT_FLOAT_EQ(fields::Float(Fields, "half", 0), 2.5f);
  // A default of 0 would show if the integer were ignored instead of converted.
  EXPECT_FLOAT_EQ(fields::Float(Fields, "n", 0), -7.0f) << "an integer is a number";
  EXPECT_EQ(fields::String(Fields, "s", ""), "剑");
  EXPECT_TRUE(testing_support::Near(fields::Vector2(Fields, "v", {}), {1.5f, -2}));
  // Six digits give an opaque colour: FF is 1, 80 is 128 / 255, and alpha is filled in as 1.
  EXPECT_EQ(fields::ColorValue(Fields, "rgb", {}), (Color{1, 128 / 255.0f, 0, 1}));
  // With eight digits the last pair is alpha, here 128 / 255.
  EXPECT_EQ(fields::ColorValue(Fields, "rgba", {}), (Color{0, 0, 0, 128 / 255.0f}));
  // A list holds red, green, blue and alpha as fractions from 0 to 1, not as bytes; the refusals
  // below include one with 255.
  EXPECT_EQ(fields::ColorValue(Fields, "list", {}), (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(fields::ColorValue(Fields, "absent", Color::Black()), Color::Black());
}

TEST(LayoutFieldsTest, WrongTypesAreRefusedNamingTheField) {
  struct Case {
    const char* Name;
    std::function<void()> Read;
    // The quotes are part of the text searched for, so a stray letter n in the message does not
    // pass for the field "n". As for range, "big" is 3000000000, above the 2147483647 a 32-bit int
    // can hold.
    const char* Field;
  } cases[] = {
      {"bool from int", [] { fields::Bool(Fields, "n", false); }, "\"n\""},
      {"int from fraction", [] { fields::Int(Fields, "half", 0); }, "\"half\""},
      {"int out of range", [] { fields::Int(Fields, "big", 0); }, "\"big\""},
      {"int from string", [] { fields::Int(Fields, "s", 0); }, "\"s\""},
      {"float from string", [] { fields::Float(Fields, "s", 0); }, "\"s\""},
      {"string from number", [] { fields::String(Fields, "n", ""); }, "\"n\""},
      {"vector from number", [] { fields::Vector2(Fields, "n", {}); }, "\"n\""},
      {"vector of three", [] { fields::Vector2(Fields, "list", {}); }, "\"list\""},
      {"colour with bad digit", [] { fields::ColorValue(json{{"c", "#GG0000"}}, "c", {}); }, "\"c\""},
      {"colour without hash", [] { fields::ColorValue(json{{"c", "FF0000"}}, "c", {}); }, "\"c\""},
      {"colour of three", [] { fields::ColorValue(json{{"c", {1, 0, 0}}}, "c", {}); }, "\"c\""},
      {"colour above one", [] { fields::ColorValue(json{{"c", {255, 0, 0, 255}}}, "c", {}); }, "\"c\""},
  };
  for (const Case& c : cases) {
    try {
      c.Read();
      // Reached only when the reader returned normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Field), std::string::npos) << c.Name << ": " << e.what();
    }
  }
}

}  // namespace
