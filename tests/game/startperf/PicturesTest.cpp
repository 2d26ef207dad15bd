// Pictures as the store hands them out: the variant that fits the canvas scale with the size and
// borders the layouts were made for, JPEG for opaque ones, and a cache held within its byte budget
// without taking away what is in use. And the built assets: variants exactly half their picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiComponents.h"
#include "support/LogLines.h"

namespace fs = std::filesystem;
using engine::AssetStore;
using engine::Sprite;

namespace {

class PictureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() /
           ("jx-pictures-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    fs::create_directories(Root);
    Store.SetRoot(Root.string());
  }
  void TearDown() override { fs::remove_all(Root); }

  // A w x h picture at Root/relative, one colour; PNG or JPEG by the file's extension.
  void WritePicture(const std::string& relative, int w, int h, Uint32 argb = 0xFF3E8E6E) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    fs::create_directories((Root / relative).parent_path());
    const std::string file = (Root / relative).string();
    const int rc = relative.ends_with(".jpg") ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str());
    ASSERT_EQ(rc, 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((Root / relative).parent_path());
    std::ofstream(Root / relative) << text;
  }

  testing_support::LogLines Log;
  fs::path Root;
  AssetStore Store;
};

TEST_F(PictureStoreTest, TheSmallestVariantNotDrawnLargerThanItIsIsTaken) {
  WritePicture("Image/Frame/Dialog.png", 40, 20);
  WritePicture("Image/Frame/Dialog@half.png", 20, 10);
  Write("Image/Frame/Dialog.json", R"({"border": [8, 4, 12, 6]})");
  WritePicture("Image/Frame/Plain.png", 40, 20);  // no variant: always the full picture
  struct Case {
    float Scale;
    const char* Path;
    float Pixels, PixelsPerUnit;
  } cases[] = {
      {1.0f, "Image/Frame/Dialog", 40, 1.0f},   {0.75f, "Image/Frame/Dialog", 40, 1.0f},
      {0.51f, "Image/Frame/Dialog", 40, 1.0f},  {0.5f, "Image/Frame/Dialog", 20, 0.5f},
      {0.499f, "Image/Frame/Dialog", 20, 0.5f}, {0.3f, "Image/Frame/Dialog", 20, 0.5f},
      {0.5f, "Image/Frame/Plain", 40, 1.0f},    {2.0f, "Image/Frame/Dialog", 40, 1.0f},
  };
  for (const Case& c : cases) {
    AssetStore store;
    store.SetRoot(Root.string());
    store.SetPictureScale(c.Scale);
    std::shared_ptr<Sprite> sprite = store.LoadSprite(c.Path);
    ASSERT_TRUE(sprite) << c.Path << " at " << c.Scale;
    EXPECT_EQ(sprite->PixelRect.W, c.Pixels) << c.Path << " at " << c.Scale;
    EXPECT_EQ(sprite->PixelsPerUnit, c.PixelsPerUnit) << c.Path << " at " << c.Scale;
    // Layouts keep their sizes: every variant measures the full picture's size in canvas units.
    EXPECT_EQ(sprite->Size(), (engine::Vec2{40, 20})) << c.Path << " at " << c.Scale;
    if (std::string(c.Path) == "Image/Frame/Dialog") {
      // Borders are in the variant's pixels, so they cut the same part of the picture and, divided
      // by its pixels per unit, stretch the same distance on the canvas.
      EXPECT_EQ(sprite->BorderLeft / sprite->PixelsPerUnit, 8) << c.Scale;
      EXPECT_EQ(sprite->BorderTop / sprite->PixelsPerUnit, 6) << c.Scale;
      EXPECT_EQ(sprite->BorderRight / sprite->PixelRect.W, 12.0f / 40) << c.Scale;
    }
  }
}

TEST_F(PictureStoreTest, AnOpaqueJpegLoadsAsRgba32) {
  WritePicture("Image/Background/Menu.jpg", 32, 16, 0xFF2E3A59);
  std::shared_ptr<Sprite> sprite = Store.LoadSprite("Image/Background/Menu");
  ASSERT_TRUE(sprite && sprite->Tex && sprite->Tex->Surface());
  SDL_Surface* s = sprite->Tex->Surface();
  EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  const auto* px = static_cast<const Uint8*>(s->pixels) + s->pitch * 8 + 4 * 16;
  EXPECT_NEAR(px[0], 0x2E, 3);
  EXPECT_NEAR(px[1], 0x3A, 3);
  EXPECT_NEAR(px[2], 0x59, 3);
  EXPECT_EQ(px[3], 0xFF);
}

TEST_F(PictureStoreTest, OverBudgetThePicturesNothingHoldsGoLeastRecentlyUsedFirst) {
  constexpr size_t Picture = 16 * 16 * 4;
  for (const char* name : {"A", "B", "C", "D"}) WritePicture(std::string("Image/") + name + ".png", 16, 16);
  Store.SetBudget(3 * Picture);
  std::shared_ptr<Sprite> held = Store.LoadSprite("Image/A");  // an open screen shows it
  Store.LoadSprite("Image/B");
  Store.LoadSprite("Image/C");
  EXPECT_EQ(Store.CachedPictureBytes(), 3 * Picture);
  Store.LoadSprite("Image/B");  // B was used again: C is now the least recent of the free ones
  Store.LoadSprite("Image/D");
  EXPECT_EQ(Store.CachedPictureBytes(), 3 * Picture);
  EXPECT_EQ(Store.LoadSprite("Image/A"), held) << "a picture in use stays cached and is handed out again";
  // B stayed; C went (it decodes anew, pushing out the least recent free one).
  std::shared_ptr<Sprite> b = Store.LoadSprite("Image/B");
  EXPECT_EQ(Store.CachedPictureBytes(), 3 * Picture);
  // Everything held: the budget is exceeded rather than a picture in use taken away.
  std::shared_ptr<Sprite> c = Store.LoadSprite("Image/C"), d = Store.LoadSprite("Image/D");
  EXPECT_EQ(Store.CachedPictureBytes(), 4 * Picture);
  c.reset();
  Store.SetBudget(3 * Picture);
  EXPECT_EQ(Store.CachedPictureBytes(), 3 * Picture) << "a lower budget releases what is free at once";
  EXPECT_EQ(Store.LoadSprite("Image/D"), d);
}

TEST_F(PictureStoreTest, TemplatesOfEarlierFramesGiveUpTheirPicturesWhenTheBudgetNeedsIt) {
  engine::Runtime runtime;
  engine::ComponentRegistry registry;
  engine::RegisterUiComponents(registry);
  Store.SetRegistry(&registry);
  constexpr size_t Picture = 16 * 16 * 4;
  for (const char* name : {"A", "B"}) WritePicture(std::string("Image/") + name + ".png", 16, 16);
  auto layout = [](const char* sprite) {
    return std::string(R"({"name": "Root", "components": [{"type": "Image", "sprite": ")") + sprite + R"("}]})";
  };
  Write("UIPanel/First.prefab", layout("Image/A"));
  Write("UIPanel/Second.prefab", layout("Image/B"));
  Store.SetBudget(Picture);
  const engine::GameObject* first = Store.LoadLayout("UIPanel/First");
  ASSERT_TRUE(first);
  // In the same frame a template handed out may still be in its caller's hands: it stays.
  ASSERT_TRUE(Store.LoadLayout("UIPanel/Second"));
  EXPECT_EQ(Store.CachedPictureBytes(), 2 * Picture);
  runtime.Step(1.0 / 60);
  Store.LoadSprite("Image/A");  // used again: the second layout's is now the oldest
  ASSERT_TRUE(Store.LoadLayout("UIPanel/First"));
  Store.SetBudget(Picture);
  EXPECT_EQ(Store.CachedPictureBytes(), Picture) << "the first layout, used this frame, keeps its picture";
}

TEST_F(PictureStoreTest, APictureIsSizedAtOnceAndItsPixelsComeFromTheDecoder) {
  WritePicture("Image/Card/Back.png", 48, 64, 0xFFB7312C);
  WritePicture("Image/Card/Face.jpg", 40, 24, 0xFFB7312C);
  for (const char* path : {"Image/Card/Back", "Image/Card/Face"}) {
    std::shared_ptr<Sprite> sprite = Store.LoadSprite(path);
    ASSERT_TRUE(sprite && sprite->Tex) << path;
    // The size comes from the file's header, before the pixels are there.
    EXPECT_EQ(sprite->Tex->Width(), static_cast<int>(sprite->PixelRect.W)) << path;
    SDL_Surface* s = sprite->Tex->Surface();  // waits for the decoder
    ASSERT_TRUE(s) << path;
    EXPECT_EQ(s->w, sprite->Tex->Width()) << path;
    EXPECT_EQ(s->h, sprite->Tex->Height()) << path;
    EXPECT_NEAR(static_cast<const Uint8*>(s->pixels)[0], 0xB7, 3) << path;
    EXPECT_FALSE(sprite->Tex->Decoding()) << path;
  }
  EXPECT_EQ(Log.Count(engine::log::Level::Error, "sprite"), 0);
}

// Pixels that arrive from the decoder are classified like pixels loaded at once: whether the picture can
// draw without blending, and whether it is one colour that can draw untextured.
TEST_F(PictureStoreTest, PixelsFromTheDecoderAreClassifiedOpaqueOrOneColour) {
  struct Case {
    const char* File;
    Uint32 Fill, Corner;  // the picture's colour and its top-left 4 x 4 block's, ARGB
    bool Opaque, Solid;
  };
  const Case cases[] = {
      {"Image/Bg/Sky.jpg", 0xFF2E3A59, 0xFFE0C080, true, false},   // no alpha channel at all
      {"Image/Ui/Cut.png", 0xFF2E3A59, 0x002E3A59, false, false},  // a transparent corner
      {"Image/Ui/Dim.png", 0xFFFFFFFF, 0xFFFFFFFF, true, true},    // the white square tinted into dims
      {"Image/Ui/Glass.png", 0x80FFFFFF, 0x80FFFFFF, false, true},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, c.Fill);
    const SDL_Rect corner{0, 0, 4, 4};
    SDL_FillRect(s, &corner, c.Corner);
    fs::create_directories((Root / c.File).parent_path());
    const std::string file = (Root / c.File).string();
    ASSERT_EQ(std::string(c.File).ends_with(".jpg") ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    std::string path = c.File;
    path.erase(path.rfind('.'));
    std::shared_ptr<Sprite> sprite = Store.LoadSprite(path);
    ASSERT_TRUE(sprite && sprite->Tex) << c.File;
    EXPECT_EQ(sprite->Tex->Opaque(), c.Opaque) << c.File;
    EXPECT_EQ(sprite->Tex->Solid(), c.Solid) << c.File;
  }
}

TEST_F(PictureStoreTest, APictureWhoseDataIsCutShortIsLoggedAndDrawsNothing) {
  WritePicture("Image/Card/Whole.png", 64, 64);
  std::string bytes;
  {
    std::ifstream in(Root / "Image/Card/Whole.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  Write("Image/Card/Cut.png", bytes.substr(0, 40));  // the header and nothing of the pixels
  std::shared_ptr<Sprite> sprite = Store.LoadSprite("Image/Card/Cut");
  ASSERT_TRUE(sprite) << "the header gives its size, so the layout can go on";
  EXPECT_EQ(sprite->PixelRect.W, 64);
  EXPECT_EQ(sprite->Tex->Surface(), nullptr);
  EXPECT_TRUE(sprite->Tex->Lost()) << "nothing to draw";
  EXPECT_EQ(Log.Count(engine::log::Level::Error, "Image/Card/Cut.png"), 1);
  // Bytes that are no picture at all are refused at once, as before.
  Write("Image/Card/Junk.png", "not a picture");
  EXPECT_EQ(Store.LoadSprite("Image/Card/Junk"), nullptr);
}

// [SECTION] The built pictures
TEST(BuiltPictures, VariantsAreExactlyHalfAndOpaqueBackgroundsAreJpeg) {
  const fs::path images = fs::path(JX_ASSET_DIR) / "Image";
  int variants = 0;
  for (const auto& entry : fs::recursive_directory_iterator(images)) {
    const std::string stem = entry.path().stem().string();
    if (!entry.is_regular_file() || !stem.ends_with("@half")) continue;
    const fs::path folder = entry.path().parent_path();
    const std::string base = stem.substr(0, stem.size() - 5);
    fs::path full = folder / (base + entry.path().extension().string());
    ASSERT_TRUE(fs::exists(full)) << entry.path() << " has no full-size picture beside it in the same format";
    SDL_Surface* half = IMG_Load(entry.path().c_str());
    SDL_Surface* whole = IMG_Load(full.c_str());
    ASSERT_TRUE(half && whole) << entry.path();
    EXPECT_EQ(half->w * 2, whole->w) << entry.path();
    EXPECT_EQ(half->h * 2, whole->h) << entry.path();
    SDL_FreeSurface(half);
    SDL_FreeSurface(whole);
    ++variants;
  }
  EXPECT_GT(variants, 100) << "the cards, swords, frames and backgrounds all come in half size";
  for (const char* background : {"Menu", "Main", "Panel"}) {
    EXPECT_TRUE(fs::exists(images / "Background" / (std::string(background) + ".jpg"))) << background;
    EXPECT_FALSE(fs::exists(images / "Background" / (std::string(background) + ".png"))) << background;
  }
}

}  // namespace
