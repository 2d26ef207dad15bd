// The element index of one screen layout or one repeated list item: the named elements ("F_…" on
// screens, "S_…" in list items) collected once when the layout asset is read, looked up by name
// through a map, with typed lookups cached per name and an off-screen placeholder for a missing name.
#pragma once
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Log.h"
#include "framework/ui/TypeName.h"

class FUniversalPanel : public engine::ComponentOf<FUniversalPanel> {
 public:
  // Where a placeholder for a missing element sits, far off screen (x, y and depth).
  static constexpr float PlaceholderOffset = 99999.0f;

  // The collected elements, in hierarchy order.
  std::vector<engine::ObjectRef> mValue;
  // Name prefix of the collected elements.
  std::string mKey = "F_";

  FUniversalPanel() = default;
  // A copy keeps the collected list (re-pointed into the copied tree) and starts with empty maps.
  FUniversalPanel(const FUniversalPanel& other) : ComponentOf(other), mValue(other.mValue), mKey(other.mKey) {}

  // The element named `keyName`. A name not in the index logs "没有找到物体" + name once and gives a new
  // empty placeholder of that name under this object, off screen; null only when the element was
  // destroyed.
  engine::GameObject* GetFObject(const std::string& keyName);
  // The component T on the element `key`, cached per name. A destroyed element logs "没有找到物体：" + key
  // and gives null; an element without a T logs "没有在" + key + "物体上找到相应脚本:" + T's full name and
  // gets a new T. A name cached with another type finds T through that element, uncached.
  template <class T>
  T* GetFObject(const std::string& key);
  // Whether the index has an element of that name (placeholders made by lookups included); never logs.
  bool IsHave(const std::string& keyName);

  // Rebuilds mValue from this object and its descendants (inactive ones included, depth first): names
  // longer than mKey that start with it. A repeated name gets "@" and a number in [10000, 99999) appended
  // (logged "有重名物体:" + new name). Runs once when the layout is read.
  void ApplyData();
  // Sets mKey, then ApplyData().
  void ApplyData(const std::string& key);

  // Field: "key" (the prefix, "F_" by default). The list is collected once the layout's tree exists.
  void Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) override;
  void RemapRefs(const engine::RefRemapper& remap) override;

 private:
  void FillNameMap();

  std::unordered_map<std::string, engine::ObjectRef> mDicObjectPools;
  std::unordered_map<std::string, engine::Ref<engine::Component>> mDicPools;
};

template <class T>
T* FUniversalPanel::GetFObject(const std::string& key) {
  auto cached = mDicPools.find(key);
  if (cached != mDicPools.end()) {
    if (engine::Component* component = cached->second.Get()) {
      if (T* typed = dynamic_cast<T*>(component)) return typed;
      return component->GetGameObject()->GetComponent<T>();
    }
    // The cached component was destroyed: look the element up afresh.
    mDicPools.erase(cached);
  }
  engine::GameObject* element = GetFObject(key);
  if (!element) {
    Log::Error("没有找到物体：" + key);
    return nullptr;
  }
  T* found = element->GetComponent<T>();
  if (!found) {
    Log::Error("没有在" + key + "物体上找到相应脚本:" + FullTypeName<T>());
    if constexpr (std::is_abstract_v<T>) {
      return nullptr;  // nothing to add in its place
    } else {
      found = element->AddComponent<T>();
    }
  }
  mDicPools[key] = engine::Ref<engine::Component>(found);
  return found;
}
