// Pictures, text, the invisible hit area, the idle animation and the post-processing volume.
#include <gtest/gtest.h>

#include <SDL.h>


#include "UiFixture.h"
#include "engine/render/TestFont.h"  // the tests' own reader, beside the render tests
#include "engine/render/Text.h"
#include "engine/ui/IdleAnimation.h"
#include "engine/ui/PostProcessVolume.h"
#include "engine/ui/Text.h"
#include "support/Approx.h"

namespace ui_test {
namespace {

using testing_support::Near;

// Scenes are drawn into a recording context, and the textures, vertex counts, bounds and colours
// of the recorded draws are compared with expected values. Blank sprites of a chosen size and
// border stand in for artwork, and a helper reduces a draw to its bounding rect. Time-based
// behaviour is tested by advancing the runtime by exact steps and reading the pose. The
// post-processing test draws nothing and only asks which volume supplies the settings.
std::shared_ptr<Sprite> MakeSprite(int w, int h, float border) {
  auto s = std::make_shared<Sprite>();
  s->Tex = std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  s->PixelRect = {0, 0, float(w), float(h)};
  s->BorderLeft = s->BorderRight = s->BorderTop = s->BorderBottom = border;
  return s;
}

// Bounds of a recorded draw in world units.
Rect Bounds(const RecordingContext::Draw& d) {
  // The limits start inverted so that the first vertex replaces all four. A draw without vertices
  // would come out with a negative size.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& v : d.Vertices) {
    x0 = std::min(x0, v.Pos.X), y0 = std::min(y0, v.Pos.Y);
    x1 = std::max(x1, v.Pos.X), y1 = std::max(y1, v.Pos.Y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(UiTest, ImageDrawsPlainSlicedOrAspectKeptAndSizesToItsSprite) {
  auto* plain = MakeImage("Plain", Root, 1, {0, 0, 300, 100})->GetComponent<Image>();
  auto* sliced = MakeImage("Sliced", Root, 2, {0, 200, 300, 100})->GetComponent<Image>();
  sliced->SetSprite(MakeSprite(64, 32, 8));
  sliced->Sliced = true;
  auto* kept = MakeImage("Kept", Root, 3, {0, 400, 300, 300})->GetComponent<Image>();
  kept->SetSprite(MakeSprite(64, 32, 0));
  kept->PreserveAspect = true;
  RecordingContext ctx;
  DrawCanvases(scene, ctx);
  ASSERT_EQ(ctx.Draws.size(), 3u);
  EXPECT_EQ(ctx.Draws[0].Tex, nullptr) << "no sprite: a plain colour rect";
  EXPECT_EQ(ctx.Draws[0].Vertices.size(), 4u);
  // A grid of 4 by 4 points is shared by the nine cells, hence 16 vertices and not 36.
  EXPECT_EQ(ctx.Draws[1].Vertices.size(), 16u) << "nine slices";
  EXPECT_EQ(ctx.Draws[1].Tex, sliced->GetSprite()->Tex.get());
  // 2:1 picture in a square placed by its pivot (bottom-left here): full width, half height.
  Rect b = Bounds(ctx.Draws[2]);
  EXPECT_TRUE(Near(b.Min(), {0, 400}));
  // The width limits the scale: 300 / 64 is 4.6875, and 32 times that is 150.
  EXPECT_TRUE(Near(b.Size(), {300, 150}));
  kept->SetNativeSize();
  EXPECT_TRUE(Near(kept->Transform().Size(), {64, 32})) << "one canvas unit per sprite pixel";
  // Without a sprite there is no native size to take, so the rect keeps its 300 by 100.
  plain->SetNativeSize();
  EXPECT_TRUE(Near(plain->Transform().Size(), {300, 100}));
}

TEST_F(UiTest, InvisibleHitAreaCatchesThePointerWithoutDrawing) {
  MakeImage("Back", Root, 1, {0, 0, 500, 500});
  GameObject* area = MakeObject("Area", Root, {0, 0, 200, 200});
  area->AddComponent<HitTest>();
  auto* probe = area->AddComponent<ClickProbe>();
  // Only the picture behind is drawn, yet the tap below goes to the area in front of it.
  EXPECT_EQ(DrawnIds(), (std::vector<int>{1}));
  Tap({100, 100});
  EXPECT_EQ(probe->Clicks, 1);
}

std::shared_ptr<const FontData> CjkFont() {
  // The font file is read on the first call only, and later calls share the same data.
  static const std::shared_ptr<const FontData> font = [] {
    auto data = std::make_shared<FontData>();
    data->Name = "NotoSansCJK-Regular";
    data->Bytes = render_test::ReadBytes("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    return data;
  }();
  return font;
}

TEST_F(UiTest, TextDrawsItsBlockAtScreenDensityAndFadesWithoutRasterisingAgain) {
  // Stops the test here if no font bytes were read, since the measurements below would mean
  // nothing without glyphs.
  ASSERT_FALSE(CjkFont()->Bytes.empty());
  screen.SetSize(540, 960);  // canvas scale 0.5
  Frame();
  GameObject* obj = MakeObject("Label", Root, {100, 100, 600, 200});
  auto* text = obj->AddComponent<Text>();
  text->Style.Font = CjkFont();
  text->Style.Size = 60;
  text->Style.Alignment = TextAnchor::MiddleCenter;
  text->SetText("剑修<color=#FF0000>问道</color>");
  auto& service = rt.Service<TextService>();

  RecordingContext ctx;
  DrawCanvases(scene, ctx);
  ASSERT_EQ(ctx.Draws.size(), 1u);
  const auto& d = ctx.Draws[0];
  ASSERT_NE(d.Tex, nullptr);
  Rect b = Bounds(d);
  EXPECT_GT(b.W, 4 * 40.0f);
  EXPECT_TRUE(Rect(100, 100, 600, 200).Contains(b.Center()));
  EXPECT_NEAR(b.Center().X, 400, 2) << "centred in its rect";
  // Bounds are in canvas units and the texture is in pixels. At scale 0.5 the texture must be
  // about half as wide as the drawn rect.
  EXPECT_NEAR(d.Tex->Width(), b.W * 0.5f, 2) << "rasterised at the screen's pixels, not canvas units";
  size_t blocks = service.CachedBlocks();

  text->SetAlpha(0.5f);
  obj->AddComponent<CanvasGroup>()->Alpha = 0.5f;
  RecordingContext faded;
  DrawCanvases(scene, faded);
  // The text's alpha and the group's multiply: 0.5 times 0.5 is 0.25. The fade is applied through
  // the vertex colour, so the cached texture can stay as it is.
  EXPECT_NEAR(faded.Draws[0].Vertices[0].Col.A, 0.25f, 1e-5f);
  EXPECT_EQ(faded.Draws[0].Tex, d.Tex) << "a fade reuses the cached block";
  EXPECT_EQ(service.CachedBlocks(), blocks);
  EXPECT_GT(text->PreferredSize(100).Y, text->PreferredSize(600).Y) << "narrower wraps onto more lines";
}

struct PoseCase {
  double At;  // seconds of game time since the first frame
  float Y, Rotation;
};

TEST_F(UiTest, IdleAnimationLoopsItsKeysAndResumesWhereItPaused) {
  GameObject* obj = MakeImage("Sword", Root, 1);
  auto* anim = obj->AddComponent<IdleAnimation>();
  // Without smoothing the values run in a straight line between keys, so the expected poses are
  // simple fractions.
  anim->Smooth = false;
  anim->Position = {{0, {0, 0}}, {1, {0, 100}}, {2, {0, 0}}};
  anim->Rotation = {{0, 0}, {2, 90}};
  anim->Tint = {{0, Color::White()}, {2, Color::Black()}};
  // The keys span 2 seconds and then repeat. At 2.25 the animation is 0.25 into its second round:
  // Y is 25 and the rotation is 90 * 0.25 / 2 = 11.25.
  const PoseCase cases[] = {{0.5, 50, 22.5f}, {1.0, 100, 45}, {1.5, 50, 67.5f}, {2.25, 25, 11.25f}, {3.5, 50, 67.5f}};
  double now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.At);
    // Advance takes a step, while the table holds times since the start, so the difference is
    // passed.
    rt.Advance(c.At - now);
    now = c.At;
    EXPECT_NEAR(obj->Transform().AnchoredPosition().Y, c.Y, 0.05f);
    EXPECT_NEAR(obj->Transform().Rotation(), c.Rotation, 0.05f);
  }
  EXPECT_NEAR(obj->GetComponent<Image>()->GetColor().R, 0.25f, 1e-3f);  // 3.5 s wraps to 1.5 of 2
  anim->Pause();
  rt.Advance(0.7);
  EXPECT_NEAR(obj->Transform().AnchoredPosition().Y, 50, 0.05f) << "paused: the pose holds";
  anim->Resume();
  rt.Advance(0.25);
  // 1.75 s into the loop gives Y 25. Had the 0.7 s pause counted, the animation would be at 0.45 s
  // with Y 45.
  EXPECT_NEAR(obj->Transform().AnchoredPosition().Y, 25, 0.05f) << "resumed from 1.5 s, not from the clock";
}

TEST_F(UiTest, FirstActiveVolumeGivesThePostSettings) {
  EXPECT_FALSE(PostProcessVolume::Current(scene).Any());
  GameObject* a = MakeObject("A", Root);
  auto* first = a->AddComponent<PostProcessVolume>();
  first->ChromaticAberration = 0.3f;
  first->LensDistortion = -20;
  MakeObject("B", Root)->AddComponent<PostProcessVolume>()->Vignette = 0.9f;
  PostSettings s = PostProcessVolume::Current(scene);
  EXPECT_FLOAT_EQ(s.ChromaticAberration, 0.3f);
  EXPECT_FLOAT_EQ(s.LensDistortion, -20);
  // The second volume's vignette of 0.9 must not leak in. Settings come whole from one volume and
  // are not merged, and the second takes over only when the first is inactive.
  EXPECT_FLOAT_EQ(s.Vignette, 0);
  a->SetActive(false);
  EXPECT_FLOAT_EQ(PostProcessVolume::Current(scene).Vignette, 0.9f);
}

}  // namespace
}  // namespace ui_test
