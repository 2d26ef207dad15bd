// The build's asset folder: every picture, sound and font path that the tables, the layouts and the code
// refer to resolves; sounds are short and level; fonts hold every character the game can show.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "AssetProbe.h"

namespace fs = std::filesystem;

namespace {

// The build passes these three folders in as string macros: the finished assets, the source tree
// and the JSON tables.
const fs::path Assets = JX_ASSET_DIR;
const fs::path Source = JX_SOURCE_DIR;
const fs::path Tables = JX_TABLE_DIR;

// The store addresses assets without extension and cuts a path at its first dot, as the loader does.
bool Resolves(const std::string& ref) {
  // Sound/Click.wav is cut to Sound/Click and then tried with each extension; one match is enough.
  // Without a dot the whole text is kept.
  std::string base = ref.substr(0, ref.find('.'));
  for (const char* ext : {".png", ".jpg", ".wav", ".otf", ".ttf", ".json", ".prefab"})
    if (fs::exists(Assets / (base + ext))) return true;
  return false;
}

bool IsAssetPath(const std::string& s) {
  // A brace marks a format text whose full path is known only at run time, and a bare folder such
  // as Image/ names no asset. Both are left out, since neither could resolve.
  for (const char* root : {"Image/", "Sound/", "Font/"})
    if (s.rfind(root, 0) == 0 && s.find('{') == std::string::npos && s.size() > std::strlen(root)) return true;
  return false;
}

// Only src is searched, so path literals in the tests themselves are not taken for references of
// the game.
std::vector<fs::path> CodeFiles() { return probe::FilesUnder(Source / "src", {".cpp", ".h", ".hpp"}); }
std::vector<fs::path> LayoutFiles() { return probe::FilesUnder(Source / "assets", {".prefab"}); }

TEST(BuiltAssets, TablePicturesResolve) {
  struct Ref { const char* Table; const char* Key; const char* Folder; };
  const Ref refs[] = {{"tbitem.json", "iconRes", "Image/Item/"},
                      {"tbsword.json", "img", "Image/Sword/"},
                      {"tbmonster.json", "sprite", "Image/Monster/"}};
  int checked = 0;
  for (const Ref& r : refs) {
    if (!fs::exists(Tables / r.Table)) continue;
    for (const auto& row : nlohmann::json::parse(probe::ReadFile(Tables / r.Table))) {
      // A row without the key throws here and fails the test, while an empty name counts as a row
      // without a picture and is skipped.
      std::string name = row.at(r.Key);
      if (name.empty()) continue;
      EXPECT_TRUE(Resolves(r.Folder + name)) << r.Table << ": " << r.Folder << name;
      ++checked;
    }
  }
  // No tables means nothing was checked: a broken path to them must not pass as a clean run.
  EXPECT_GT(checked, 0) << "no tables at " << Tables;
}

// The second half looks for bare plate names. The literal must be longer than Button and go on
// with a capital, as ButtonGreen does; one with a space, slash, brace or dot is passed over
// because it is no plain name. The length check comes first so that reading the seventh character
// is valid.
TEST(BuiltAssets, NamesTheCodeComposesResolve) {
  // Paths the screens build from a folder and a fixed name.
  const char* names[] = {"Image/Common/Event", "Image/Common/Shop", "Image/Button/ButtonGreen",
                         "Image/Button/ButtonYellow", "Image/Button/ButtonBlue", "Image/Button/ButtonGrey",
                         "Image/Button/ButtonRed", "Image/Forge/Stove1", "Image/Forge/Stove2", "Image/Forge/Stove3",
                         "Image/Forge/Stove4", "Image/Item/SoilRock", "Image/Item/LawRock", "Image/Sword/Sword112",
                         "Sound/Click", "Sound/SelectCard", "Sound/Attack", "Sound/Cultivate", "Sound/LevelUp",
                         "Sound/SwordSound", "Sound/Reward"};
  for (const char* n : names) EXPECT_TRUE(Resolves(n)) << n;
  // And any button plate the code names by itself.
  for (const auto& file : CodeFiles())
    for (const std::string& lit : probe::CppStringLiterals(probe::ReadFile(file)))
      if (lit.size() > 6 && lit.rfind("Button", 0) == 0 && std::isupper(static_cast<unsigned char>(lit[6])) &&
          lit.find_first_of(" /{.") == std::string::npos)
        EXPECT_TRUE(Resolves("Image/Button/" + lit)) << file << ": " << lit;
}

TEST(BuiltAssets, PathsInLayoutsAndCodeResolve) {
  for (const auto& file : LayoutFiles()) {
    std::vector<std::string> strings;
    // Layouts are searched by value, whatever the field is called, so a path in a newly added
    // field is covered as well.
    probe::CollectStrings(nlohmann::json::parse(probe::ReadFile(file)), strings);
    for (const auto& s : strings)
      if (IsAssetPath(s)) EXPECT_TRUE(Resolves(s)) << file << ": " << s;
  }
  for (const auto& file : CodeFiles())
    for (const std::string& lit : probe::CppStringLiterals(probe::ReadFile(file)))
      if (IsAssetPath(lit)) EXPECT_TRUE(Resolves(lit)) << file << ": " << lit;
}

TEST(BuiltAssets, NineSliceSidecarsFitTheirPictures) {
  int seen = 0;
  for (const auto& json : probe::FilesUnder(Assets / "Image", {".json"})) {
    fs::path png = fs::path(json).replace_extension(".png");
    probe::Image img = probe::LoadPng(png);
    // A missing picture loads with width 0 and ends the test here, before its size is compared
    // with the border.
    ASSERT_GT(img.Width, 0) << "sidecar without picture: " << json;
    auto border = nlohmann::json::parse(probe::ReadFile(json)).at("border");
    ASSERT_EQ(border.size(), 4u) << json;
    // The border is stored in the order left, bottom, right, top.
    const int l = border[0], b = border[1], r = border[2], t = border[3];
    EXPECT_TRUE(l > 0 && b > 0 && r > 0 && t > 0) << json;
    // The comparison is strict so that at least one column stays between the borders to be
    // stretched: borders of 20 and 20 need a picture 41 pixels wide. The next line asks the same
    // of the rows.
    EXPECT_LT(l + r, img.Width) << json;
    EXPECT_LT(b + t, img.Height) << json;
    ++seen;
  }
  EXPECT_GE(seen, 5) << "the five button plates stretch";
}

TEST(BuiltAssets, SourceAssetsDoNotShadowGeneratedOnes) {
  // The source copy runs before generation; a committed file at a generated path would be a second truth.
  std::ifstream manifest(JX_ART_MANIFEST);
  // An unreadable manifest ends the test, since a shorter list would leave pictures unchecked.
  ASSERT_TRUE(manifest) << JX_ART_MANIFEST;
  std::vector<std::string> generated;
  for (std::string rel; std::getline(manifest, rel);) generated.push_back(rel);
  // Sounds and fonts are listed from the built folder instead of being read from the manifest.
  for (const char* folder : {"Sound", "Font"})
    for (const auto& f : probe::FilesUnder(Assets / folder, {".wav", ".otf"}))
      generated.push_back(fs::relative(f, Assets).string());
  // Guards the loop below: with few or no paths it would pass without having compared much.
  EXPECT_GT(generated.size(), 30u);
  for (const auto& rel : generated)
    EXPECT_FALSE(fs::exists(Source / "assets" / rel)) << rel << " is both committed and generated";
}

TEST(BuiltAssets, NoPictureIsAFlatBox) {
  for (const auto& path : probe::FilesUnder(Assets / "Image", {".png"})) {
    if (path.filename() == "White.png") continue;  // plain white on purpose: it is tinted in use
    probe::Image img = probe::LoadPng(path);
    ASSERT_GT(img.Width, 0) << path;
    double sum = 0, sq = 0;
    for (uint32_t p : img.Pixels) {
      // Half opacity and half brightness on a scale of 0 to 255. The three colours are divided by
      // 6, a third for their average and a half for the weight. Opaque white gives 127.5 + 127.5 =
      // 255 and transparent black 0, so a shape of one colour on a clear ground still counts as
      // varied.
      double v = (p >> 24) * 0.5 + (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 6.0;
      sum += v;
      sq += v * v;
    }
    // Standard deviation from the running sums. For an even picture rounding can make the
    // difference slightly negative, and the max keeps the square root defined.
    double n = img.Pixels.size(), sd = std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
    EXPECT_GT(sd, 3.0) << path << " is nearly uniform";
  }
}

// [SECTION] Sounds
// K-weighted (a high shelf of +4 dB above ~1.7 kHz, a cut below ~40 Hz) short-term level over the
// loudest 50 ms, in dB of full scale: how loud a short clip is to the ear.
double LoudnessDb(const std::vector<double>& x, int rate) {
  // Second-order filter: the b factors weigh the current and the two previous inputs, the a
  // factors the two previous outputs, all already divided by a0. The signal is taken by value and
  // overwritten in place.
  auto biquad = [](std::vector<double> in, double b0, double b1, double b2, double a1, double a2) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : in) {
      double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      // The order matters: the older values move on first, and v is overwritten last because x1
      // still needs its input.
      x2 = x1; x1 = v; y2 = y1; y1 = y; v = y;
    }
    return in;
  };
  const double pi = 3.14159265358979;
  // A is the square root of the shelf's gain, about 1.26, so the highest frequencies are
  // multiplied by A squared, about 1.58 or +4 dB.
  double A = std::pow(10, 4.0 / 40), w = 2 * pi * 1681 / rate, al = std::sin(w) / (2 * 0.707), c = std::cos(w);
  double a0 = (A + 1) - (A - 1) * c + 2 * std::sqrt(A) * al;
  auto y = biquad(x, A * ((A + 1) + (A - 1) * c + 2 * std::sqrt(A) * al) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                  A * ((A + 1) + (A - 1) * c - 2 * std::sqrt(A) * al) / a0, 2 * ((A - 1) - (A + 1) * c) / a0,
                  ((A + 1) - (A - 1) * c - 2 * std::sqrt(A) * al) / a0);
  // The same variables now describe the low cut, whose input is the shelf's output. Its three b
  // factors add up to zero, so a constant offset in the clip does not count as loudness.
  w = 2 * pi * 38 / rate; al = std::sin(w) / (2 * 0.5); c = std::cos(w); a0 = 1 + al;
  y = biquad(y, (1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0);
  // A twentieth of a second, 2205 samples at 44100 Hz.
  const size_t win = rate / 20;
  double best = 0, sum = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    sum += y[i] * y[i];
    // The running sum drops the sample that has left the window, so each step costs the same
    // whatever the window length. Until the window is full the sum is divided by the samples seen
    // so far, which also gives a level to clips shorter than 50 ms.
    if (i >= win) sum -= y[i - win] * y[i - win];
    best = std::max(best, sum / double(std::min(i + 1, win)));
  }
  // The small addend keeps silence at -120 dB instead of minus infinity. The factor is 10, not 20,
  // because best is a mean of squares.
  return 10 * std::log10(best + 1e-12);
}

TEST(BuiltAssets, SoundsAreShortSoftAndLevel) {
  const char* paths[] = {"Sound/Click", "Sound/SelectCard", "Sound/Attack", "Sound/Cultivate",
                         "Sound/LevelUp", "Sound/SwordSound", "Sound/Reward"};
  std::vector<double> levels;
  for (const char* p : paths) {
    probe::Wave w = probe::LoadWav(Assets / (std::string(p) + ".wav"));
    // A clip that failed to load has rate 0 and stops the test here, before the division by the
    // rate and before front and back are taken from an empty vector.
    ASSERT_EQ(w.Rate, 44100) << p;
    EXPECT_EQ(w.Bits, 16) << p;
    const double seconds = double(w.Samples.size()) / w.Rate;
    EXPECT_GT(seconds, 0.03) << p;
    EXPECT_LE(seconds, 2.0) << p;
    double peak = 0;
    for (double s : w.Samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 0.95) << p << " clips";
    // A clip that begins or ends away from zero makes an audible click, so the first and last
    // samples together must stay under 0.01.
    EXPECT_LT(std::abs(w.Samples.front()) + std::abs(w.Samples.back()), 0.01) << p << " starts or stops on a step";
    levels.push_back(LoudnessDb(w.Samples, w.Rate));
    EXPECT_LT(levels.back(), -14) << p << " is not soft";
  }
  auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
  // Compares the loudest clip with the quietest, so one sound out of line fails even when each
  // passes its own limit.
  EXPECT_LT(*hi - *lo, 1.5) << "sounds are not level with each other";
}

// [SECTION] Fonts
std::set<char32_t> ShownCharacters() {
  // Gathers more than is really drawn, since keys of settings and log texts in the code count too.
  // A surplus character only asks more of the fonts, whereas one left out could go unnoticed.
  std::vector<std::string> texts;
  for (const auto& f : probe::FilesUnder(Source / "assets", {".json", ".prefab"}))
    probe::CollectStrings(nlohmann::json::parse(probe::ReadFile(f)), texts);
  for (const auto& f : probe::FilesUnder(Tables, {".json"}))
    probe::CollectStrings(nlohmann::json::parse(probe::ReadFile(f)), texts);
  for (const auto& f : CodeFiles())
    for (auto& lit : probe::CppStringLiterals(probe::ReadFile(f))) texts.push_back(std::move(lit));
  // Numbers and joined texts are put together at run time, so their characters are added whether
  // or not a source contains them.
  texts.push_back("0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-%/:,.!?()，。！？：；、“”…");
  std::set<char32_t> shown;
  for (const auto& t : texts)
    for (char32_t c : probe::CodePoints(t))
      if (c >= 0x20) shown.insert(c);
  return shown;
}

TEST(BuiltAssets, FontsHoldEveryShownCharacter) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const std::set<char32_t> shown = ShownCharacters();
  for (const char* face : {"NotoSerifCJKsc-Bold", "NotoSerifCJKsc-Regular", "NotoSansCJKsc-Regular", "NotoSansCJKsc-Bold"}) {
    const fs::path path = Assets / "Font" / (std::string(face) + ".otf");
    // The size only has to be valid; which characters a font holds does not depend on it.
    TTF_Font* font = TTF_OpenFont(path.string().c_str(), 32);
    ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
    std::string missing;
    // Missing characters are gathered before the check, so one failure lists everything the font
    // lacks.
    for (char32_t c : shown) {
      if (TTF_GlyphIsProvided32(font, c)) continue;
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(c));
      missing += name;
    }
    EXPECT_TRUE(missing.empty()) << face << " lacks " << missing;
    // Fonts must be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

TEST(BuiltAssets, FontsAreSubsetsNotWholeCollections) {
  for (const auto& f : probe::FilesUnder(Assets / "Font", {".otf"}))
    EXPECT_LT(fs::file_size(f), 8u << 20) << f;
}

}  // namespace
