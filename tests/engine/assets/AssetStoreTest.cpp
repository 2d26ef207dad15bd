// The store's typed loads: sprites as RGBA32 with sidecar borders, clips with their length, caching by
// path, and null plus one log line for whatever is missing or undecodable.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/AssetFixture.h"
#include "engine/audio/SoundBytes.h"

using namespace asset_tests;

namespace {

// Loads real files written into the fixture's temporary root and checks what the store returns,
// logs and remembers. Pictures are produced through SDL in a layout the store does not hand out,
// so the pixel checks prove a conversion. Results are cached by path, so a test that rewrites a
// file already loaded has to call Clear before loading again. Clearing the recorded lines between
// cases likewise keeps each log count to a single load.
class AssetStoreTest : public AssetTest {
 protected:
  // A 4 × 2 picture saved from a surface in another pixel layout (ARGB), so the loader must convert.
  void WritePicture(const std::string& relative) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Opaque black everywhere first; the eight pixels of 4 × 2 can be indexed in one run because a
    // row of four 32-bit pixels needs no padding.
    for (int i = 0; i < 8; ++i) px[i] = 0xFF000000;
    px[0] = 0xFFFF0000;  // opaque red
    px[1] = 0x8000FF00;  // half-transparent green
    // IMG_SavePNG does not create folders, so the parent must exist first.
    std::filesystem::create_directories((Root / relative).parent_path());
    ASSERT_EQ(IMG_SavePNG(s, (Root / relative).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
};

TEST_F(AssetStoreTest, ASpriteIsRgba32WithBordersFromItsSidecar) {
  WritePicture("Image/Frame/Dialog.png");
  Write("Image/Frame/Dialog.json", R"({"border": [1, 0, 2, 1]})");
  WritePicture("Image/Plain.png");

  auto sprite = Store.LoadSprite("Image/Frame/Dialog");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Name, "Dialog");
  EXPECT_EQ(sprite->PixelRect, (Rect{0, 0, 4, 2}));
  SDL_Surface* s = sprite->Tex->Surface();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  auto* bytes = static_cast<const Uint8*>(s->pixels);
  EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{255, 0, 0, 255}));
  // The second pixel, 0x8000FF00 as ARGB, becomes 0, 255, 0, 128: green stays at 255, so colour is
  // not multiplied by alpha.
  EXPECT_EQ((std::vector<int>{bytes[4], bytes[5], bytes[6], bytes[7]}), (std::vector<int>{0, 255, 0, 128}));
  // The sidecar's four numbers stand for left, bottom, right and top, in that order.
  EXPECT_EQ((std::vector<float>{sprite->BorderLeft, sprite->BorderBottom, sprite->BorderRight, sprite->BorderTop}),
            (std::vector<float>{1, 0, 2, 1}));
  EXPECT_TRUE(sprite->HasBorder());

  auto plain = Store.LoadSprite("Image/Plain");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->HasBorder());
  // A picture without a sidecar is normal, so Plain must not have logged anything either.
  EXPECT_TRUE(Logs.Lines.empty());
}

TEST_F(AssetStoreTest, AMalformedSidecarIsLoggedAndTheSpriteKeepsNoBorders) {
  WritePicture("Image/Frame.png");
  // With the order left, bottom, right, top, the too-wide entry asks for 3 + 2 = 5 pixels across a
  // picture of 4.
  const char* sidecars[] = {
      "{border",                          // not JSON
      R"({"borders": [1, 1, 1, 1]})",     // unknown key
      R"({"border": [1, 1, 1]})",         // three values
      R"({"border": [1, -1, 1, 1]})",     // negative
      R"({"border": [3, 0, 2, 0]})",      // wider than the 4-pixel picture
      R"({"border": [1, "1", 1, 1]})",    // not a number
  };
  for (const char* text : sidecars) {
    // Without this the sprite cached for the previous text would come back and the new sidecar
    // would not be read.
    Store.Clear();
    Logs.Lines.clear();
    Write("Image/Frame.json", text);
    auto sprite = Store.LoadSprite("Image/Frame");
    // A bad sidecar costs only the borders; the picture itself must still load.
    ASSERT_TRUE(sprite) << text;
    EXPECT_FALSE(sprite->HasBorder()) << text;
    EXPECT_EQ(Logs.Count("Image/Frame.json"), 1) << text;
  }
}

TEST_F(AssetStoreTest, LoadsAreCachedByPathUntilCleared) {
  WritePicture("Image/A.png");
  Write("Config/tbitem.json", R"([{"Id": 1}])");
  Write("Sound/Click.wav", sound_bytes::HalfSecondWav());
  Write("Font/Test.ttf", "font bytes");
  Write("UIPanel/P.prefab", R"({"name": "P"})");

  // Load paths carry no extension; the kind of load decides which file is read, such as .png for a
  // sprite or .json for a text.
  auto sprite = Store.LoadSprite("Image/A");
  auto text = Store.LoadText("Config/tbitem");
  auto clip = Store.LoadAudioClip("Sound/Click");
  auto font = Store.LoadFont("Font/Test");
  const GameObject* layout = Store.LoadLayout("UIPanel/P");
  ASSERT_TRUE(sprite && text && clip && font && layout);
  EXPECT_EQ(*text, R"([{"Id": 1}])");
  EXPECT_EQ(clip->Name(), "Click");
  EXPECT_NEAR(clip->Length(), 0.5, 1e-9);
  EXPECT_EQ(std::string(font->Bytes.begin(), font->Bytes.end()), "font bytes");

  // Comparing pointers shows that the very same object comes back, not an equal one loaded again.
  EXPECT_EQ(Store.LoadSprite("Image/A"), sprite);
  EXPECT_EQ(Store.LoadText("Config/tbitem"), text);
  EXPECT_EQ(Store.LoadAudioClip("Sound/Click"), clip);
  EXPECT_EQ(Store.LoadFont("Font/Test"), font);
  EXPECT_EQ(Store.LoadLayout("UIPanel/P"), layout);

  Store.Clear();
  auto reloaded = Store.LoadSprite("Image/A");
  // The old sprite is still held here, so its address cannot be reused and the pointers differ
  // only if a new object was made.
  EXPECT_NE(reloaded, sprite);
  EXPECT_EQ(sprite->Tex->Width(), 4) << "a sprite still held by a user stays valid after Clear";
}

TEST_F(AssetStoreTest, MissingOrUndecodableAssetsGiveNullAndOneLogLine) {
  // These two files exist, so their cases fail in decoding and not in finding the file.
  Write("Image/Broken.png", "not a png at all");
  Write("Sound/Broken.wav", "RIFF....WAVEjunk");
  struct Case {
    const char* Path;
    std::function<bool()> Load;  // true when the load gave null
  } cases[] = {
      {"Config/tbnone", [&] { return Store.LoadText("Config/tbnone") == nullptr; }},
      {"Image/None", [&] { return Store.LoadSprite("Image/None") == nullptr; }},
      {"Image/Broken", [&] { return Store.LoadSprite("Image/Broken") == nullptr; }},
      {"Sound/None", [&] { return Store.LoadAudioClip("Sound/None") == nullptr; }},
      {"Sound/Broken", [&] { return Store.LoadAudioClip("Sound/Broken") == nullptr; }},
      {"Font/None", [&] { return Store.LoadFont("Font/None") == nullptr; }},
      {"UIPanel/None", [&] { return Store.LoadLayout("UIPanel/None") == nullptr; }},
  };
  for (const Case& c : cases) {
    Logs.Lines.clear();
    EXPECT_TRUE(c.Load()) << c.Path;
    // Together the two checks demand that a single line is written and that it names the path
    // asked for.
    EXPECT_EQ(Logs.Lines.size(), 1u) << c.Path;
    EXPECT_EQ(Logs.Count(c.Path), 1) << c.Path;
  }
}

TEST_F(AssetStoreTest, ReadsThroughTheRootAndAnAssetWrittenLaterIsFound) {
  // ReadFile takes the name with its extension, while LoadText is given the same file without it.
  EXPECT_FALSE(Store.ReadFile("Config/late.json"));
  EXPECT_EQ(Store.LoadText("Config/late"), nullptr);
  Write("Config/late.json", "{}");
  EXPECT_EQ(*Store.ReadFile("Config/late.json"), "{}");
  ASSERT_TRUE(Store.LoadText("Config/late")) << "a miss is not cached";
}

}  // namespace
