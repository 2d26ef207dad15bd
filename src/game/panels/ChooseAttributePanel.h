// The start of a new life in two steps: the player spreads talent points over comprehension,
// fighting power and luck, then picks one of three offered grade-1 swords; confirming writes the
// new life into the record and opens the main play screen. Two ad buttons give three more points
// and a new offer, each once per visit.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"
#include "game/manager/AttributeManager.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine
class FUniversalPanel;
class XButton;

class ChooseAttributePanel : public engine::ComponentOf<ChooseAttributePanel, BasePanel> {
 public:
  // Points to spend on a fresh visit; comprehension starts with one free point of its own.
  static constexpr int32_t StartPoint = 3;
  static constexpr int32_t AdPoint = 3;
  static constexpr int32_t OfferSize = 3;
  // The lifespan a new life starts with.
  static constexpr int32_t LifeAtStart = 10;

  // Draws the sword offer, binds the buttons, shows step 1 and draws the first seed.
  void OnInit() override;

  // ---- Step 1: attributes.
  // Three rows (index = attribute) and the points left.
  void RefreshAttribute();
  void RenderAtrributeItem(int index, FUniversalPanel* row);
  // Moves `changePoint` points onto the attribute when neither the value nor the points left would
  // drop below 0; otherwise nothing.
  void ChangePoint(AttributeType type, int32_t changePoint);
  // Every spent point back; comprehension keeps its free point.
  void OnClickResetBtn();
  // Three more points for a watched ad; the button goes once granted.
  void OnClickAddPointBtn();

  // ---- Step 2: the sword.
  // Three distinct grade-1 swords drawn from the ordinary random source; nothing selected.
  void RefreshSword();
  void RenderSwordItem(int index, FUniversalPanel* entry);
  // Three distinct grade-1 sword kinds in table order of the draws, from the ordinary random source.
  static std::vector<int32_t> DrawSwordOffer();
  // The offer of a typed seed: the same three for the same seed, whatever was drawn before.
  static std::vector<int32_t> SeededOffer(int32_t seed);
  // Marks the offered sword `index` as chosen; an index outside the offer is ignored.
  void SwitchSword(int index);
  // A new offer for a watched ad; the button goes once granted.
  void OnCLickRefreshSword();

  // A new seed into the seed field.
  void OnClickRandomBtn();
  // Back to the menu; nothing is written.
  void OnClickBackBtn();

  // Step 1: on to step 2 (after the unspent-points notice when points are left). Step 2: checks the
  // sword and the seed, then confirms.
  void OnClickEnterBtn();
  void EnterNextStep(bool enter);
  // Asks before overwriting a running life; otherwise starts the new life at once.
  void ComfirmEnter(bool enter);
  void SecondComfirmEnter(bool ret);
  // Writes the new life into the record and enters it (the previous one is finished first).
  void CommitChoose();
  // Writes a new life with these attribute points (by AttributeType), starting sword (none when 0) and
  // seed into the record (the previous life already finished), enters it and saves.
  static void BeginLife(const std::array<int32_t, 3>& attributes, int32_t swordId, int32_t seed);

  // What the screen shows, for tests and the script runner.
  int32_t Step() const { return _Step; }
  int32_t LeftPoint() const { return _LeftPoint; }
  int32_t Attribute(AttributeType type) const { return _AttributeDict[static_cast<size_t>(type)]; }
  const std::vector<int32_t>& SwordList() const { return _SwordList; }
  int32_t SelectSwordIndex() const { return _SelectSwordIndex; }
  int32_t RandomSeed() const { return _RandomSeed; }
  // The seed typed into the field ("1-123456789"): the life's record seed and its sword offer come
  // from it. 0 while the field holds the drawn seed, and the life is drawn as ever.
  int32_t TypedSeed() const { return _TypedSeed; }
  // Puts a seed into the field as if typed (the daily life's).
  void UseSeed(const std::string& text);

 private:
  // Closes this screen, opens the main play screen and runs the opening-event check there.
  void StartLife();
  void ShowStep();

  int32_t _Step = 0;
  int32_t _LeftPoint = StartPoint;
  std::array<int32_t, 3> _AttributeDict{1, 0, 0};
  inline static const std::array<std::string, 3> _AttributeName{"悟", "战", "运"};
  XGroup<FUniversalPanel> _AttributeGroup;
  XGroup<FUniversalPanel> _SwordGroup;
  engine::Ref<engine::Text> _PointTxt;
  int32_t _SelectSwordIndex = -1;
  std::vector<int32_t> _SwordList;
  engine::Ref<engine::InputField> _Input;
  engine::Ref<XButton> _EnterBtn, _AddPointBtn, _RefreshSwordBtn;
  int32_t _RandomSeed = 0;
  int32_t _TypedSeed = 0;
  // Reads the field: a typed seed of these rules redraws the offer from it.
  void OnSeedTyped(const std::string& text);
  // Where the first row and the first offered sword sit; the others stack below them.
  engine::Vec2 _RowOrigin{0, 0}, _EntryOrigin{0, 0};
};
