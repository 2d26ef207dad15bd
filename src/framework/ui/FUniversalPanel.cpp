// The element index: collection at load time, the name map, placeholders.
#include "framework/ui/FUniversalPanel.h"

#include <random>
#include <unordered_set>

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"

namespace {

// Depth first in hierarchy order, the object itself first.
void Visit(engine::GameObject& object, const std::string& key, std::unordered_set<std::string>& seen,
           std::vector<engine::ObjectRef>& out, std::mt19937& random) {
  const std::string& name = object.Name;
  if (name.size() > key.size() && name.compare(0, key.size(), key) == 0) {
    // `name` refers to `object.Name` itself, so this copy keeps the plain name for the set once
    // the object is renamed below.
    std::string original = name;
    if (seen.count(original)) {
      // Both bounds are inclusive, so the suffix runs from 10000 to 99998.
      std::uniform_int_distribution<int> suffix(10000, 99998);
      object.Name = original + "@" + std::to_string(suffix(random));
      Log::Error("有重名物体:" + object.Name);
    }
    // The plain name goes in, not the suffixed one, so a third "F_Icon" is recognised as a repeat
    // just like the second.
    seen.insert(original);
    out.emplace_back(&object);
  }
  // Children are walked whether or not this object matched, so a parent without the prefix doesn't
  // hide elements below it.
  for (const auto& child : object.Children()) Visit(*child, key, seen, out, random);
}

}  // namespace

void FUniversalPanel::ApplyData() {
  // Both maps go with the list they were built from; an empty `mDicObjectPools` also tells the
  // next lookup to fill it again.
  mValue.clear();
  mDicObjectPools.clear();
  mDicPools.clear();
  engine::GameObject* self = GetGameObject();
  if (!self) return;
  std::unordered_set<std::string> seen;
  std::mt19937 random{std::random_device{}()};
  Visit(*self, mKey, seen, mValue, random);
}

void FUniversalPanel::ApplyData(const std::string& key) {
  mKey = key;
  ApplyData();
}

void FUniversalPanel::Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) {
  mKey = engine::fields::String(fields, "key", mKey);
  // Collected once the whole tree of the layout exists; instances copy the list.
  context.DeferRef("", [this](engine::GameObject*) { ApplyData(); });
}

void FUniversalPanel::RemapRefs(const engine::RefRemapper& remap) {
  // Only the list needs re-pointing, since a copied panel starts with both maps empty.
  for (auto& element : mValue) remap(element);
}

void FUniversalPanel::FillNameMap() {
  // A later element of one name replaces an earlier one.
  for (const auto& element : mValue)
    if (engine::GameObject* o = element.Get()) mDicObjectPools[o->Name] = element;
}

engine::GameObject* FUniversalPanel::GetFObject(const std::string& keyName) {
  if (mDicObjectPools.empty()) FillNameMap();
  // A name whose element was destroyed is still found here and gives null, so no placeholder is
  // made for it.
  if (auto found = mDicObjectPools.find(keyName); found != mDicObjectPools.end()) return found->second.Get();

  Log::Error("没有找到物体" + keyName);
  engine::GameObject* placeholder = engine::Runtime::Current().GetScene().CreateObject(keyName, GetGameObject());
  engine::RectTransform& rt = placeholder->Transform();
  rt.SetLocalPosition({PlaceholderOffset, PlaceholderOffset});
  rt.SetLocalZ(PlaceholderOffset);
  // Entered in the map but not in `mValue`; the next lookup of this name finds it and neither logs
  // nor creates again.
  mDicObjectPools[keyName] = engine::ObjectRef(placeholder);
  return placeholder;
}

bool FUniversalPanel::IsHave(const std::string& keyName) {
  if (mDicObjectPools.empty()) FillNameMap();
  // Tests the name alone, so an element destroyed after the map was filled still counts.
  return mDicObjectPools.count(keyName) != 0;
}
