// The heaven-trial result screen: passed with the lifespan gained, or failed with the attempts left,
// and the drops of the fight. With no attempt left the life ends when it is confirmed.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "framework/controls/XGroup.h"
#include "framework/events/Events.h"
#include "framework/ui/BasePanel.h"

class XButton;
namespace engine {
class Text;
}

class FightResultPanel : public engine::ComponentOf<FightResultPanel, BasePanel> {
 public:
  // Horizontal distance between the centres of two drops (canvas units).
  static constexpr float ItemSpacing = 200.0f;

  // Opens the result of the trial that just ended (`evt`: its outcome, lifespan and drops). Returns
  // at once.
  static void ShowResult(const EndAttackEvent& evt);
  // What ShowResult does instead, when set: tests set it to watch the calls.
  inline static std::function<void(const EndAttackEvent& evt)> ShowResultHook;

  // Title colour of a pass, also the colour of the "结束" label; title colour of a failure. Set by
  // the layout ("winTitleColor", "loseTextColor").
  engine::Color WinTitleColor = engine::Color::FromRgb(0xD4A94C);
  engine::Color LoseTextColor = engine::Color::FromRgb(0xE0524A);

  // Finds the texts, the confirm button and the drop template.
  void OnInit() override;
  // Fills the screen from the fight's outcome; the record already counts the attempt.
  void SetInfo(const EndAttackEvent& evt);
  void RenderItem(int index, FUniversalPanel* entry);
  // The trial killed the player: the life ends and the menu opens. Otherwise the drops are shown
  // flying in and the screen closes.
  void OnComfirmBtnClick();

  void Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) override;

 private:
  engine::Text* _ResultTxt = nullptr;
  engine::Text* _TitleTxt = nullptr;
  XButton* _ComfirmBtn = nullptr;
  XGroup<FUniversalPanel> _ItemGroup;
  std::optional<std::vector<ItemInfo>> _ItemList;
  int32_t _Left = 1;  // trial attempts left after this one
  bool _Shown = false;  // SetInfo ran: confirm means something
};
