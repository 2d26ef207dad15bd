// Layout files: a good one becomes a template tree with its components and resolved references; a bad one
// is refused with the file and the node path, and leaves nothing behind.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/AssetFixture.h"
#include "engine/audio/SoundBytes.h"
#include "support/Approx.h"

using namespace asset_tests;
using testing_support::Near;

namespace {

// Writes layout JSON to disk, loads it through Store and checks what comes back. A good text gives
// a template pointer that stays outside the scene until Instantiate copies it; a malformed one
// throws LayoutError; a missing file gives null and a log line. The tests share the fixture's
// Store, Rt, Logs and file root, together with the static Probe counters. Files must be written
// before the load that reads them, sounds and images included, because the loaded components are
// checked with their assets already attached.
const char* GoodLayout = R"({
  "name": "Root",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{"type": "Probe", "label": "根", "count": -3, "speed": 1.5, "offset": [2, -4],
                  "tint": "#FF000080", "flag": true, "target": "Panel/Button", "peer": "Panel/Button", "area": ""}],
  "children": [
    {"name": "Panel", "active": false,
     "rect": {"pivot": [0, 1], "pos": [10, 20], "size": [300, 200], "z": 5, "rotation": 90, "scale": [2, 0.5]},
     "children": [{"name": "Button", "components": [{"type": "Probe", "label": "按钮", "target": "",
                                                      "icon": "Image/Icon"}]}]},
    {"name": "Sound", "components": [{"type": "AudioSource", "clip": "Sound/Click", "loop": true, "volume": 0.5}]}
  ]
})";

using LayoutTest = AssetTest;

TEST_F(LayoutTest, AGoodFileBuildsTheTreeWithComponentsAndResolvedRefs) {
  // The clip and the icon have to be on disk before LoadLayout, since the layout names both
  // without an extension and the checks below expect them to be found.
  Write("Sound/Click.wav", sound_bytes::HalfSecondWav());
  Write("UIPanel/Good.prefab", GoodLayout);
  std::filesystem::create_directories(Root / "Image");
  // The pixels do not matter here; the 2 by 2 size is what identifies the picture when the Icon
  // field is checked.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  IMG_SavePNG(icon, (Root / "Image/Icon.png").c_str());
  SDL_FreeSurface(icon);

  const GameObject* root = Store.LoadLayout("UIPanel/Good");
  ASSERT_TRUE(root);
  EXPECT_TRUE(Rt.GetScene().Roots().empty()) << "a template stays outside the scene";
  EXPECT_EQ(Probe::Awoken, 0) << "template components never wake";
  ASSERT_EQ(root->ChildCount(), 2);
  const GameObject* panel = root->Child(0);
  // Find takes a path relative to the object it is called on, so the root's own name is left out.
  // References inside the layout follow the same rule.
  const GameObject* button = root->Find("Panel/Button");
  ASSERT_TRUE(button);
  EXPECT_FALSE(panel->ActiveSelf());
  // ActiveSelf reports the object's own flag. The button stays true although its parent is
  // inactive, so the loader must not push the parent's state down into the children.
  EXPECT_TRUE(button->ActiveSelf());

  const RectTransform& t = panel->Transform();
  EXPECT_TRUE(Near(t.Pivot(), {0, 1}));
  EXPECT_TRUE(Near(t.AnchoredPosition(), {10, 20}));
  EXPECT_TRUE(Near(t.SizeDelta(), {300, 200}));
  EXPECT_FLOAT_EQ(t.LocalZ(), 5);
  EXPECT_FLOAT_EQ(t.Rotation(), 90);
  EXPECT_TRUE(Near(t.LocalScale(), {2, 0.5f}));
  EXPECT_TRUE(Near(root->Transform().AnchorMax(), {1, 1}));
  EXPECT_TRUE(Near(button->Transform().SizeDelta(), {100, 100})) << "absent rect keys keep their defaults";

  const Probe* p = root->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Label, "根");
  EXPECT_EQ(p->Count, -3);
  EXPECT_FLOAT_EQ(p->Speed, 1.5f);
  EXPECT_TRUE(Near(p->Offset, {2, -4}));
  // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502. The exact
  // comparison needs the same division by 255 in the reader.
  EXPECT_EQ(p->Tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_TRUE(p->Flag);
  // The root's component comes before the children in the file, so this path points forward to a
  // node that is described later. It can be resolved only once that node exists.
  EXPECT_EQ(p->Target.Get(), button);
  // Target and Peer are given the same path. An object field takes the node itself, while a
  // component field takes the matching component on that node.
  EXPECT_EQ(p->Peer.Get(), button->GetComponent<Probe>());
  EXPECT_EQ(p->Area.Get(), &root->Transform()) << "\"\" names the root";
  const Probe* b = button->GetComponent<Probe>();
  EXPECT_EQ(b->Target.Get(), root);
  ASSERT_TRUE(b->Icon);
  EXPECT_EQ(b->Icon->Size(), (Vec2{2, 2}));

  const AudioSource* sound = root->Find("Sound")->GetComponent<AudioSource>();
  ASSERT_TRUE(sound);
  ASSERT_TRUE(sound->Clip());
  // 11025 frames at 22050 Hz make 0.5 s.
  EXPECT_NEAR(sound->Clip()->Length(), 0.5, 1e-9);
  EXPECT_TRUE(sound->Loop());
  EXPECT_FLOAT_EQ(sound->Volume(), 0.5f);

  // An instance's references point into the instance, not into the template.
  GameObject* copy = Rt.GetScene().Instantiate(*root);
  const Probe* cp = copy->GetComponent<Probe>();
  // Copying the template's pointers unchanged would fail here, because the template's button and
  // the copy's button are different objects.
  EXPECT_EQ(cp->Target.Get(), copy->Find("Panel/Button"));
  EXPECT_EQ(cp->Peer.Get(), copy->Find("Panel/Button")->GetComponent<Probe>());
  // The tree holds two Probes. The root's wakes during Instantiate, and the button's sits under
  // the inactive panel, which leaves the count at 1.
  EXPECT_EQ(Probe::Awoken, 1) << "the inactive panel's component sleeps until it is activated";
  // Pointer equality shows that a repeated load hands out the same template, and that
  // instantiating it did not use it up.
  EXPECT_EQ(Store.LoadLayout("UIPanel/Good"), root) << "cached";
}

// The grandchild node is where each fault sits, so the message must carry the whole node path.
std::string Nest(const std::string& grandchild, const std::string& childExtra = "") {
  // The grandchild text is pasted straight into the children array, so a case may pass several
  // siblings separated by commas, as the ambiguous reference does with its two Twin nodes. The
  // Probes on Root and Child give each nested case components outside the faulty node that must
  // also be gone after the refusal.
  return R"({"name": "Root", "components": [{"type": "Probe", "label": "made first"}],
             "children": [{"name": "Child", "components": [{"type": "Probe"}])" +
         childExtra + R"(, "children": [)" + grandchild + "]}]}";
}

TEST_F(LayoutTest, MalformedFilesAreRefusedNamingFileAndNodePathAndCreateNothing) {
  // Node paths in the messages start with the root's name, as in Root/Child/Grandchild, while the
  // references they quote start below it, as in Child/Nobody.
  struct Case {
    const char* Name;
    std::string Text;
    std::string Expected;  // after "UIPanel/Bad.prefab: "
  } cases[] = {
      {"bad JSON", R"({"name": "Root", "children": [)", "Root: not valid JSON"},
      {"bad JSON before any node", R"(]})", "not valid JSON"},
      // Numbers too large for the reader, in a field that is read and in one that is not.
      {"number overflow in a node", Nest(R"({"name": "Grandchild", "rect": {"pos": [1e999, 0]}})"),
       "Root/Child/Grandchild: not valid JSON"},
      {"number overflow in a component", Nest(R"({"name": "Grandchild", "components": [{"type": "Probe", "x": -1e400}]})"),
       "Root/Child/Grandchild: not valid JSON"},
      {"wrong-typed node key", Nest(R"({"name": "Grandchild", "active": "yes"})"),
       "Root/Child/Grandchild: field \"active\" must be true or false"},
      {"unknown node key", Nest(R"({"name": "Grandchild", "colour": "#FFFFFF"})"),
       "Root/Child/Grandchild: unknown key \"colour\""},
      {"unknown component type", Nest(R"({"name": "Grandchild", "components": [{"type": "Imagee"}]})"),
       "Root/Child/Grandchild: unknown component type \"Imagee\""},
      {"ref naming nothing", Nest(R"({"name": "Grandchild", "components": [{"type": "Probe", "target": "Child/Nobody"}]})"),
       "Root/Child/Grandchild: reference \"Child/Nobody\" names nothing"},
      {"ref to a missing component", Nest(R"({"name": "Grandchild", "components": [{"type": "Probe", "peer": "Child/Grandchild/Leaf"}],
                                             "children": [{"name": "Leaf"}]})"),
       "Root/Child/Grandchild: reference \"Child/Grandchild/Leaf\": field \"peer\": the object has no such component"},
      {"ambiguous ref", Nest(R"({"name": "Grandchild", "components": [{"type": "Probe", "target": "Child/Twin"}]},
                                {"name": "Twin"}, {"name": "Twin"})"),
       "Root/Child/Grandchild: reference \"Child/Twin\" is ambiguous"},
      {"wrong-typed component field", Nest(R"({"name": "Grandchild", "components": [{"type": "Probe", "count": 2.5}]})"),
       "Root/Child/Grandchild: Probe: field \"count\" must be an integer"},
      {"wrong-typed rect value", Nest(R"({"name": "Grandchild", "rect": {"pos": [1]}})"),
       "Root/Child/Grandchild: \"rect\": field \"pos\" must be [x, y]"},
      {"unknown rect key", Nest(R"({"name": "Grandchild", "rect": {"position": [1, 2]}})"),
       "Root/Child/Grandchild: unknown key \"position\" in \"rect\""},
      {"nameless node", Nest(R"({"active": true})"), "Root/Child/(unnamed): the node has no \"name\""},
      {"children not a list", Nest(R"({"name": "Grandchild", "children": {}})"),
       "Root/Child/Grandchild: \"children\" must be an array"},
      {"component without type", Nest(R"({"name": "Grandchild", "components": [{"label": "x"}]})"),
       "Root/Child/Grandchild: a component needs a \"type\" string"},
      {"bad audio field", Nest(R"({"name": "Grandchild", "components": [{"type": "AudioSource", "volume": 2}]})"),
       "Root/Child/Grandchild: AudioSource: field \"volume\" must be within 0..1"},
  };
  for (const Case& c : cases) {
    Store.Clear();  // so a case wrongly accepted cannot stand in for the next one
    // Every case reuses one file name, so the previous text is overwritten and a result cached
    // under that name would hide the new one.
    Write("UIPanel/Bad.prefab", c.Text);
    for (int attempt = 0; attempt < 2; ++attempt) {  // a refused layout is not cached as good or as null
      try {
        Store.LoadLayout("UIPanel/Bad");
        // This failure is not fatal, so the remaining attempts and cases still run and report.
        ADD_FAILURE() << c.Name << ": accepted";
      } catch (const LayoutError& e) {
        std::string expected = "UIPanel/Bad.prefab: " + c.Expected;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The message may go on after the expected part, for instance with the JSON
        // reader's own detail.
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << c.Name << "\n  got:  " << e.what()
                                                                << "\n  want: " << expected;
      }
    }
    // Checked after both attempts, so components left behind by either one would show up as a
    // count above zero.
    EXPECT_EQ(Probe::Live, 0) << c.Name << ": components of a refused layout must not survive";
    EXPECT_TRUE(Rt.GetScene().Roots().empty()) << c.Name;
  }
}

TEST_F(LayoutTest, AMissingLayoutGivesNullAndALogLine) {
  // A file that is not there is reported by the return value, unlike a malformed one, which
  // throws. Callers have to handle both.
  EXPECT_EQ(Store.LoadLayout("UIPanel/Nowhere"), nullptr);
  EXPECT_EQ(Logs.Count("UIPanel/Nowhere"), 1);
}

// A missing asset is milder than a reference that names nothing: the layout is still accepted and
// the component still exists, only with a null clip.
TEST_F(LayoutTest, AMissingClipLeavesASilentSourceAndALogLine) {
  Write("UIPanel/Quiet.prefab", R"({"name": "Root", "components": [{"type": "AudioSource", "clip": "Sound/None"}]})");
  const GameObject* root = Store.LoadLayout("UIPanel/Quiet");
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->GetComponent<AudioSource>());
  EXPECT_EQ(root->GetComponent<AudioSource>()->Clip(), nullptr);
  EXPECT_EQ(Logs.Count("Sound/None"), 1);
}

}  // namespace
