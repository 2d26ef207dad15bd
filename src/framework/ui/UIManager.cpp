// Opening, ordering and closing screens.
#include "framework/ui/UIManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "framework/Log.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/UIRoot.h"

namespace {
constexpr UIManager::UILayer Layers[] = {UIManager::UILayer::Low, UIManager::UILayer::Normal,
                                         UIManager::UILayer::High};
}

std::int32_t UIManager::BaseSortOf(UILayer layer) {
  switch (layer) {
    case UILayer::Low: return -10000;
    case UILayer::High: return 1;
    default: return 0;
  }
}

// -------------------------------------------------------------------------------------- UIGroup

void UIManager::UIGroup::DropDead() {
  // A screen destroyed behind the manager's back is no longer open.
  std::erase_if(panelList, [](const engine::Ref<BasePanel>& p) { return !p; });
}

void UIManager::UIGroup::OpenPanel(BasePanel& panel) {
  engine::Ref<BasePanel> guard(&panel);
  try {
    panel.OnInit();
  } catch (const std::exception& e) {
    Log::Error(DemangledName(typeid(panel)) + ".OnInit异常: " + e.what());
  } catch (...) {
    Log::Error(DemangledName(typeid(panel)) + ".OnInit异常");
  }
  // OnInit may have closed or destroyed its own screen.
  if (guard) panelList.push_back(guard);
}

std::int32_t UIManager::UIGroup::GetSortLayer() {
  DropDead();
  return BaseSortOf(Layer) + 100 * static_cast<std::int32_t>(panelList.size());
}

BasePanel* UIManager::UIGroup::Find(bool (*matches)(const BasePanel&)) {
  for (const auto& ref : panelList)
    if (BasePanel* p = ref.Get(); p && matches(*p)) return p;
  return nullptr;
}

void UIManager::UIGroup::CloseFirst(bool (*matches)(const BasePanel&)) {
  if (BasePanel* p = Find(matches)) Close(*p);
}

bool UIManager::UIGroup::Close(BasePanel& panel) {
  auto held = [&panel](const engine::Ref<BasePanel>& p) { return p.Get() == &panel; };
  if (std::find_if(panelList.begin(), panelList.end(), held) == panelList.end()) return false;
  // Already on its way out through CloseAll (its own OnClose closing it again): once is enough.
  if (std::find_if(_Closing.begin(), _Closing.end(), held) != _Closing.end()) return true;
  engine::Ref<BasePanel> alive(&panel);
  panel.OnClose();
  std::erase_if(panelList, held);
  if (BasePanel* p = alive.Get()) engine::Runtime::Current().GetScene().DestroyImmediate(p->GetGameObject());
  return true;
}

void UIManager::UIGroup::CloseAll() {
  // Every OnClose runs while the list still holds the screens, so a screen can find itself and its
  // neighbours with Get. Only the screens open when the call began are closed and unlisted: one
  // opened from an OnClose stays open. A CloseAll from inside an OnClose leaves the work to this one.
  if (!_Closing.empty()) return;
  _Closing = panelList;
  for (auto& ref : _Closing)
    if (BasePanel* p = ref.Get()) p->OnClose();
  engine::Scene& scene = engine::Runtime::Current().GetScene();
  std::erase_if(panelList, [this](const engine::Ref<BasePanel>& listed) {
    return std::any_of(_Closing.begin(), _Closing.end(),
                       [&listed](const engine::Ref<BasePanel>& c) { return c.Get() == listed.Get(); });
  });
  for (auto& ref : _Closing)
    if (BasePanel* p = ref.Get()) scene.Destroy(p->GetGameObject());
  _Closing.clear();
  DropDead();
}

// ------------------------------------------------------------------------------------ UIManager

void UIManager::InitRoot() {
  if (auto normal = panelGroupDict.find(UILayer::Normal); normal != panelGroupDict.end() && normal->second.parent) {
    Log::Error("UIRoot已经创建");
    return;
  }
  panelGroupDict.clear();
  const engine::GameObject* layout = ResLoader::Load<engine::GameObject>(PathDef::UIRootPath);
  if (!layout) {
    Log::Error("找不到UIRoot: " + std::string(PathDef::UIRootPath));
    return;
  }
  engine::Runtime::Current().GetScene().Instantiate(*layout, nullptr);
  engine::Runtime::Current().Service<engine::EventSystem>().OnBack = [this] { Back(); };
  UIRoot* root = UIRoot::Instance();
  for (UILayer layer : Layers) {
    UIGroup& group = panelGroupDict[layer];
    group.Layer = layer;
    group.parent = root ? root->GetLayerParent(layer) : nullptr;
  }
}

UIManager::UIGroup* UIManager::GetGroup(UILayer layer) {
  auto it = panelGroupDict.find(layer);
  if (it == panelGroupDict.end()) it = panelGroupDict.find(UILayer::Normal);
  return it == panelGroupDict.end() ? nullptr : &it->second;
}

void UIManager::PrefetchLater(std::vector<std::string> classNames, const engine::Object* owner, double after) {
  engine::Scheduler& scheduler = engine::Runtime::Current().GetScheduler();
  double at = after;
  for (std::string& name : classNames) {
    scheduler.Delay(at, [name = std::move(name)] {
      ResLoader::Load<engine::GameObject>(PathDef::Format(PathDef::UIPanelPath, name));
    }, owner);
    at += 2.0 / 60;
  }
}

BasePanel* UIManager::ShowPanel(const std::string& className, const std::string& panelPath,
                                bool (*matches)(const BasePanel&)) {
  if (Find(matches)) {
    Log::Error(className + "界面已存在");
    return nullptr;
  }
  UIGroup* normal = GetGroup(UILayer::Normal);
  if (!normal || !normal->parent) {
    Log::Error("UIRoot未初始化，无法打开" + className);
    return nullptr;
  }
  std::string path = panelPath.empty() ? PathDef::Format(PathDef::UIPanelPath, className) : panelPath;
  const engine::GameObject* layout = ResLoader::Load<engine::GameObject>(path);
  if (!layout) return nullptr;

  engine::Scene& scene = engine::Runtime::Current().GetScene();
  engine::GameObject* instance = scene.Instantiate(*layout, normal->parent.Get());
  BasePanel* panel = instance->GetComponent<BasePanel>();
  if (!panel || !matches(*panel)) {
    // A layout whose screen is of another class would be opened under the wrong name and could never
    // be found again as the class asked for.
    if (panel) Log::Error(path + "上的界面不是" + className);
    scene.DestroyImmediate(instance);
    return nullptr;
  }
  UIGroup* group = GetGroup(panel->UILayer);
  if (group->parent) instance->SetParent(group->parent.Get(), true);
  panel->ChangeSort(group->GetSortLayer());
  engine::Ref<BasePanel> opened(panel);
  group->OpenPanel(*panel);
  return opened.Get();
}

BasePanel* UIManager::Find(bool (*matches)(const BasePanel&)) {
  for (auto& [layer, group] : panelGroupDict)
    if (BasePanel* p = group.Find(matches)) return p;
  return nullptr;
}

void UIManager::Close(BasePanel* panel) {
  if (!panel) return;
  for (auto& [layer, group] : panelGroupDict)
    if (group.Close(*panel)) return;
}

void UIManager::CloseAll() {
  for (auto& [layer, group] : panelGroupDict) group.CloseAll();
}

void UIManager::Back() {
  // Handles, not pointers: a screen that takes the key may close (and destroy) itself or others.
  struct Open {
    engine::Ref<BasePanel> Panel;
    std::int32_t Sort;
    size_t Place;  // hierarchy order, which breaks ties of drawing order: later is in front
  };
  std::vector<Open> open;
  for (auto& [layer, group] : panelGroupDict)
    for (auto& panel : group.panelList)
      if (panel) open.push_back({panel, panel->SortLayer, open.size()});
  std::sort(open.begin(), open.end(),
            [](const Open& a, const Open& b) { return a.Sort != b.Sort ? a.Sort > b.Sort : a.Place > b.Place; });
  for (Open& o : open)
    if (BasePanel* p = o.Panel.Get(); p && p->GetGameObject()->ActiveInHierarchy() && p->OnBack()) return;
}
