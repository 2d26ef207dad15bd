// The talent allocation screen: the attribute rows, the sword offer, the seed, and writing the new life.
#include "game/panels/ChooseAttributePanel.h"

#include <charconv>
#include <exception>
#include <limits>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/util/RandomHelper.h"
#include "game/ads/AdManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/data/LifeSeed.h"
#include "game/manager/Client.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/SecondPanel.h"

namespace {

// Holds the player's choices in the panel and writes them to the player record only after the last
// confirmation. OnInit draws an unseeded sword offer and puts a first number into the seed field;
// the button handlers then change points, selection or offer and redraw the matching rows.
// OnClickEnterBtn drives the flow: it moves from attributes to swords, then checks sword and seed
// before ComfirmEnter. From there CommitChoose must run before StartLife, which closes the panel
// and opens the main screen on the record just written. OnSeedTyped ties the seed field to the
// offer, so a change of typed seed also clears the selection.
constexpr int32_t SeedBound = std::numeric_limits<int32_t>::max();

// Optional white space around an optional sign and decimal digits; anything else, or a number past
// 32 bits, reads as 0.
int32_t ParseSeed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  size_t last = text.find_last_not_of(" \t\r\n");
  std::string_view digits(text.data() + first, last - first + 1);
  // from_chars takes a minus sign but no plus sign, so the plus is removed by hand. " +42 "
  // becomes "42" and reads as 42.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Requiring the parse to stop at the very end rejects trailing text: "12a" stops after "12" and
  // gives 0. A lone "+" leaves no digits and also gives 0.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return value;
}

// Only the Talent text depends on the value: at 0 it warns that cultivation is impossible, and
// from 1 on it praises the attribute. The return after the switch covers a value outside the three
// cases.
std::string Hint(AttributeType type, int32_t value) {
  switch (type) {
    case AttributeType::Talent: return value > 0 ? "悟性越高\n修炼越快" : "悟性不足会导致无法修炼";
    case AttributeType::Fight: return "战力越高\n攻击越强";
    case AttributeType::Lucky: return "大气运者\n天道眷顾";
  }
  return "";
}

// Accepts null so that a row lacking one of its text elements still gets the others filled.
void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

// Rows and offered swords stack downwards from the template's place, a little apart.
constexpr float StackGap = 24.0f;
// The place is computed from the fixed origin, not from the item's current position, so repeated
// refreshes do not make rows drift. With an item height of 100 the step is 124, and index 2 sits
// 248 below the origin.
void Stack(FUniversalPanel* item, engine::Vec2 origin, int index) {
  engine::RectTransform& rt = item->GetGameObject()->Transform();
  const float step = rt.Size().Y + StackGap;
  rt.SetAnchoredPosition({origin.X, origin.Y - step * static_cast<float>(index)});
}

// Falls back to (0, 0) when the template was not found.
engine::Vec2 AnchoredOf(FUniversalPanel* item) {
  return item ? item->GetGameObject()->Transform().AnchoredPosition() : engine::Vec2{0, 0};
}

}  // namespace

void ChooseAttributePanel::OnInit() {
  BasePanel::OnInit();
  _PointTxt = GetFObject<engine::Text>("F_AttributeValue");
  auto* row = GetFObject<FUniversalPanel>("F_AttributeItem");
  auto* entry = GetFObject<FUniversalPanel>("F_SwordItem");
  // Both origins are read before anything is rendered, because Stack overwrites the anchored
  // position of the items it places.
  _RowOrigin = AnchoredOf(row);
  _EntryOrigin = AnchoredOf(entry);
  _AttributeGroup.Init(row, [this](int index, FUniversalPanel* r) { RenderAtrributeItem(index, r); }, 0);
  _SwordGroup.Init(entry, [this](int index, FUniversalPanel* e) { RenderSwordItem(index, e); }, 0);
  // The offer comes from the ordinary random source before the first seed does.
  RefreshSword();

  _EnterBtn = GetFObject<XButton>("F_EnterBtn");
  _AddPointBtn = GetFObject<XButton>("F_AddPointBtn");
  _RefreshSwordBtn = GetFObject<XButton>("F_RefreshSwordBtn");
  if (XButton* b = _EnterBtn.Get()) b->ClickEvent = [this] { OnClickEnterBtn(); };
  if (XButton* b = _AddPointBtn.Get()) b->ClickEvent = [this] { OnClickAddPointBtn(); };
  if (XButton* b = _RefreshSwordBtn.Get()) b->ClickEvent = [this] { OnCLickRefreshSword(); };
  if (auto* b = GetFObject<XButton>("F_ResetBtn")) b->ClickEvent = [this] { OnClickResetBtn(); };
  if (auto* b = GetFObject<XButton>("F_RandomBtn")) b->ClickEvent = [this] { OnClickRandomBtn(); };
  if (auto* b = GetFObject<XButton>("F_BackBtn")) b->ClickEvent = [this] { OnClickBackBtn(); };

  ShowStep();
  _Input = GetFObject<engine::InputField>("F_Input");
  // The listener is attached before the first seed is drawn below. That first number leaves the
  // offer alone as long as it does not parse as a typed seed, since _TypedSeed is still 0.
  if (engine::InputField* input = _Input.Get())
    input->OnValueChanged.AddListener([this](const std::string& text) { OnSeedTyped(text); });
  RefreshAttribute();
  OnClickRandomBtn();
}

void ChooseAttributePanel::ShowStep() {
  if (engine::GameObject* o = GetFObject("F_AttributeContent")) o->SetActive(_Step == 0);
  if (engine::GameObject* o = GetFObject("F_SwordContent")) o->SetActive(_Step == 1);
  // The seed is chosen with the sword: a typed one decides the offer.
  if (engine::GameObject* o = GetFObject("F_RandomContent")) o->SetActive(_Step == 1);
}

// ----------------------------------------------------------------------------------------- Attributes

void ChooseAttributePanel::RefreshAttribute() {
  _AttributeGroup.Refresh(static_cast<int>(_AttributeDict.size()));
  SetText(_PointTxt.Get(), "天赋点：" + std::to_string(_LeftPoint));
}

// The row index doubles as the AttributeType value and as the index into _AttributeDict and
// _AttributeName, so the enum and both arrays must keep the same order.
void ChooseAttributePanel::RenderAtrributeItem(int index, FUniversalPanel* row) {
  if (!row || index < 0 || index >= static_cast<int>(_AttributeDict.size())) return;
  Stack(row, _RowOrigin, index);
  const auto type = static_cast<AttributeType>(index);
  const int32_t value = _AttributeDict[static_cast<size_t>(index)];
  SetText(row->GetFObject<engine::Text>("S_Txt"), _AttributeName[static_cast<size_t>(index)]);
  SetText(row->GetFObject<engine::Text>("S_Desc"), AttributeManager::GetDesc(type, value));
  SetText(row->GetFObject<engine::Text>("S_Value"), std::to_string(value));
  SetText(row->GetFObject<engine::Text>("S_Tip"), Hint(type, value));
  // Assigning ClickEvent replaces the handler of an earlier refresh, so a click still spends one
  // point however often the row was redrawn.
  if (auto* add = row->GetFObject<XButton>("S_AddBtn")) add->ClickEvent = [this, type] { ChangePoint(type, 1); };
}

// Points only move between the attribute and _LeftPoint, so their sum stays the same. With value 0
// and 3 points left, a change of 1 gives 1 and 2; with 0 points left the same change is refused. A
// negative change would hand points back by the same rule.
void ChooseAttributePanel::ChangePoint(AttributeType type, int32_t changePoint) {
  int32_t& value = _AttributeDict[static_cast<size_t>(type)];
  if (value + changePoint < 0 || _LeftPoint - changePoint < 0) return;
  value += changePoint;
  _LeftPoint -= changePoint;
  RefreshAttribute();
}

void ChooseAttributePanel::OnClickResetBtn() {
  int32_t& talent = _AttributeDict[static_cast<size_t>(AttributeType::Talent)];
  // Only what lies above the free point is returned. With Talent 3, Fight 1, Lucky 0 and nothing
  // left, the reset gives 2 + 1 = 3 points. A second press finds nothing to return and changes
  // nothing.
  _LeftPoint += talent - 1;
  talent = 1;
  for (AttributeType type : {AttributeType::Fight, AttributeType::Lucky}) {
    int32_t& value = _AttributeDict[static_cast<size_t>(type)];
    _LeftPoint += value;
    value = 0;
  }
  RefreshAttribute();
}

void ChooseAttributePanel::OnClickAddPointBtn() {
  // The ad answers through a callback that may come after this screen has closed, so it holds a
  // Ref and gives up when Get returns null. Without a grant the button stays for another try.
  engine::Ref<ChooseAttributePanel> self(this);
  AdManager::ShowAd([self](bool granted) {
    ChooseAttributePanel* panel = self.Get();
    if (!granted || !panel) return;
    if (XButton* b = panel->_AddPointBtn.Get()) b->GetGameObject()->SetActive(false);
    // Alone on its row, the reset button moves to the middle.
    if (engine::GameObject* reset = panel->GetFObject("F_ResetBtn")) {
      engine::RectTransform& rt = reset->Transform();
      rt.SetAnchoredPosition({0, rt.AnchoredPosition().Y});
    }
    panel->_LeftPoint += AdPoint;
    panel->RefreshAttribute();
  });
}

// --------------------------------------------------------------------------------------------- Swords

void ChooseAttributePanel::RefreshSword() {
  // The old mark is removed while _SelectSwordIndex still names its entry. On the first call the
  // index is -1 and the group is not touched.
  if (_SelectSwordIndex >= 0 && _SelectSwordIndex < _SwordGroup.Count)
    if (engine::GameObject* mark = _SwordGroup[_SelectSwordIndex]->GetFObject("S_Select")) mark->SetActive(false);
  _SelectSwordIndex = -1;
  _SwordList = DrawSwordOffer();
  // A short table is logged but not fatal: the screen offers the swords there are.
  if (static_cast<int>(_SwordList.size()) < OfferSize) Log::Error("一阶剑不足三把，无法凑齐选剑");
  _SwordGroup.Refresh(static_cast<int>(_SwordList.size()));
}

// The candidates go to Pick in table order, so adding, removing or reordering grade-1 swords in
// the table can change what an existing seed offers.
std::vector<int32_t> ChooseAttributePanel::SeededOffer(int32_t seed) {
  std::vector<int32_t> candidates;
  for (const cfg::Sword& sword : Config::Table().TbSword().DataList())
    if (sword.Quality == 1) candidates.push_back(sword.Id);
  return lifeseed::Pick(std::move(candidates), OfferSize, seed);
}

std::vector<int32_t> ChooseAttributePanel::DrawSwordOffer() {
  std::vector<int32_t> offer;
  std::vector<int32_t> candidates;
  for (const cfg::Sword& sword : Config::Table().TbSword().DataList())
    if (sword.Quality == 1) candidates.push_back(sword.Id);
  for (int n = 0; n < OfferSize && !candidates.empty(); ++n) {
    const int32_t i = RandomHelper::NextInt(0, static_cast<int32_t>(candidates.size()));
    offer.push_back(candidates[static_cast<size_t>(i)]);
    // Erasing the drawn id keeps the offer free of duplicates. From {4, 7, 9}, an index of 1
    // offers 7 and leaves {4, 9} for the next draw. The upper bound passed to NextInt shrinks
    // along with the list.
    candidates.erase(candidates.begin() + i);
  }
  return offer;
}

void ChooseAttributePanel::RenderSwordItem(int index, FUniversalPanel* entry) {
  if (!entry || index < 0 || index >= static_cast<int>(_SwordList.size())) return;
  Stack(entry, _EntryOrigin, index);
  const cfg::Sword* sword = Config::Table().TbSword().GetOrDefault(_SwordList[static_cast<size_t>(index)]);
  if (!sword) return;
  ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Sword"), PathDef::UISwordPath, sword->Img);
  SetText(entry->GetFObject<engine::Text>("S_Name"), sword->SwordName);
  SetText(entry->GetFObject<engine::Text>("S_Des"), SwordManager::Instance().GetSwordDesc(*sword));
  if (engine::GameObject* mark = entry->GetFObject("S_Select")) mark->SetActive(index == _SelectSwordIndex);
  // The handler keeps the index, not the sword id. That holds because _SwordList and the group are
  // always refreshed together, which replaces the handlers too.
  if (auto* btn = entry->GetFObject<XButton>("S_Btn")) btn->ClickEvent = [this, index] { SwitchSword(index); };
}

void ChooseAttributePanel::SwitchSword(int index) {
  // Checked against the group's count because the entry is looked up there to set its mark.
  // Choosing the current sword again clears the mark and sets it back.
  if (index < 0 || index >= _SwordGroup.Count) return;
  if (_SelectSwordIndex >= 0 && _SelectSwordIndex < _SwordGroup.Count)
    if (engine::GameObject* mark = _SwordGroup[_SelectSwordIndex]->GetFObject("S_Select")) mark->SetActive(false);
  _SelectSwordIndex = index;
  if (engine::GameObject* mark = _SwordGroup[index]->GetFObject("S_Select")) mark->SetActive(true);
}

void ChooseAttributePanel::OnCLickRefreshSword() {
  engine::Ref<ChooseAttributePanel> self(this);
  AdManager::ShowAd([self](bool granted) {
    ChooseAttributePanel* panel = self.Get();
    if (!granted || !panel) return;
    if (XButton* b = panel->_RefreshSwordBtn.Get()) b->GetGameObject()->SetActive(false);
    panel->RefreshSword();
  });
}

// ------------------------------------------------------------------------------------ Seed, back, enter

void ChooseAttributePanel::OnClickRandomBtn() {
  _RandomSeed = RandomHelper::NextInt(SeedBound);
  if (engine::InputField* input = _Input.Get()) input->SetText(std::to_string(_RandomSeed));
  // Called directly so that the result does not depend on the field reporting its own SetText. If
  // it does report it, the second call sees an unchanged seed and returns.
  OnSeedTyped(std::to_string(_RandomSeed));
}

void ChooseAttributePanel::UseSeed(const std::string& text) {
  if (engine::InputField* input = _Input.Get()) input->SetText(text);
  OnSeedTyped(text);
}

void ChooseAttributePanel::OnSeedTyped(const std::string& text) {
  const lifeseed::Parsed typed = lifeseed::Parse(text);
  // 0 stands for "no typed seed", so text that does not parse as one counts as leaving the typed
  // seed.
  const int32_t seed = typed.What == lifeseed::Parsed::Kind::Ok ? typed.Seed : 0;
  // An unchanged seed must not redraw: it would clear the player's selection for nothing.
  if (seed == _TypedSeed) return;
  const bool wasTyped = _TypedSeed != 0;
  _TypedSeed = seed;
  if (seed == 0 && !wasTyped) return;
  // A typed seed decides the offer; leaving it draws a fresh one, as a refresh would.
  if (_SelectSwordIndex >= 0 && _SelectSwordIndex < _SwordGroup.Count)
    if (engine::GameObject* mark = _SwordGroup[_SelectSwordIndex]->GetFObject("S_Select")) mark->SetActive(false);
  // The selection is an index into the old offer and would name a different sword in the new one,
  // so it is cleared before the refresh draws the marks.
  _SelectSwordIndex = -1;
  _SwordList = seed != 0 ? SeededOffer(seed) : DrawSwordOffer();
  _SwordGroup.Refresh(static_cast<int>(_SwordList.size()));
}

void ChooseAttributePanel::OnClickBackBtn() {
  UIManager& ui = UIManager::Instance();
  ui.Show<MenuPanel>();
  CloseSelf();
}

// Serves both steps through _Step. In the second step the sword is checked before the seed, and
// each failed check shows its message and returns, leaving the player's choices for another press.
void ChooseAttributePanel::OnClickEnterBtn() {
  engine::Ref<ChooseAttributePanel> self(this);
  if (_Step == 0) {
    if (_LeftPoint <= 0) {
      EnterNextStep(true);
      return;
    }
    SecondPanel::ShowPanel(
        [self](bool ret) {
          if (ChooseAttributePanel* panel = self.Get()) panel->EnterNextStep(ret);
        },
        "", "天赋点未点满，是否继续？", false);
    return;
  }
  if (_SelectSwordIndex < 0) {
    SecondPanel::ShowPanel(nullptr, "", "请选择一把武器", false);
    return;
  }
  const std::string text = _Input ? _Input->GetText() : std::string();
  const lifeseed::Parsed typed = lifeseed::Parse(text);
  // A seed of another rules version gets its own message with the version number, and does not
  // fall through to be read as a plain number.
  if (typed.What == lifeseed::Parsed::Kind::OtherVersion) {
    AutoTipPanel::ShowTip("此天命之数属第" + std::to_string(typed.Version) + "版天道，无法重现");
    return;
  }
  if (typed.What == lifeseed::Parsed::Kind::Ok) {
    // The offer must be the seed's own: a seed set without typing redraws it here.
    OnSeedTyped(text);
    // Checked again because OnSeedTyped clears the selection when it redraws; the sword picked
    // before belonged to the old offer, and the player has to choose from the new one.
    if (_SelectSwordIndex < 0) {
      SecondPanel::ShowPanel(nullptr, "", "请选择一把武器", false);
      return;
    }
    ComfirmEnter(true);
    return;
  }
  _RandomSeed = ParseSeed(text);
  // ParseSeed returns 0 for unreadable text, so this one test refuses that as well as zero and
  // negative numbers.
  if (_RandomSeed <= 0) {
    AutoTipPanel::ShowTip("请输入天命之数");
    return;
  }
  ComfirmEnter(true);
}

// Takes the dialog's answer directly, so declining stays on the attributes. Nothing sets _Step
// back to 0, so the points are settled once this has run.
void ChooseAttributePanel::EnterNextStep(bool enter) {
  if (!enter) return;
  _Step = 1;
  if (XButton* b = _EnterBtn.Get())
    if (engine::Text* label = b->Text.Get()) label->SetText("进入");
  ShowStep();
}

void ChooseAttributePanel::ComfirmEnter(bool enter) {
  if (!enter) return;
  // GameStart marks a life already in progress. The dialog's callback goes through a Ref, as the
  // panel may be gone by the time it is answered.
  if (Data::PlayerData && Data::PlayerData->GameStart) {
    engine::Ref<ChooseAttributePanel> self(this);
    SecondPanel::ShowPanel(
        [self](bool ret) {
          if (ChooseAttributePanel* panel = self.Get()) panel->SecondComfirmEnter(ret);
        },
        "", "确认开始将覆盖之前的轮回，是否确认？", true);
    return;
  }
  CommitChoose();
  StartLife();
}

void ChooseAttributePanel::SecondComfirmEnter(bool ret) {
  if (!ret) return;
  CommitChoose();
  StartLife();
}

void ChooseAttributePanel::StartLife() {
  // This screen is gone after CloseSelf: nothing of it is touched from here on.
  UIManager& ui = UIManager::Instance();
  CloseSelf();
  // The new life is already in the record by now, so a main screen that fails to open costs only
  // the opening-event check.
  if (!ui.Show<MainPanel>()) {
    Log::Error("MainPanel无法打开");
    return;
  }
  PlayerManager::Instance().CheckStartEvent();
}

void ChooseAttributePanel::CommitChoose() {
  if (!Data::PlayerData) {
    Log::Error("没有玩家数据，无法开始轮回");
    return;
  }
  // Finishing comes first because BeginLife overwrites the very fields that describe the previous
  // life. The random mode is also switched before a seed is drawn below.
  Client::Instance().FinishGame();
  RandomHelper::SetRandomMode(false);
  // Only a typed seed is carried into the record; otherwise a number is drawn here.
  const int32_t seed = _TypedSeed > 0 ? _TypedSeed : RandomHelper::NextInt(SeedBound);
  // The index is turned into a sword id here, with 0 for no valid selection, which BeginLife takes
  // as no starting sword.
  const int32_t sword = _SelectSwordIndex >= 0 && _SelectSwordIndex < static_cast<int32_t>(_SwordList.size())
                            ? _SwordList[static_cast<size_t>(_SelectSwordIndex)]
                            : 0;
  BeginLife(_AttributeDict, sword, seed);
}

// Depends on no panel, so a life can also be started without this screen. Each call adds one to
// Reincarnation, so it must run once per life.
void ChooseAttributePanel::BeginLife(const std::array<int32_t, 3>& attributes, int32_t swordId, int32_t seed) {
  if (!Data::PlayerData) return;
  PlayerData& p = *Data::PlayerData;
  p.RandomSeed = seed;
  p.GameStart = true;
  p.Talent = attributes[static_cast<size_t>(AttributeType::Talent)];
  p.Fight = attributes[static_cast<size_t>(AttributeType::Fight)];
  p.Lucky = attributes[static_cast<size_t>(AttributeType::Lucky)];
  p.Life = LifeAtStart;
  p.Reincarnation += 1;
  // The slots are set up before the starting sword is added, so that the sword finds its place in
  // the rack.
  p.ChangeItem(ConstDef::SoltId, Config::InitSwordSlot());
  for (const cfg::Level& level : Config::Table().TbLevel().DataList()) {
    // The first row with level number 0 supplies the starting attack; if there is none, Attack
    // keeps its value.
    if (level.LevelNum != 0) continue;
    p.Attack = level.Attack;
    break;
  }
  if (swordId > 0) SwordManager::Instance().AddSword(swordId);
  // A standard exception from entering is logged and goes no further, so the save below still
  // stores the new life.
  try {
    Client::Instance().EnterGame();
  } catch (const std::exception& e) {
    Log::Error(std::string("进入轮回失败: ") + e.what());
  }
  Data::SaveData();
}
