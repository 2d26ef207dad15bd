// One sword of the player's rack on the main screen: its picture, the flying strike of a fight, the
// shake of a triggered sword effect, drag-and-drop onto another sword to swap the two, and a tap
// that opens the sword's details. Every motion moves the picture "S_Sword", never the item.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/events/Events.h"
#include "game/data/PlayerData.h"

namespace cfg {
class Sword;
}
namespace engine {
class IdleAnimation;
class Image;
class Text;
}  // namespace engine
class FUniversalPanel;

class SwordItem : public engine::ComponentOf<SwordItem>,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IPointerClickHandler {
 public:
  // Opens the details of sword `id` near the scene point `pos`; set by the sword screens. Unset, a
  // tap logs a warning and opens nothing.
  static inline std::function<void(int32_t id, engine::Vec2 pos)> OpenDesc;

  // The sword shown (a copy of the rack entry; the rack is rewritten by swaps and redraws).
  SwordInfo Info;

  SwordItem() = default;
  // A copy is a new, unbound widget: it finds its own elements on its first SetInfo, never the original's.
  SwordItem(const SwordItem& other)
      : ComponentOf(other), _DragThreshold(other._DragThreshold), _PreAttackTime(other._PreAttackTime) {}

  // Binds the elements on the first call, stores `info` and shows "Image/Sword/{Img}.png" of its kind.
  // A kind not in the sword table logs an error and keeps the previous picture.
  void SetInfo(const SwordInfo& info);
  // Starts the strike and returns the seconds until it lands (the wind-up time, 0.5).
  float DoAttack();
  // The shake of the picture when the sword's effect triggers.
  void EffectSword(const SwordEffectEvent& evt);
  // Puts the picture back in its place after a fight and resumes the idle animation.
  void FinishAttack();

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;

  // Makes `item` the highlighted swap partner (the previous one back to white).
  void SelectSwapSword(SwordItem* item);

  // State the main screen and tests read.
  bool IsDragging() const { return _OnDrag; }
  SwordItem* SwapSword() const { return _SwapSword.Get(); }
  engine::Vec2 AttackTargetPos() const { return _AttackTargePos; }
  engine::Image* Picture() const;

 private:
  void Bind();
  // The pointer in the item's local space, through the canvas camera.
  engine::Vec2 PointerLocal(engine::Vec2 screen) const;
  void FollowPointer(engine::Vec2 screen);
  // The sword item a hit element belongs to (itself or its nearest ancestor), or null.
  static SwordItem* OwnerOf(engine::GameObject* element);
  void SetPictureColor(engine::Color color);

  FUniversalPanel* _Fp = nullptr;
  engine::RectTransform* _Rect = nullptr;
  engine::CanvasCamera _Cam;
  const cfg::Sword* _Pro = nullptr;
  engine::Ref<engine::Text> _Txt;
  engine::Ref<engine::Image> _Img;
  engine::Ref<engine::IdleAnimation> _Anim;
  bool _Bound = false;

  engine::Vec2 _DragStartPosition{0, 0};
  engine::Vec2 _DragPos{0, 0};
  float _DragThreshold = 10.0f;
  bool _OnDrag = false;
  std::vector<engine::RaycastResult> _Results;
  engine::Ref<SwordItem> _SwapSword;

  engine::Vec2 _AttackTargePos{0, 0};
  float _PreAttackTime = 0.5f;
};
