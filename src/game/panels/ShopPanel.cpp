// The shop: the refresh price, the draw of a set, the purchase question and paying.
#include "game/panels/ShopPanel.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/events/EventManger.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/SecondPanel.h"

namespace {

constexpr float ShakeDuration = 0.2f;

void Shake(engine::GameObject* object) {
  engine::RectTransform& rt = object->Transform();
  engine::Tweens().ShakeScale(rt, ShakeDuration, 1, 10, 90, true);
  engine::Tweens().ShakeRotation(rt, ShakeDuration, 90, 10, 90, true);
}

// Without a player the purse reads 0, so anything with a price counts as too dear.
int32_t Jade() { return Data::PlayerData ? Data::PlayerData->GetItemNum(ConstDef::JadeId) : 0; }

}  // namespace

void ShopPanel::Open() {
  if (OpenHook) {
    OpenHook();
    return;
  }
  UIManager::Instance().Show<ShopPanel>();
}

void ShopPanel::OnInit() {
  BasePanel::OnInit();
  if (engine::GameObject* frame = GetFObject("F_Frame")) {
    engine::RectTransform& rt = frame->Transform();
    rt.SetLocalScale({0, 0});
    engine::Tweens().Scale(rt, 1.0f, OpenDuration).SetEase(engine::Ease::InOutExpo);
  }
  if (auto* close = GetFObject<XButton>("F_CloseBtn")) close->ClickEvent = [this] { CloseSelf(); };
  if (auto* title = GetFObject<engine::Text>("F_Title")) title->SetText("商店");
  _RefreshBtn = GetFObject<XButton>("F_RefreshBtn");
  if (_RefreshBtn) _RefreshBtn->ClickEvent = [this] { OnClickRefreshBtn(); };
  RefreshBtn();
  // Must be read before RefreshGoods below, because rendering a goods asks PriceOf, which compares
  // the place with this number.
  _FreeNum = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::Shop_FreeItem, 0);
  _SelectGroup.Init(GetFObject<FUniversalPanel>("F_Select"),
                    [this](int index, FUniversalPanel* entry) { RenderItem(index, entry); }, 0);
  RefreshGoods();

  // The purse follows every change, an ad's jade included.
  auto showJade = [this] {
    if (auto* jade = GetFObject<engine::Text>("F_Jade")) jade->SetText(std::to_string(Jade()));
  };
  showJade();
  // BuyItem, through Deliver, and OnClickRefreshBtn both raise this event, so neither needs to
  // update the purse text itself.
  SubEvent<ChangeAttributeEvent>([showJade](const ChangeAttributeEvent&) { showJade(); });
}

void ShopPanel::RefreshBtn() {
  // Kept in a member so that OnClickRefreshBtn tests and charges the very price the button shows.
  _RefreshCost = RefreshPrice(_RefreshNum);
  if (_RefreshBtn && _RefreshBtn->Text) _RefreshBtn->Text->SetText(std::to_string(_RefreshCost));
}

int32_t ShopPanel::RefreshPrice(int32_t refreshNum) {
  // With 2 free refreshes, counts 0 and 1 give -2 and -1 and cost nothing; count 2 gives 0 and
  // costs 20, count 3 costs 40.
  const int32_t d = refreshNum - SwordManager::Instance().GetSwordEffectValue(cfg::Effect::Shop_FreeDice, 0);
  return d < 0 ? 0 : rules::WrapAdd(rules::WrapMul(d, RefreshStep), RefreshStep);
}

void ShopPanel::RefreshGoods() {
  _SelectInfos = DrawGoods(_RefreshNum);
  _SelectGroup.Refresh(static_cast<int>(_SelectInfos.size()));
}

std::vector<const cfg::Goods*> ShopPanel::DrawGoods(int32_t refreshNum) {
  std::vector<const cfg::Goods*> drawn;
  const int32_t t = Data::PlayerData ? Data::PlayerData->Time : 0;
  // The draws are seeded from the turn and the refresh count, so the same pair gives the same set
  // from an unchanged table, however often it is asked for.
  const int32_t a = refreshNum + FirstDrawId;
  std::vector<const cfg::Goods*> candidates;
  // Takes addresses, not copies, so a drawn set relies on the table's records staying where they
  // are.
  for (const cfg::Goods& goods : Config::Table().TbGoods().DataList()) candidates.push_back(&goods);
  // The upper bound is exclusive, giving 3 or 4.
  const int32_t count = DeterministicRandomUtil::NextInt(3, 5, rules::WrapMul(t, a));
  for (int32_t i = 0; i < count; ++i) {
    // Measured anew in each pass, because the erase below shrinks the list; taking a drawn goods
    // out is what keeps the set free of repeats.
    const int32_t size = static_cast<int32_t>(candidates.size());
    const int32_t k = DeterministicRandomUtil::NextInt(0, size, rules::WrapMul(rules::WrapMul(FirstDrawId + i, a), t));
    // With the list empty no k passes, so a table of three goods yields three even when four are
    // asked for.
    if (k < 0 || k >= size) continue;
    drawn.push_back(candidates[static_cast<size_t>(k)]);
    candidates.erase(candidates.begin() + k);
  }
  return drawn;
}

int32_t ShopPanel::PriceOf(int index) const {
  // With _FreeNum 1, place 0 is free and place 1 costs its Price. The index must lie within the
  // set, which the callers see to.
  if (index < _FreeNum) return 0;
  return _SelectInfos[static_cast<size_t>(index)]->Price;
}

std::string ShopPanel::GetDesc(const cfg::item::ItemNum& itemNum) {
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(itemNum.Id);
  if (!item) Log::Error("商品的物品不存在: " + std::to_string(itemNum.Id));
  return (item ? item->Name : std::to_string(itemNum.Id)) + "\n+" + std::to_string(itemNum.Num);
}

void ShopPanel::RenderItem(int index, FUniversalPanel* entry) {
  if (!entry || index < 0 || index >= static_cast<int>(_SelectInfos.size())) return;
  const cfg::Goods& goods = *_SelectInfos[static_cast<size_t>(index)];
  engine::GameObject* object = entry->GetGameObject();

  // Two to a row, rows centred on the template's place; a last row of one stands in the middle.
  const int count = static_cast<int>(_SelectInfos.size());
  // Rounds up: 3 goods make 2 rows. Place 2 is then alone in row 1, with x 0 and y (0.5 - 1) * 400
  // = -200, while place 0 sits at x -175 and y 200.
  const int rows = (count + PerRow - 1) / PerRow;
  const int row = index / PerRow;
  const int inRow = std::min(PerRow, count - row * PerRow);
  const float x = (static_cast<float>(index % PerRow) - (static_cast<float>(inRow) - 1) / 2) * ColumnSpacing;
  const float y = ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(row)) * RowSpacing;
  object->Transform().SetAnchoredPosition({x, y});

  const int32_t price = PriceOf(index);
  if (auto* txt = entry->GetFObject<engine::Text>("S_Txt")) txt->SetText(GetDesc(goods.Item));
  if (auto* priceTxt = entry->GetFObject<engine::Text>("S_Price")) priceTxt->SetText(std::to_string(price));
  if (const cfg::Item* item = Config::Table().TbItem().GetOrDefault(goods.Item.Id))
    ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Icon"), PathDef::UIItemPath, item->IconRes);
  if (engine::GameObject* free = entry->GetFObject("S_Free")) free->SetActive(price == 0);
  // Undoes BuyItem's sold mark, as the button is made clickable again below, for an entry that
  // showed an earlier set.
  if (engine::GameObject* sold = entry->GetFObject("S_Sold")) sold->SetActive(false);
  Shake(object);
  if (auto* button = object->GetComponent<XButton>()) {
    button->Interactable = true;
    button->ClickEvent = [this, index, entry] { OnClickGoods(index, entry); };
  }
}

void ShopPanel::OnClickGoods(int index, FUniversalPanel* entry) {
  if (index < 0 || index >= static_cast<int>(_SelectInfos.size())) return;
  engine::GameObject* object = entry->GetGameObject();
  // The choice is stored because the answer comes later, and BuyItem receives only yes or no.
  _SelectGoods = _SelectInfos[static_cast<size_t>(index)];
  _SelectBtn = object->GetComponent<XButton>();
  _SelectEntry = object;
  Shake(object);
  if (Jade() < PriceOf(index)) {
    SecondPanel::ShowNoEnoughJade();
    return;
  }
  SecondPanel::ShowPanel([this](bool ret) { BuyItem(ret); }, "提示", "是否确认购买？", true);
}

void ShopPanel::BuyItem(bool ret) {
  if (!ret || !_SelectGoods || !Data::PlayerData) return;
  // The goods must still be in the current set; one no longer there is not sold. Its place is
  // needed again as well, since PriceOf goes by place.
  auto found = std::find(_SelectInfos.begin(), _SelectInfos.end(), _SelectGoods);
  if (found == _SelectInfos.end()) return;
  const int index = static_cast<int>(found - _SelectInfos.begin());
  // Each goods sells once per set.
  if (XButton* button = _SelectBtn.Get()) button->Interactable = false;
  if (engine::GameObject* entry = _SelectEntry.Get())
    if (auto* panel = entry->GetComponent<FUniversalPanel>())
      if (engine::GameObject* sold = panel->GetFObject("S_Sold")) sold->SetActive(true);

  Deliver(*_SelectGoods, PriceOf(index));
}

void ShopPanel::Deliver(const cfg::Goods& goods, int32_t price) {
  if (!Data::PlayerData) return;
  const ItemInfo bought(goods.Item.Id, goods.Item.Num);
  Data::PlayerData->AddItem(bought);
  AutoTipPanel::ShowReward({bought});
  Data::PlayerData->AddItem(ConstDef::JadeId, -price);
  // Raised last, so listeners read the purse with the item given and the price taken.
  EventManger::Instance().Excute(ChangeAttributeEvent{});
}

// Reads the rack at the time of the call, where PriceOf uses the number read in OnInit, so it
// needs no open shop.
int32_t ShopPanel::PriceAt(int index, const cfg::Goods& goods) {
  return index < SwordManager::Instance().GetSwordEffectValue(cfg::Effect::Shop_FreeItem, 0) ? 0 : goods.Price;
}

void ShopPanel::OnClickRefreshBtn() {
  if (Jade() < _RefreshCost) {
    SecondPanel::ShowNoEnoughJade();
    return;
  }
  if (Data::PlayerData) Data::PlayerData->AddItem(ConstDef::JadeId, -_RefreshCost);
  // Counted up after paying the old price and before the two calls below, which both read it: with
  // no free refreshes the first click takes 20 and the button then shows 40.
  ++_RefreshNum;
  RefreshGoods();
  RefreshBtn();
  EventManger::Instance().Excute(ChangeAttributeEvent{});
}
