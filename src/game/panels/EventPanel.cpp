// The story-event screen: its opener, the pages, the option and continue buttons, and handing the
// chosen option to the rules.
#include "game/panels/EventPanel.h"

#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/manager/EventMgr.h"

void EventPanel::ShowEvent(int32_t eventId) {
  if (ShowEventHook) {
    ShowEventHook(eventId);
    return;
  }
  if (!Config::Table().TbEvent().GetOrDefault(eventId)) {
    Log::Error("EventPanel: no event " + std::to_string(eventId));
    return;
  }
  UIManager& ui = UIManager::Instance();
  EventPanel* panel = ui.Get<EventPanel>();
  if (!panel) panel = ui.Show<EventPanel>();
  if (!panel) return;
  panel->SetInfo(eventId);
}

std::vector<std::string> EventPanel::SplitPages(const std::string& text, bool lineBreaks) {
  std::string whole = text;
  if (lineBreaks)
    for (char& c : whole)
      if (c == '&') c = '\n';
  std::vector<std::string> pages;
  size_t from = 0;
  for (size_t at; (at = whole.find('~', from)) != std::string::npos; from = at + 1)
    pages.push_back(whole.substr(from, at - from));
  pages.push_back(whole.substr(from));
  return pages;
}

const char* EventPanel::ButtonOf(cfg::OptionType type) {
  using O = cfg::OptionType;
  switch (type) {
    case O::Item:
    case O::Event:
    case O::Travel:
    case O::GambleStone: return "ButtonGreen";
    case O::Sword:
    case O::SwordHome: return "ButtonYellow";
    case O::Fight: return "ButtonBlue";
    case O::Restart: return "ButtonRed";
    default: return "ButtonGrey";
  }
}

namespace {

// Labels read in ink on the light gold plate and in paper white on the others.
void Dress(XButton* button, const char* plate, const std::string& label) {
  const bool light = std::string_view(plate) == "ButtonYellow";
  if (engine::Text* text = button->Text.Get()) {
    text->SetText(label);
    text->SetColor(engine::Color::FromRgb(light ? 0x2A2A31 : 0xF3E9D2));
  }
  ResLoader::SwitchSprite(button->GetGameObject()->GetComponent<engine::Image>(), PathDef::UIButtonPath, plate);
}

}  // namespace

void EventPanel::OnInit() {
  BasePanel::OnInit();
  _Title = GetFObject<engine::Text>("F_Title");
  _Desc = GetFObject<engine::Text>("F_Txt");
  XButton* item = GetFObject<XButton>("F_Item");
  if (item) _ItemY = item->Transform().AnchoredPosition().Y;
  _ItemGroup.Init(item, nullptr, 0);
}

void EventPanel::SetInfo(int32_t eventId) {
  _SelectOption = nullptr;
  _EventId = eventId;
  _EventPro = Config::Table().TbEvent().GetOrDefault(eventId);
  if (!_EventPro) {
    Log::Error("EventPanel: no event " + std::to_string(eventId));
    CloseSelf();
    return;
  }
  if (_Title) _Title->SetText(_EventPro->EventTitle);
  _EventDesc = SplitPages(_EventPro->EventDesc, true);
  _HasResult = false;
  _DescIndex = 0;
  RefreshDesc();
}

void EventPanel::RefreshDesc() {
  if (!_EventPro) return;
  if (_Desc) _Desc->SetText(_EventDesc[static_cast<size_t>(_DescIndex)]);
  if (!OnLastPage() || _HasResult) {
    _Rows = 1;
    _ItemGroup.Refresh(1, [this](int i, XButton* b) { RenderContinueItem(i, b); });
    return;
  }
  if (!_EventPro->Options.empty()) {
    _Rows = static_cast<int>(_EventPro->Options.size());
    _ItemGroup.Refresh(_Rows, [this](int i, XButton* b) { RenderItem(i, b); });
    return;
  }
  // Nothing to choose: the event only has to be read, and a "确定" closes it.
  _HasResult = true;
  _Rows = 1;
  _ItemGroup.Refresh(1, [this](int i, XButton* b) { RenderContinueItem(i, b); });
}

void EventPanel::PlaceItem(int index, XButton* entry) {
  const float rows = static_cast<float>(_Rows);
  engine::RectTransform& rt = entry->Transform();
  rt.SetAnchoredPosition({rt.AnchoredPosition().X, _ItemY + ((rows - 1) / 2 - static_cast<float>(index)) * ItemSpacing});
}

void EventPanel::RenderItem(int index, XButton* entry) {
  if (!entry || !_EventPro || index < 0 || index >= static_cast<int>(_EventPro->Options.size())) return;
  const cfg::EventOption& option = _EventPro->Options[static_cast<size_t>(index)];
  PlaceItem(index, entry);
  Dress(entry, ButtonOf(option.ResultType), option.Desc.empty() ? "确定" : option.Desc);
  entry->ClickEvent = [this, &option] { SelectOption(option); };
}

void EventPanel::RenderContinueItem(int index, XButton* entry) {
  if (!entry) return;
  PlaceItem(index, entry);
  Dress(entry, "ButtonGrey", OnLastPage() && _HasResult ? "确定" : "继续");
  entry->ClickEvent = [this] { OnClickContinue(); };
}

void EventPanel::SelectOption(const cfg::EventOption& option) {
  _SelectOption = &option;
  _HasResult = true;
  _DescIndex = 0;
  _EventDesc = SplitPages(option.ResultDesc, false);
  if (!option.ResultDesc.empty()) {
    RefreshDesc();
    return;
  }
  // Closing destroys the screen at once; the option lives in the table, not in the screen.
  CloseSelf();
  EventMgr::Instance().DealEventOption(option);
}

void EventPanel::OnClickContinue() {
  if (!OnLastPage()) {
    ++_DescIndex;
    RefreshDesc();
    return;
  }
  if (!_HasResult) return;  // the options are up: one of them has to be chosen
  const cfg::EventOption* option = _SelectOption;
  if (!option) {
    CloseSelf();
    return;
  }
  if (option->ResultType != cfg::OptionType::Event) {
    CloseSelf();
    EventMgr::Instance().DealEventOption(*option);
    return;
  }
  // A follow-up event is shown in this same screen, so it stays open for it. Should the follow-up
  // not start (an id missing from the table), the screen would wait for ever on its "确定": close it.
  engine::Ref<EventPanel> self(this);
  EventMgr::Instance().DealEventOption(*option);
  if (self && _SelectOption == option) CloseSelf();
}
