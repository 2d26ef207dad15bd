// The screen a whole life is played on: realm and cultivation progress, six values, the sword rack
// with its slot count and the dealt row of cards; cultivation, the breakthrough, forge and summary
// screens, the heaven trial; and the fight's presentation (strikes, hit numbers, labels, the
// screen effect). It keeps no game state: it redraws from the record when the rules raise events.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/controls/XGroup.h"
#include "framework/events/Events.h"
#include "framework/ui/BasePanel.h"
#include "game/data/PlayerData.h"
#include "game/panels/AutoTipPanel.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine
class AttributeItem;
class CardItem;
class SwordItem;
class XButton;

class MainPanel : public engine::ComponentOf<MainPanel, BasePanel>, public IRewardFlyTarget {
 public:
  // The item ids of the attribute row, in row order: comprehension, fighting power, luck, jade.
  static constexpr std::array<int32_t, 4> attributeList{3, 4, 5, 1};
  // When a hit is shown after its strike lands, and how the number moves and fades (seconds).
  static constexpr float HitDelay = 0.04f;
  static constexpr float HurtRise = 0.4f;
  static constexpr float HurtFade = 0.2f;
  static constexpr float BarFade = 0.2f;
  static constexpr float CultivateSpin = 0.5f;
  // Seconds the empty board's hint takes to fade fully in or out.
  static constexpr float HintFade = 0.5f;

  // Binds the elements, shows the values, the realm and the rack, and subscribes to the rules' events.
  void OnInit() override;
  // Fades the empty board's hint in while no card is on the board and out as soon as one is.
  void Update() override;

  // Where a reward of item `id` flies: jade to its value, the rocks to the forge button, else (0, 0, 0).
  engine::Vec3 GetPos(int32_t id) override;

  // The realm, the progress bar and the breakthrough button; `levelUp` adds the breakthrough flourish.
  void RefreshLevel(bool levelUp);
  // The rack from the record, then the slot count.
  void RefreshSword();
  // The over-slot check, then "swords/slots" drawn above the rack.
  void RefreshSlot();
  // Every value widget animates to its current value.
  void RefreshAllValue();
  // Deals the record's row: one card goes to the row's centre, two or three to their markers.
  void RefreshCard();

  // Button actions.
  void OnClickCultivateBtn();
  void OnClickLawBtn();

  // Fight presentation.
  void OnBeginAttack(const BeginAttackEvent& evt);
  void OnSwordAttack(const SwordAttackEvent& evt);
  void OnEndAttack(const EndAttackEvent& evt);

  // The label over a strike: empty without a crit, else by priority 境界压制, 斩杀, 暴击叠加, 暴击.
  static std::string CritLabel(const SwordAttackEvent& evt);

  // What the screen shows, for tests and the script runner.
  bool IsCultivating() const { return _OnCultivate; }
  bool IsFighting() const { return _Fighting; }
  CardItem* Card(int32_t index) const;
  SwordItem* Sword(int32_t id) const;
  AttributeItem* Value(int32_t itemId) const;
  engine::Vec3 CardPos(int32_t index) const { return _CardPos[static_cast<size_t>(index)]; }

 private:
  void BindValue(int32_t itemId, FUniversalPanel* item);
  void SetFightInput(bool accept);
  engine::Vec3 ScenePos(engine::GameObject* object) const;
  void PlaceSwords();

  void RenderSword(int index, FUniversalPanel* item);
  void RenderCard(int index, FUniversalPanel* item);

  std::map<int32_t, engine::Ref<AttributeItem>> _AttributeDict;
  XGroup<FUniversalPanel> _AttributeGroup;
  // The rack and the row as last drawn (copies: the widgets keep their own copies of each entry too).
  std::vector<SwordInfo> _SwordList;
  XGroup<FUniversalPanel> _SwordGroup;
  std::map<int32_t, engine::Ref<SwordItem>> _SwordDict;
  std::vector<CardInfo> _CardList;
  XGroup<FUniversalPanel> _CardGroup;
  std::map<int32_t, engine::Ref<CardItem>> _CardDict;
  std::array<engine::Vec3, 3> _CardPos{};
  bool _OnCultivate = false;
  bool _Fighting = false;

  engine::Ref<engine::Text> _LevelTxt, _LevelSliderTxt, _HurtTxt, _CritTxt, _SwordNumTxt, _RowHint;
  engine::Ref<engine::Slider> _LevelSlider;
  engine::Ref<XButton> _LevelUpBtn, _CultivateBtn, _ForgeBtn, _LawBtn, _InfoBtn;
  engine::Ref<engine::Image> _CultivateRect;
  engine::Ref<engine::CanvasGroup> _TopCanvas, _BottomCanvas, _CanvasGroup;
  engine::ObjectRef _CardContent;
  // The scale shakes still running on the progress bar, the cultivate button and the realm text.
  engine::TweenRef _SliderPulse, _CultivatePulse, _LevelScale, _LevelShake;
};
