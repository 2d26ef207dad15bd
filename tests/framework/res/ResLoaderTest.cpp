// The asset loader: the first-dot path cut, typed loads that refuse another kind, layout instances,
// sprite switching, scene switching and a swapped back-end.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "framework/FwFixture.h"
#include "framework/controls/XControls.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/res/ResourceLoadHelper.h"

namespace fwtest {
namespace {

// Checks asset loading from the path string up to finished objects. Tests write small files
// through the fixture, then ask ResLoader for them by a path whose extension need not match, since
// the default back-end looks assets up by the part before the first dot. A load gives null when
// the asset is absent or of another kind, and the instance, sprite and scene calls build on that
// result. The back-end is shared static state, so the test that installs its own must put the
// default back.
class ResLoaderTest : public FrameworkTest {};

TEST(ResourceLoadHelperTest, PathsAreCutAtTheirFirstDot) {
  const std::pair<std::string, std::string> cases[] = {
      {"Config/tbitem.json", "Config/tbitem"},
      {"UIPanel/MenuPanel.prefab", "UIPanel/MenuPanel"},
      {"Sound/Click", "Sound/Click"},
      {"Image/v1.2/Sword.png", "Image/v1"},  // a dot in a folder name counts too
      {"UIRoot.prefab", "UIRoot"},
      {".hidden", ""},
  };
  // Paths that differ only after their first dot share one key: a file in Image/v1.3 would also be
  // looked up as "Image/v1".
  for (const auto& [path, key] : cases) EXPECT_EQ(ResourceLoadHelper::Normalize(path), key) << path;
}

TEST(PathDefTest, FormatFillsThePlaceholder) {
  EXPECT_EQ(PathDef::Format(PathDef::UIPanelPath, "MenuPanel"), "UIPanel/MenuPanel.prefab");
  EXPECT_EQ(PathDef::Format(PathDef::UIItemPath, "Jade"), "Image/Item/Jade.png");
  // The argument leaves no trace in this result, so a caller has to append the config file's name
  // itself.
  EXPECT_EQ(PathDef::Format(PathDef::ConfigPath, "x"), "Config/");
}

TEST_F(ResLoaderTest, TypedLoadsFindTheirKindAndRefuseAnother) {
  Write("Config/tbitem.json", R"({"data": []})");
  Write("UIPanel/Box.prefab", R"({"name": "Box"})");
  WritePicture("Image/Item/Jade");
  WriteSound("Sound/Click", 0.1);

  auto text = ResLoader::LoadAsset<std::string>("Config/tbitem.json");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, R"({"data": []})");
  EXPECT_NE(ResLoader::Load<engine::GameObject>("UIPanel/Box.prefab"), nullptr);
  // The picture was written without an extension and is found with one, because the lookup drops
  // ".png".
  EXPECT_NE(ResLoader::LoadSprite("Image/Item/Jade.png"), nullptr);
  EXPECT_NE(ResLoader::Load<engine::AudioClip>("Sound/Click"), nullptr);
  // The path names a text, not a sprite; and nothing at all lives at the second one.
  EXPECT_EQ(ResLoader::LoadAsset<engine::Sprite>("Config/tbitem.json"), nullptr);
  EXPECT_EQ(ResLoader::LoadAsset<engine::GameObject>("UIPanel/None.prefab"), nullptr);
  // Neither a wrong kind nor a missing asset counts as an error here; callers learn of it only
  // from the null.
  EXPECT_EQ(Logs.Errors(), 0);
}

TEST_F(ResLoaderTest, AMalformedLayoutIsLoggedAndLoadsAsNothing) {
  // The text is well-formed JSON; it is the unknown component type that makes the layout fail, and
  // the logged error names it.
  Write("UIPanel/Broken.prefab", R"({"name": "Broken", "components": [{"type": "NoSuchThing"}]})");
  EXPECT_EQ(ResLoader::Load<engine::GameObject>("UIPanel/Broken.prefab"), nullptr);
  EXPECT_EQ(Logs.Errors("NoSuchThing"), 1);
}

TEST_F(ResLoaderTest, CreateMakesAwakeInstancesOfALayout) {
  Write("UIPanel/Box.prefab", R"({"name": "Box", "components": [{"type": "XImage"}], "children": [{"name": "Lid"}]})");
  engine::GameObject* parent = World().CreateObject("Parent");
  engine::GameObject* box = ResLoader::Create("UIPanel/Box.prefab", parent);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Parent(), parent);
  EXPECT_TRUE(box->ActiveInHierarchy());
  EXPECT_NE(box->Find("Lid"), nullptr);
  EXPECT_EQ(ResLoader::Create("UIPanel/None.prefab", parent), nullptr);

  // Without a parent argument the instance becomes a root of the scene.
  XImage* image = ResLoader::Create<XImage>("UIPanel/Box.prefab");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetGameObject()->Parent(), nullptr);
  // Without the component on its root, nothing of the instance stays.
  size_t roots = World().Roots().size();
  EXPECT_EQ(ResLoader::Create<XText>("UIPanel/Box.prefab"), nullptr);
  // Compared without running a frame, so the rejected instance must be gone from the roots as soon
  // as Create returns.
  EXPECT_EQ(World().Roots().size(), roots);
}

TEST_F(ResLoaderTest, SwitchSpriteSetsAFoundSpriteAndKeepsThePictureOtherwise) {
  WritePicture("Image/Item/Jade");
  WritePicture("Image/Item/Rock");
  XImage* image = World().CreateObject("Icon")->AddComponent<XImage>();
  // This form fills the name into the pattern, giving "Image/Item/Jade.png"; the two-argument form
  // below takes a finished path.
  ResLoader::SwitchSprite(image, PathDef::UIItemPath, "Jade");
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_EQ(image->GetSprite()->Name, "Jade");

  ResLoader::SwitchSprite(image, "Image/Item/None.png");
  EXPECT_EQ(Logs.ErrorLines(), std::vector<std::string>{"Path is Not Exit: Image/Item/None.png"});
  EXPECT_EQ(image->GetSprite()->Name, "Jade");

  // No picture (gone, or never there): the sprite is dropped silently.
  ResLoader::SwitchSprite(nullptr, "Image/Item/Rock.png");
  // Still the one error from None.png above: a null image adds no line of its own.
  EXPECT_EQ(Logs.Errors(), 1);
}

TEST_F(ResLoaderTest, LoadSceneReplacesEverythingButTheSurvivors) {
  Write("Scenes/Second.prefab", R"({"name": "SecondRoot", "children": [{"name": "Camera"}]})");
  // ObjectRef tests false once its object is destroyed, which a raw pointer could not tell after
  // the switch.
  engine::ObjectRef stays(World().CreateObject("Stays"));
  stays->DontDestroyOnLoad = true;
  engine::ObjectRef goes(World().CreateObject("Goes"));
  // The ".unity" path finds the ".prefab" file because both cut to "Scenes/Second". The returned
  // scene is the same World object with its contents replaced.
  EXPECT_EQ(ResLoader::LoadScene("Scenes/Second.unity"), &World());
  EXPECT_TRUE(stays);
  EXPECT_FALSE(goes);
  EXPECT_NE(World().Find("SecondRoot/Camera"), nullptr);
  // A scene that cannot be loaded leaves the current one alone.
  EXPECT_EQ(ResLoader::LoadScene("Scenes/None.unity"), nullptr);
  EXPECT_NE(World().Find("SecondRoot"), nullptr);
}

// Answers every load with the same text and remembers what it was asked.
struct FixedHelper : IResLoadHelper {
  std::vector<std::string>* Asked;
  explicit FixedHelper(std::vector<std::string>* asked) : Asked(asked) {}
  AnyAsset LoadAsset(const std::string& path, AssetKind) override {
    Asked->push_back(path);
    return std::make_shared<const std::string>("fixed");
  }
  // Forwards to LoadAsset, so both entry points record into the one list.
  AnyAsset Load(const std::string& path, AssetKind kind) override { return LoadAsset(path, kind); }
  engine::Scene* LoadScene(const std::string&) override { return nullptr; }
};

TEST_F(ResLoaderTest, AnInstalledBackEndServesEveryLoad) {
  std::vector<std::string> asked;
  // The helper keeps a raw pointer to asked, so it must be uninstalled before this test's locals
  // go.
  ResLoader::SetHelper(std::make_unique<FixedHelper>(&asked));
  auto text = ResLoader::Load<std::string>("Config/anything.json");
  EXPECT_EQ(ResLoader::LoadSprite("Image/x.png"), nullptr);  // a text is not a sprite
  // Passing null brings the default back-end back. It is done ahead of the ASSERT below, which
  // leaves the test on failure and would otherwise keep the fake installed for later tests. The
  // loaded text is read afterwards, so it has to outlive the helper that made it.
  ResLoader::SetHelper(nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "fixed");
  // The paths arrive with their extensions: cutting at the dot is left to the back-end, not done
  // by ResLoader. The refused sprite load was still asked for.
  EXPECT_EQ(asked, (std::vector<std::string>{"Config/anything.json", "Image/x.png"}));
  EXPECT_NE(dynamic_cast<ResourceLoadHelper*>(&ResLoader::Helper()), nullptr);
}

}  // namespace
}  // namespace fwtest
