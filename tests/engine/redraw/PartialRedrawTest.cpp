// Partial redraw on the headless OpenGL renderer: after any change between two frames, the frame
// drawn in part must have the pixels of the same frame drawn whole, and the part drawn must be small
// when the change is; frames that draw the same change nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/QuadScene.h"

using namespace engine;
using quadscene::Pattern;
using quadscene::Quad;
using quadscene::Scene;

namespace {

// Draws small quad scenes through one renderer shared by the suite and compares each partly
// redrawn result with pixels drawn in full. Draw records, ends and presents a frame; Reference
// does the same with partial redraw off, and DamagedArea sums the boxes reported for the last
// frame. Damage is relative to the frame drawn just before, so the order of draws is part of each
// test. Reference also draws on the shared renderer, and the frame after it is drawn whole, so a
// test that expects small damage first draws a frame to compare with.
constexpr int W = 96, H = 64;

class PartialRedrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::SetConsoleEnabled(false);
    // The suite owns the renderer through this raw pointer until TearDownTestSuite deletes it. It
    // stays null when creation fails; PastFirstFrame accepts that, and SetUp then fails each test.
    Shared = Renderer::CreateHeadless(W, H).release();
    quadscene::PastFirstFrame(Shared);
    // Quad::Picture indexes this list: 0 is the null texture of a plain colour, 1 and 2 are
    // patterns with a half transparent last column.
    Pictures = {nullptr, Pattern(1, true), Pattern(2, true)};
  }
  static void TearDownTestSuite() {
    Pictures.clear();
    delete Shared;
    Shared = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(Shared, nullptr) << "no headless renderer";
    // The renderer is shared, and the size change test leaves it 8 pixels wider, so each test
    // starts by putting the size back.
    Shared->Resize(W, H);
    Shared->SetPartialRedraw(true);
  }
  void TearDown() override { Shared->SetPartialRedraw(false); }

  static void Draw(const Scene& scene, const PostSettings& post = {}) {
    DrawContext& ctx = Shared->BeginFrame(Renderer::CanvasCamera(1, Shared->OutputHeight()), {0.1f, 0.1f, 0.15f});
    quadscene::Record(ctx, Pictures, scene);
    Shared->EndFrame(post);
    Shared->Present();
  }
  // The same scene drawn without partial redraw, as every frame was drawn before it existed.
  static PixelImage Reference(const Scene& scene, const PostSettings& post = {}) {
    Shared->SetPartialRedraw(false);
    Draw(scene, post);
    PixelImage image = Shared->ReadPixels();
    Shared->SetPartialRedraw(true);
    return image;
  }
  // Within one level per channel.
  static std::string Difference(const PixelImage& a, const PixelImage& b) { return quadscene::Difference(a, b, 1); }
  // Sums the pixels of the last frame's damage boxes: 0 when nothing was redrawn, 96 * 64 = 6144
  // for a single box over the frame. A pixel in two boxes would count twice.
  static long long DamagedArea() {
    long long area = 0;
    for (const PixelBox& b : Shared->LastDamage()) area += b.Area();
    return area;
  }

  static Renderer* Shared;
  static std::vector<std::shared_ptr<Texture>> Pictures;
};
Renderer* PartialRedrawTest::Shared = nullptr;
std::vector<std::shared_ptr<Texture>> PartialRedrawTest::Pictures;

// Three overlapping quads with edges between pixels, one turned and half transparent, one clipped.
const Scene Base = {
    {1, {8.5f, 10.25f, 30, 24}},
    {0, {28.3f, 18.6f, 22, 20}, {0.9f, 0.3f, 0.2f, 0.6f}, 30},
    {2, {50, 30, 30, 26}, Color::White(), 0, {52, 32, 20, 30}},
    {0, {70, 4, 12, 12}, {0.2f, 0.8f, 0.4f, 1}},
};

// Works on a copy, so Base stays the same for the other cases. The plain function pointer takes
// only lambdas without captures.
Scene Changed(void (*change)(Scene&)) {
  Scene s = Base;
  change(s);
  return s;
}

TEST_F(PartialRedrawTest, EachChangeRedrawsAPartWithTheWholeFramesPixels) {
  const struct {
    const char* What;
    Scene After;
  } cases[] = {
      {"moved by a fraction of a pixel", Changed([](Scene& s) { s[1].Area.X += 0.4f; })},
      {"recoloured", Changed([](Scene& s) { s[0].Tint = {0.5f, 1, 1, 1}; })},
      {"made a little more transparent", Changed([](Scene& s) { s[1].Tint.A = 0.59f; })},
      {"turned", Changed([](Scene& s) { s[1].Degrees = 31; })},
      {"removed", Changed([](Scene& s) { s.erase(s.begin() + 1); })},
      {"added on top", Changed([](Scene& s) { s.push_back({2, {20, 20, 10, 10}}); })},
      {"two overlapping swapped", Changed([](Scene& s) { std::swap(s[0], s[1]); })},
      {"the last brought to the back", Changed([](Scene& s) { std::rotate(s.begin(), s.end() - 1, s.end()); })},
      {"the first brought to the front", Changed([](Scene& s) { std::rotate(s.begin(), s.begin() + 1, s.end()); })},
      {"clip narrowed", Changed([](Scene& s) { s[2].Clip.W = 11.6f; })},
      {"picture swapped", Changed([](Scene& s) { s[0].Picture = 2; })},
      {"a quad drawn twice and once", Changed([](Scene& s) { s.insert(s.begin() + 1, s[0]); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The reference comes first because it draws on the same renderer. Drawing Base next gives the
    // renderer its previous frame, so the damage below is the difference between Base and the
    // changed scene alone.
    const PixelImage expected = Reference(c.After);
    Draw(Base);
    Draw(c.After);
    EXPECT_TRUE(Shared->LastFrameChanged());
    EXPECT_GT(DamagedArea(), 0);
    EXPECT_LT(DamagedArea(), W * H / 2) << "a small change redrew most of the frame";
    const PixelImage partial = Shared->ReadPixels();
    EXPECT_EQ(Difference(partial, expected), "");
    EXPECT_EQ(Difference(partial, Shared->ReadWholeRedraw()), "");
  }
}

TEST_F(PartialRedrawTest, AFrameThatDrawsTheSameChangesNothing) {
  Draw(Base);
  const PixelImage before = Shared->ReadPixels();
  Draw(Base);
  EXPECT_FALSE(Shared->LastFrameChanged());
  EXPECT_TRUE(Shared->LastDamage().empty());
  EXPECT_EQ(Difference(Shared->ReadPixels(), before), "");
}

TEST_F(PartialRedrawTest, UnderPostEffectsTheSceneIsRedrawnInPartAndComposedWhole) {
  PostSettings hit;
  hit.ChromaticAberration = 0.8f;
  hit.LensDistortion = 30;
  hit.Vignette = 0.4f;
  PostSettings fading = hit;
  fading.ChromaticAberration = 0.3f;
  const Scene moved = Changed([](Scene& s) { s[1].Area.X += 3; });
  // Both ways of composing (one shader pass, the meshes) read the same frame target.
  for (const bool shader : {true, false}) {
    SCOPED_TRACE(shader ? "shader pass" : "meshes");
    Shared->SetPostShader(shader);
    Draw(Base);
    Draw(Base, hit);
    EXPECT_TRUE(Shared->LastFrameChanged()) << "an effect switched on changes the output";
    EXPECT_TRUE(Shared->LastDamage().empty()) << "but not the scene";
    EXPECT_EQ(Difference(Shared->ReadPixels(), Reference(Base, hit)), "");
    // Needed again after Reference: this frame is drawn whole, and only the one after it can be
    // drawn in part.
    Draw(Base, hit);
    Draw(moved, hit);
    EXPECT_GT(DamagedArea(), 0);
    EXPECT_LT(DamagedArea(), W * H / 2) << "a small change under an effect redrew most of the scene";
    EXPECT_EQ(Difference(Shared->ReadPixels(), Reference(moved, hit)), "");
    Draw(moved, hit);
    Draw(moved, fading);
    EXPECT_TRUE(Shared->LastFrameChanged()) << "the effect moving on changes the output";
    EXPECT_EQ(Difference(Shared->ReadPixels(), Reference(moved, fading)), "");
    Draw(moved, fading);
    Draw(moved, fading);
    EXPECT_FALSE(Shared->LastFrameChanged()) << "the same scene under the same effect";
    Draw(Base);
    EXPECT_EQ(Difference(Shared->ReadPixels(), Reference(Base)), "") << "the effect switched off";
  }
  // The loop ends with the shader off, and the renderer is shared with the other tests.
  Shared->SetPostShader(true);
}

TEST_F(PartialRedrawTest, AfterFramesThatChangedEverythingTheNextFramesStillComeOutRight) {
  // A scroll: a picture filling the frame and everything on it move each frame, so each is drawn
  // whole and may bypass the frame target. Whatever follows (standing still, a small change, an
  // effect switched on) must still show the right scene, and small changes are drawn in part again.
  const auto scrolled = [](float dy, Color tint = Color::White()) {
    // Spare rows above and below keep the frame covered during the scroll: at dy = 6 the picture
    // spans world y -2 to 78, and the frame needs 0 to 64.
    Scene s = {{1, {0, dy - 8, W, H + 16}}};
    for (Quad q : Base) {
      q.Area.Y += dy;
      s.push_back(q);
    }
    // Recolours only the last quad, 12 by 12 units, so two scenes with the same dy and different
    // tints differ in about 144 pixels.
    s.back().Tint = tint;
    return s;
  };
  PostSettings hit;
  hit.ChromaticAberration = 0.8f;
  hit.LensDistortion = 30;
  const struct {
    const char* What;
    Scene Next;
    PostSettings Post;
  } cases[] = {
      {"standing still", scrolled(6), {}},
      {"a small change", scrolled(6, {1, 1, 0, 1}), {}},
      {"an effect switched on", scrolled(6), hit},
  };
  const PixelImage lastScrolled = Reference(scrolled(6));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Both references are drawn before the scroll, since one drawn in the middle would break the
    // run of frames that leads up to the checks.
    const PixelImage expected = Reference(c.Next, c.Post);
    const Scene last = scrolled(6, {0.2f, 1, 1, 1});
    const PixelImage expectedLast = Reference(last, c.Post);
    for (float dy : {0.0f, 2.0f, 4.0f, 6.0f}) Draw(scrolled(dy));
    EXPECT_EQ(DamagedArea(), W * H) << "a scrolled frame is drawn whole";
    EXPECT_EQ(Difference(Shared->ReadPixels(), lastScrolled), "");
    Draw(c.Next, c.Post);
    EXPECT_EQ(Difference(Shared->ReadPixels(), expected), "");
    for (const Color tint : {Color{0.5f, 1, 1, 1}, Color{0.5f, 0.5f, 1, 1}}) {
      Draw(scrolled(6, tint), c.Post);
      EXPECT_EQ(Difference(Shared->ReadPixels(), Reference(scrolled(6, tint), c.Post)), "");
      Draw(scrolled(6, tint), c.Post);  // the reference forgot the record: drawn whole once more
    }
    Draw(last, c.Post);
    EXPECT_LT(DamagedArea(), W * H / 2) << "a small change after the scroll is drawn in part again";
    EXPECT_EQ(Difference(Shared->ReadPixels(), expectedLast), "");
  }
}

TEST_F(PartialRedrawTest, DrawsWholeAfterASizeChangeOrALostTarget) {
  // Asks for exactly one box as large as the current output, so it holds for 96 * 64 = 6144 pixels
  // and for 104 * 64 = 6656 after the resize.
  const auto whole = [] { return Shared->LastDamage().size() == 1 && DamagedArea() == Shared->OutputWidth() * Shared->OutputHeight(); };
  Draw(Base);
  // Repeating the scene leaves nothing to redraw, so a whole frame after Invalidate can only come
  // from that call.
  Draw(Base);
  Shared->Invalidate();
  Draw(Base);
  EXPECT_TRUE(whole()) << "after the target was lost";
  Shared->Resize(W + 8, H);
  Draw(Base);
  EXPECT_TRUE(whole()) << "after a resize";
  EXPECT_EQ(Difference(Shared->ReadPixels(), Reference(Base)), "");
}

TEST_F(PartialRedrawTest, AChainOfRandomChangesStaysEqualToWholeFrames) {
  // Partial frames build on partial frames: an error would pile up, so each is checked.
  std::mt19937 random(16);
  const auto unit = [&] { return std::uniform_real_distribution<float>(0, 1)(random); };
  Scene scene = Base;
  Draw(scene);
  int partial = 0;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    // The scene is never empty here: it starts with 4 quads, grows only below 8 and shrinks only
    // above 2. The reference q may dangle after push_back or erase, so nothing may use it after
    // the switch.
    Quad& q = scene[random() % scene.size()];
    switch (random() % 6) {
      case 0: q.Area.X += unit() * 6 - 3; q.Area.Y += unit() * 6 - 3; break;
      case 1: q.Tint.A = unit(); break;
      case 2: q.Degrees += unit() * 40; break;
      case 3: std::swap(q, scene[random() % scene.size()]); break;
      case 4: if (scene.size() < 8) scene.push_back({static_cast<int>(random() % 3), {unit() * 80, unit() * 50, 4 + unit() * 20, 4 + unit() * 20}}); break;
      case 5: if (scene.size() > 2) scene.erase(scene.begin() + static_cast<long>(random() % scene.size())); break;
    }
    Draw(scene);
    // Frames without damage count as partial too, such as after a quad is swapped with itself or
    // when the scene already has 8 quads and none is added.
    if (DamagedArea() < W * H) ++partial;
    // ReadWholeRedraw serves here rather than Reference, which would make each following frame a
    // whole one and leave no chain to test.
    EXPECT_EQ(Difference(Shared->ReadPixels(), Shared->ReadWholeRedraw()), "");
  }
  EXPECT_GT(partial, 20) << "most frames should have been drawn in part";
}

}  // namespace
