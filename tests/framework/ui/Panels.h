// Small test-only screens and the layouts they open from, shared by the screen manager tests.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/FwFixture.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/UIManager.h"

namespace fwtest {

// What the test screens went through, in order: "PanelA.Init", "PanelA.Close", "PanelA.Clear".
inline std::vector<std::string> Journal;
// Runs inside every test screen's OnClose, after its journal line, when set.
inline std::function<void(BasePanel&)> OnCloseHook;

template <class Self, class Base = BasePanel>
struct Recorded : engine::ComponentOf<Self, Base> {
  void OnInit() override {
    BasePanel::OnInit();
    Journal.push_back(ClassName<Self>() + ".Init");
  }
  void OnClose() override {
    Journal.push_back(ClassName<Self>() + ".Close");
    if (OnCloseHook) OnCloseHook(*this);
  }
  void OnClear() override { Journal.push_back(ClassName<Self>() + ".Clear"); }
};

struct PanelA : Recorded<PanelA> {};
struct PanelB : Recorded<PanelB> {};
struct PanelC : Recorded<PanelC> {};
struct HighPanel : Recorded<HighPanel> {};
struct LowPanel : Recorded<LowPanel> {};
struct PlainPanel : Recorded<PlainPanel> {};  // its layout has no canvas

// One base class, several screens: Get<SharedBase> and Close<SharedBase> match them all.
struct SharedBase : BasePanel {};
struct SharedLow : Recorded<SharedLow, SharedBase> {};
struct SharedNormal1 : Recorded<SharedNormal1, SharedBase> {};
struct SharedNormal2 : Recorded<SharedNormal2, SharedBase> {};
struct SharedHigh : Recorded<SharedHigh, SharedBase> {};

// Fetches its title, then fails half-way through its set-up.
struct Thrower : engine::ComponentOf<Thrower, BasePanel> {
  engine::GameObject* Title = nullptr;
  void OnInit() override {
    BasePanel::OnInit();
    Title = GetFObject("F_Title");
    throw std::runtime_error("配置缺失");
  }
};

class PanelTest : public FrameworkTest {
 protected:
  PanelTest() {
    Journal.clear();
    OnCloseHook = nullptr;
    Register<PanelA>("PanelA");
    Register<PanelB>("PanelB");
    Register<PanelC>("PanelC");
    Register<HighPanel>("HighPanel", "High");
    Register<LowPanel>("LowPanel", "Low");
    Register<PlainPanel>("PlainPanel", "Normal", false);
    Register<SharedLow>("SharedLow", "Low");
    Register<SharedNormal1>("SharedNormal1");
    Register<SharedNormal2>("SharedNormal2");
    Register<SharedHigh>("SharedHigh", "High");
    Register<Thrower>("Thrower");
    CopyRootLayout();
  }

  // Registers the screen class and writes its layout "UIPanel/<name>.prefab": a stretched root with the
  // screen, its index and (unless told otherwise) its own canvas, and one element "F_Title".
  template <class T>
  void Register(const std::string& name, const std::string& layer = "Normal", bool canvas = true) {
    Registry.Register<T>(name);
    Write("UIPanel/" + name + ".prefab", PanelLayout(name, layer, canvas));
  }
  static std::string PanelLayout(const std::string& type, const std::string& layer, bool canvas) {
    std::string components = canvas ? R"({"type": "Canvas"}, )" : "";
    components += R"({"type": ")" + type + R"(", "uiLayer": ")" + layer + R"("}, {"type": "FUniversalPanel"})";
    return R"({"name": ")" + type + R"(",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [30, 40], "size": [0, 0]},
      "components": [)" + components + R"(],
      "children": [{"name": "F_Title", "components": [{"type": "XImage"}]}]})";
  }

  UIManager& Ui() { return UIManager::Instance(); }
  engine::GameObject* Layer(UIManager::UILayer layer) { return Ui().GetGroup(layer)->parent.Get(); }
};

}  // namespace fwtest
