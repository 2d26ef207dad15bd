// The screen base: index, drawing order, layer field.
#include "framework/ui/BasePanel.h"

#include "engine/assets/LayoutContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

// Ties a screen to its element index, its close buttons, its drawing order and its layer. Element
// lookups go through the index, which is fetched from the screen's root object by OnInit or on the
// first lookup. Closing is handed to the UI manager, and the back key works by pressing one of the
// screen's own buttons. The layer is read from the layout's fields.
void BasePanel::OnInit() {
  engine::GameObject* self = GetGameObject();
  FUniversalPanel* index = self->GetComponent<FUniversalPanel>();
  if (!index) {
    // Lookups then go to an empty index, so every element comes back as a logged placeholder.
    Log::Error(self->Name + "没有找到FUniversalPanel");
    index = self->AddComponent<FUniversalPanel>();
  }
  _Fp = index;
}

FUniversalPanel& BasePanel::Fp() {
  // The qualified call skips the screen's override, which would otherwise bind its buttons and
  // events as a side effect of a lookup.
  if (!_Fp) BasePanel::OnInit();
  return *_Fp;
}

engine::GameObject* BasePanel::GetFObject(const std::string& name) { return Fp().GetFObject(name); }

void BasePanel::CloseSelf() { UIManager::Instance().Close(this); }

bool BasePanel::OnBack() {
  for (const char* name : {"F_CloseBtn", "F_BackBtn", "F_CancelBtn"}) {
    // Asked first because looking up an absent name logs an error and yields a placeholder.
    if (!Fp().IsHave(name)) continue;
    engine::GameObject* element = Fp().GetFObject(name);
    auto* button = element ? element->GetComponent<engine::Button>() : nullptr;
    if (button && button->IsInteractable()) {
      button->Press();
      return true;
    }
  }
  // The key is used up even when no button could be pressed, so it does not reach the screen
  // below.
  return true;
}

void BasePanel::ChangeSort(std::int32_t sortLayer) {
  SortLayer = sortLayer;
  auto* canvas = GetGameObject()->GetComponent<engine::Canvas>();
  if (!canvas) return;
  canvas->OverrideSorting = true;
  engine::RectTransform& rt = Transform();
  rt.SetLocalPosition({0, 0});
  // Order 3 puts the object at depth -30.
  rt.SetLocalZ(-10.0f * static_cast<float>(SortLayer));
  canvas->SortingOrder = SortLayer;
}

void BasePanel::Deserialize(const nlohmann::json& fields, engine::LayoutContext&) {
  auto it = fields.find("uiLayer");
  // An absent or null field keeps the layer the screen already has.
  if (it == fields.end() || it->is_null()) return;
  if (it->is_string()) {
    const std::string& name = it->get_ref<const std::string&>();
    if (name == "Low") UILayer = UIManager::UILayer::Low;
    else if (name == "Normal") UILayer = UIManager::UILayer::Normal;
    else if (name == "High") UILayer = UIManager::UILayer::High;
    else throw engine::LayoutError("field \"uiLayer\" must be \"Low\", \"Normal\" or \"High\", not \"" + name + "\"");
  } else if (it->is_number_integer()) {
    UILayer = static_cast<UIManager::UILayer>(it->get<int>());
  } else {
    throw engine::LayoutError("field \"uiLayer\" must be a layer name or number");
  }
}
