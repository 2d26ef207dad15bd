// The picture generator on a fixture of its own: every row gets its picture, pictures differ the way
// the game's art needs, rows that leave lose their picture, and a broken table is a failed build.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "AssetProbe.h"

namespace fs = std::filesystem;

namespace {

const fs::path Fixture = fs::path(JX_SOURCE_DIR) / "tests/game/assets/fixture";

// The generator over the table-driven kinds only, so each test process stays quick.
std::string ArtGen(const fs::path& tables, const fs::path& out, const std::string& only = "Image/Sword,Image/Monster,Image/Item") {
  // Paths are quoted for the shell, which holds as long as they contain no single quote. Error
  // output joins standard output so that a pipe captures both. A caller that appends > /dev/null
  // silences only standard output, because the error stream was already pointed at the original
  // one.
  return std::string("'") + JX_ARTGEN + "' --tables '" + tables.string() + "' --fonts '" + JX_NOTO_DIR +
         "' --out '" + out.string() + "' --manifest '" + (out / "manifest.txt").string() + "' --only " + only + " 2>&1";
}

nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(probe::ReadFile(p)); }
// The temporary stream closes at the end of the statement, so the file is complete before a
// generator run or ReadJson opens it.
void WriteJson(const fs::path& p, const nlohmann::json& j) { std::ofstream(p) << j.dump(1); }

// Fraction of pixels whose colour or opacity differs clearly between two pictures of one size.
double DifferentPixels(const probe::Image& a, const probe::Image& b) {
  size_t differ = 0;
  // Both pictures are walked by one index, so b needs at least as many pixels as a. Two empty
  // pictures give 0 / 0, which is not a number and fails the callers' greater-than checks.
  for (size_t i = 0; i < a.Pixels.size(); ++i) {
    uint32_t p = a.Pixels[i], q = b.Pixels[i];
    int d = 0;
    // Visits blue, green, red and alpha in turn and keeps the largest difference. A pixel counts
    // once when any of them is more than 40 apart, so slight noise is ignored.
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)));
    differ += d > 40;
  }
  return double(differ) / a.Pixels.size();
}

struct Mean {
  double R = 0, G = 0, B = 0;
};
// Mean colour of the nearly opaque pixels.
Mean OpaqueMean(const probe::Image& img) {
  Mean m;
  size_t n = 0;
  for (uint32_t p : img.Pixels) {
    // Leaves out glow and soft edges, whose colour would tint the mean. With no pixel this opaque
    // the result stays black.
    if ((p >> 24) < 240) continue;
    m.R += (p >> 16) & 0xFF; m.G += (p >> 8) & 0xFF; m.B += p & 0xFF;
    ++n;
  }
  if (n) { m.R /= n; m.G /= n; m.B /= n; }
  return m;
}

class Generator : public ::testing::Test {
 protected:
  // Static because the suite's one generator run fills them and each test reads them; tests must
  // leave these folders as they find them.
  static inline fs::path Root, Tables, Out;
  // Starts as a failure, so a run that did not take place cannot look like a good one.
  static inline int Status = -1;
  static inline std::string Log;

  // One generation for the suite: the fixture tables plus one new row in each, as a designer would add.
  static void SetUpTestSuite() {
    // The process id keeps test processes that run side by side out of each other's folders.
    Root = fs::temp_directory_path() / ("jx_artgen_test_" + std::to_string(::getpid()));
    Tables = Root / "Config";
    Out = Root / "assets";
    fs::create_directories(Tables);
    for (const char* t : {"tbitem.json", "tbsword.json", "tbmonster.json"}) fs::copy_file(Fixture / t, Tables / t);
    auto swords = ReadJson(Tables / "tbsword.json");
    // Copying an existing row brings along the columns the generator may need; only those that
    // identify the new one are replaced.
    auto extra = swords[0];
    extra["id"] = 999; extra["quality"] = 2; extra["swordName"] = "新锻剑"; extra["img"] = "Sword999";
    swords.push_back(extra);
    WriteJson(Tables / "tbsword.json", swords);
    auto items = ReadJson(Tables / "tbitem.json");
    items.push_back({{"id", 77}, {"name", "灵茶"}, {"iconRes", "NewTea"}});
    WriteJson(Tables / "tbitem.json", items);
    auto monsters = ReadJson(Tables / "tbmonster.json");
    auto m = monsters[0];
    m["id"] = 999; m["mosnterName"] = "山魈"; m["sprite"] = "Monster999";
    monsters.push_back(m);
    WriteJson(Tables / "tbmonster.json", monsters);

    // The output is read to its end before pclose, so the child cannot block on a full pipe and
    // the log is complete when the status arrives.
    FILE* pipe = ::popen(ArtGen(Tables, Out).c_str(), "r");
    char buf[512];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) Log += buf;
    Status = pipe ? WEXITSTATUS(::pclose(pipe)) : -1;
  }
  static void TearDownTestSuite() { fs::remove_all(Root); }

  // A failed assertion in SetUp skips the test body, so a failed generation shows its log instead
  // of many missing pictures.
  void SetUp() override { ASSERT_EQ(Status, 0) << Log; }

  static probe::Image Picture(const std::string& rel) { return probe::LoadPng(Out / rel); }
};

TEST_F(Generator, EveryRowGetsAPictureOfItsKindsSize) {
  struct Kind { const char* Table; const char* Key; const char* Folder; int W, H; };
  const Kind kinds[] = {{"tbsword.json", "img", "Image/Sword/", 160, 480},
                        {"tbmonster.json", "sprite", "Image/Monster/", 300, 400},
                        {"tbitem.json", "iconRes", "Image/Item/", 256, 256}};
  for (const Kind& k : kinds) {
    for (const auto& row : ReadJson(Tables / k.Table)) {
      const std::string rel = k.Folder + row[k.Key].get<std::string>() + ".png";
      // A missing picture loads with width and height 0, so the size checks also prove that it
      // exists.
      probe::Image img = Picture(rel);
      EXPECT_EQ(img.Width, k.W) << rel;
      EXPECT_EQ(img.Height, k.H) << rel;
    }
  }
  // The forge's empty-slot pictures exist whatever the tables say.
  for (const char* rel : {"Image/Item/SoilRock.png", "Image/Item/LawRock.png", "Image/Sword/Sword112.png"})
    EXPECT_GT(Picture(rel).Width, 0) << rel;
}

TEST_F(Generator, SwordsDifferFromEachOther) {
  std::vector<std::pair<std::string, probe::Image>> swords;
  for (const auto& row : ReadJson(Tables / "tbsword.json")) {
    std::string img = row["img"];
    swords.emplace_back(img, Picture("Image/Sword/" + img + ".png"));
  }
  // Starting j after i compares each pair once and no sword with itself. At 160 by 480 pixels, 2%
  // means more than 1536 clearly different ones.
  for (size_t i = 0; i < swords.size(); ++i)
    for (size_t j = i + 1; j < swords.size(); ++j)
      EXPECT_GT(DifferentPixels(swords[i].second, swords[j].second), 0.02)
          << swords[i].first << " and " << swords[j].first << " look alike";
}

TEST_F(Generator, ElementSwordsTakeTheirElementColour) {
  // The fixture's 202 乙木剑, 203 癸水剑 and 204 丙火剑.
  Mean wood = OpaqueMean(Picture("Image/Sword/Sword202.png"));
  Mean water = OpaqueMean(Picture("Image/Sword/Sword203.png"));
  Mean fire = OpaqueMean(Picture("Image/Sword/Sword204.png"));
  // Fire and water are told apart by red against blue with a margin of 25, while the green of wood
  // must lead both other channels.
  EXPECT_GT(fire.R, fire.B + 25);
  EXPECT_GT(water.B, water.R + 25);
  EXPECT_GT(wood.G, wood.R + 15);
  EXPECT_GT(wood.G, wood.B + 15);
}

TEST_F(Generator, GlowGrowsWithGrade) {
  // Halo: the soft, partly transparent pixels around the sword.
  std::map<int, std::pair<double, int>> halo;  // grade -> (sum, count)
  for (const auto& row : ReadJson(Tables / "tbsword.json")) {
    probe::Image img = Picture("Image/Sword/" + row["img"].get<std::string>() + ".png");
    double sum = 0;
    for (uint32_t p : img.Pixels) {
      uint32_t a = p >> 24;
      // Adding up opacity rather than counting pixels lets a glow grow by being wider or denser.
      // The solid body and the empty ground are left out.
      if (a > 0 && a < 200) sum += a;
    }
    // A grade met for the first time starts at zero sum and zero count. Averaging per grade later
    // keeps a grade with many swords from winning by number.
    auto& h = halo[row["quality"].get<int>()];
    h.first += sum;
    h.second += 1;
  }
  // With fewer grades the comparison below would show little or nothing.
  ASSERT_GE(halo.size(), 4u);
  double last = 0;
  // The map runs through the grades in ascending order, so each is compared with the next lower
  // one and must exceed it by a tenth: after 1000 more than 1100 is needed. The lowest only has to
  // be above 0.
  for (const auto& [grade, h] : halo) {
    double mean = h.first / h.second;
    EXPECT_GT(mean, last * 1.1) << "grade " << grade;
    last = mean;
  }
}

TEST_F(Generator, MonstersDifferAndTheTrialIsGoldAndCinnabar) {
  std::vector<std::pair<std::string, probe::Image>> monsters;
  for (const auto& row : ReadJson(Tables / "tbmonster.json")) {
    std::string sprite = row["sprite"];
    probe::Image img = Picture("Image/Monster/" + sprite + ".png");
    if (row["quality"] == 99) {
      // The trial's figure must run from red through green to blue in falling strength, with more
      // than 60 between the ends, which is a warm colour rather than a grey.
      Mean m = OpaqueMean(img);
      EXPECT_GT(m.R, m.G) << sprite;
      EXPECT_GT(m.G, m.B) << sprite;
      EXPECT_GT(m.R - m.B, 60) << sprite;
    }
    // The picture is moved away here, so the colour checks have to come before it.
    monsters.emplace_back(sprite, std::move(img));
  }
  for (size_t i = 0; i < monsters.size(); ++i)
    for (size_t j = i + 1; j < monsters.size(); ++j)
      EXPECT_GT(DifferentPixels(monsters[i].second, monsters[j].second), 0.03)
          << monsters[i].first << " and " << monsters[j].first << " look alike";
}

TEST_F(Generator, RowsThatLeaveLoseTheirPictures) {
  const fs::path tables = Root / "Shrunk";
  fs::create_directories(tables);
  for (const char* t : {"tbitem.json", "tbmonster.json"}) fs::copy_file(Tables / t, tables / t, fs::copy_options::overwrite_existing);
  auto swords = ReadJson(Tables / "tbsword.json");
  swords.erase(swords.end() - 1);  // Sword999 goes
  WriteJson(tables / "tbsword.json", swords);
  // A folder of its own, because this test removes pictures and the other tests read the shared
  // one.
  const fs::path out = Root / "shrunk-assets";
  // A full run, then a partial one over the swords only: what the partial run does not draw stays.
  ASSERT_EQ(probe::Run(ArtGen(Tables, out, "Image/Item") + " > /dev/null"), 0);
  ASSERT_EQ(probe::Run(ArtGen(Tables, out, "Image/Sword") + " > /dev/null"), 0);
  // Shows that the picture was there first; otherwise its absence below would prove nothing.
  ASSERT_TRUE(fs::exists(out / "Image/Sword/Sword999.png"));
  // The same folder and the same kind, but now with the shorter table: only the row's absence can
  // account for the lost picture.
  ASSERT_EQ(probe::Run(ArtGen(tables, out, "Image/Sword") + " > /dev/null"), 0);
  EXPECT_FALSE(fs::exists(out / "Image/Sword/Sword999.png"));
  EXPECT_TRUE(fs::exists(out / "Image/Sword/Sword101.png"));
  // Items were outside the last two runs, so their pictures must survive the clearing of swords.
  EXPECT_TRUE(fs::exists(out / "Image/Item/NewTea.png"));
}

TEST_F(Generator, BrokenTableFailsTheRun) {
  struct Case { const char* Table; size_t Row; const char* Key; nlohmann::json Value; };
  const Case cases[] = {
      {"tbsword.json", 3, "img", nullptr},             // key missing
      {"tbsword.json", 2, "img", "../../escape"},      // a name that leaves its folder
      {"tbmonster.json", 1, "sprite", "Boss/Sub"},
      {"tbitem.json", 4, "iconRes", 12},               // wrong JSON type
  };
  for (const Case& c : cases) {
    const fs::path tables = Root / "Broken";
    // copy_file throws if its target exists, so the folder is emptied for each case. Fresh copies
    // also keep the damage of one case out of the next.
    fs::remove_all(tables);
    fs::create_directories(tables);
    for (const char* t : {"tbitem.json", "tbsword.json", "tbmonster.json"}) fs::copy_file(Tables / t, tables / t);
    auto rows = ReadJson(tables / c.Table);
    // A null Value stands for removing the key altogether, not for writing null into the row.
    if (c.Value.is_null()) rows[c.Row].erase(c.Key);
    else rows[c.Row][c.Key] = c.Value;
    WriteJson(tables / c.Table, rows);
    FILE* pipe = ::popen(ArtGen(tables, Root / "broken-assets").c_str(), "r");
    std::string log;
    char buf[512];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) log += buf;
    int status = pipe ? WEXITSTATUS(::pclose(pipe)) : -1;
    EXPECT_NE(status, 0) << c.Table << " " << c.Key;
    // Failing is not enough: the message must name the table and the row, counted from 0 as in the
    // array, for example tbsword.json record 3.
    const std::string where = std::string(c.Table) + " record " + std::to_string(c.Row);
    EXPECT_NE(log.find(where), std::string::npos) << log;
  }
}

}  // namespace
