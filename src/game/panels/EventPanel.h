// The story-event screen: the event's title and its text page by page, then its options as buttons;
// a chosen option's result text page by page, then the option is handed to the event rules. An
// option that leads to another event keeps the screen open for it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"
#include "game/config/Records.h"

class XButton;
namespace engine {
class Text;
}

class EventPanel : public engine::ComponentOf<EventPanel, BasePanel> {
 public:
  // Vertical distance between the centres of two buttons (canvas units).
  static constexpr float ItemSpacing = 134.0f;

  // Opens the event screen on event `eventId`, reusing an open one. Returns at once; an id missing
  // from the event table is logged and opens nothing.
  static void ShowEvent(int32_t eventId);
  // What ShowEvent does instead, when set: tests set it to watch the calls.
  inline static std::function<void(int32_t eventId)> ShowEventHook;

  // The pages of a text: split at every "~", empty pieces kept; with `lineBreaks`, every "&" is a
  // line break first.
  static std::vector<std::string> SplitPages(const std::string& text, bool lineBreaks);
  // The button plate of an option by its result type ("ButtonGreen", "ButtonGrey", ...).
  static const char* ButtonOf(cfg::OptionType type);

  // Finds the title, the text and the button template.
  void OnInit() override;
  // Shows the first page of event `eventId` (which must be in the table).
  void SetInfo(int32_t eventId);
  // Shows the current page with its buttons: one continue button while pages remain or once an option
  // was chosen, else the options (or a lone continue button for an event without options).
  void RefreshDesc();
  void RenderItem(int index, XButton* entry);
  void RenderContinueItem(int index, XButton* entry);
  // Takes the option: its result pages follow, or with no result text the screen closes and the
  // option is applied at once.
  void SelectOption(const cfg::EventOption& option);
  // Next page; after the last result page the screen closes (unless the option leads to another
  // event) and the chosen option is applied.
  void OnClickContinue();

  int32_t EventId() const { return _EventId; }

 private:
  bool OnLastPage() const { return _DescIndex + 1 >= static_cast<int>(_EventDesc.size()); }
  // Puts button `index` in its row, the rows centred on the template's place.
  void PlaceItem(int index, XButton* entry);

  XGroup<XButton> _ItemGroup;
  int32_t _EventId = 0;
  const cfg::Event* _EventPro = nullptr;
  const cfg::EventOption* _SelectOption = nullptr;  // a row of the read-only event table
  std::vector<std::string> _EventDesc;
  int _DescIndex = 0;
  bool _HasResult = false;
  engine::Text* _Title = nullptr;
  engine::Text* _Desc = nullptr;
  float _ItemY = 0;  // the template's height in its parent: the middle of the button rows
  int _Rows = 0;     // buttons being shown
};
