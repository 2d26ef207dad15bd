// A throw-away asset root, a log recorder and a small test-only component, shared by the asset tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LayoutContext.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"

namespace asset_tests {

using namespace engine;

// Every field kind a layout can carry, and a count of live instances so a refused layout can be seen to
// leave nothing behind.
struct Probe : ComponentOf<Probe> {
  // Raised by both constructors and lowered by the destructor, so it returns to its earlier value
  // once everything a load built is destroyed.
  static inline int Live = 0;
  static inline int Awoken = 0;
  std::string Label;
  int Count = 0;
  float Speed = 0;
  Vec2 Offset;
  Color Tint;
  bool Flag = false;
  std::shared_ptr<Sprite> Icon;
  Ref<GameObject> Target;
  Ref<RectTransform> Area;
  Ref<Probe> Peer;

  Probe() { ++Live; }
  // Written by hand because a generated copy would not raise Live while its destruction would
  // still lower it. A new field must be added to this list too, or copies lose it.
  Probe(const Probe& o)
      : ComponentOf<Probe>(o), Label(o.Label), Count(o.Count), Speed(o.Speed), Offset(o.Offset), Tint(o.Tint),
        Flag(o.Flag), Icon(o.Icon), Target(o.Target), Area(o.Area), Peer(o.Peer) {
    ++Live;
  }
  ~Probe() override { --Live; }

  void Deserialize(const nlohmann::json& f, LayoutContext& context) override {
    Label = fields::String(f, "label", "");
    Count = fields::Int(f, "count", 0);
    Speed = fields::Float(f, "speed", 0);
    Offset = fields::Vector2(f, "offset", {});
    Tint = fields::ColorValue(f, "tint", Color::White());
    Flag = fields::Bool(f, "flag", false);
    // Without an icon name nothing is loaded and Icon stays null, so no missing-sprite line is
    // logged.
    if (std::string icon = fields::String(f, "icon", ""); !icon.empty()) Icon = context.Assets().LoadSprite(icon);
    context.ReadRef(f, "target", Target);
    context.ReadRef(f, "area", Area);
    context.ReadRef(f, "peer", Peer);
  }
  // Covers the same three references that Deserialize reads; a new Ref field belongs in both
  // places.
  void RemapRefs(const RefRemapper& remap) override {
    remap(Target);
    remap(Area);
    remap(Peer);
  }

 protected:
  void Awake() override { ++Awoken; }
};

using LogLines = testing_support::LogLines;

class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    // The counters are static and outlive each test, so they start again from zero here.
    Probe::Live = 0;
    Probe::Awoken = 0;
    Root = std::filesystem::temp_directory_path() / ("jx-assets-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(Root);
    Registry.Register<Probe>("Probe");
    RegisterAudioComponents(Registry);
    Store.SetRoot(Root.string());
    // The store is given a pointer to Registry, which is declared before Store and so is destroyed
    // after it.
    Store.SetRegistry(&Registry);
  }
  void TearDown() override {
    Store.Clear();
    std::filesystem::remove_all(Root);
  }

  // Makes the parent folders and replaces an existing file. Binary mode keeps the bytes exact, and
  // the temporary stream closes at the end of the statement, so a load straight afterwards sees
  // the whole file.
  void Write(const std::string& relative, const std::string& bytes) {
    auto p = Root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  std::filesystem::path Root;
  Runtime Rt;
  ComponentRegistry Registry;
  AssetStore Store;
  LogLines Logs;
};

}  // namespace asset_tests
