// Editing the input field's text: filtering by content type and limit, the caret, focus and end of edit.
#include "engine/ui/InputField.h"

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
size_t SequenceLength(unsigned char lead) {
  // Tests run from the longest form down, so the first match is right: 0xE2 fails 0xF0, passes
  // 0xE0 and gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Jumps from lead byte to lead byte, so a two-byte letter followed by "1" counts as 2, not 3. A
// sequence cut short at the end still counts as one character.
size_t CountCharacters(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// Walks back over continuation bytes to the lead byte and cuts there, so a multi-byte character
// goes as a whole. An empty string stays empty.
void PopCharacter(std::string& s) {
  size_t i = s.size();
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;  // found the lead byte
  }
  s.resize(i);
}

}  // namespace

// Returns only the accepted part of `added`. `current` just supplies the starting count and tells
// whether a sign may still come first, so Type appends the result while SetText passes "" to
// replace everything.
std::string InputField::Filter(const std::string& current, const std::string& added) const {
  std::string out;
  size_t count = CountCharacters(current);
  for (size_t i = 0; i < added.size();) {
    // A sequence cut off at the end of the input is shortened to the bytes that are there.
    size_t len = std::min(SequenceLength(static_cast<unsigned char>(added[i])), added.size() - i);
    std::string ch = added.substr(i, len);
    i += len;
    // With a limit of 5 and 4 characters present, "ab" yields "a".
    if (CharacterLimit > 0 && count >= static_cast<size_t>(CharacterLimit)) break;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (len == 1 && c < 0x20) continue;  // one line: no breaks, tabs or control characters
    if (Content == ContentType::IntegerNumber) {
      bool digit = len == 1 && c >= '0' && c <= '9';
      // A minus is taken only as the very first kept character: "5-3" becomes "53", while "x-3"
      // becomes "-3" because the dropped x leaves `out` empty.
      bool sign = len == 1 && c == '-' && current.empty() && out.empty();
      if (!digit && !sign) continue;
    }
    out += ch;
    ++count;
  }
  return out;
}

// Equal text returns early, so listeners hear real changes only. The display is updated before
// they run.
void InputField::Change(std::string text, bool notify) {
  if (text == _Text) return;
  _Text = std::move(text);
  ShowText();
  if (notify) OnValueChanged.Invoke(_Text);
}

void InputField::SetText(const std::string& text) { Change(Filter("", text), true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Change(Filter("", text), false); }

bool InputField::IsFocused() const {
  auto* events = Runtime::Current().FindService<EventSystem>();
  return events && events->Focused() == this;
}

void InputField::Activate() {
  if (IsInteractable()) Runtime::Current().Service<EventSystem>().SetFocus(this);
}

// The focus check keeps this field from clearing a focus that another one holds.
void InputField::Deactivate() {
  if (IsFocused()) Runtime::Current().Service<EventSystem>().SetFocus(nullptr);
}

// Redrawing removes the caret bar, which needs IsFocused() to be false by the time this is called.
void InputField::FocusLost() {
  ShowText();
  OnEndEdit.Invoke(_Text);
}

void InputField::Type(const std::string& utf8) { Change(_Text + Filter(_Text, utf8), true); }

void InputField::Key(EditKey key) {
  if (key == EditKey::Return) {
    Deactivate();
  } else if (!_Text.empty()) {
    // Edits a copy, because Change compares the new text with `_Text` to detect a change.
    std::string t = _Text;
    PopCharacter(t);
    Change(std::move(t), true);
  }
}

void InputField::ShowText() {
  // While focused a caret bar follows the text, so the player sees where typing goes.
  if (Text* t = TextComponent.Get()) t->SetText(IsFocused() ? _Text + "|" : _Text);
  if (Graphic* p = Placeholder.Get()) p->SetEnabled(_Text.empty());
}

void InputField::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  Activate();
}

// A field that stops being interactable while focused gives up the focus at the next layout.
void InputField::OnUiLayout() {
  Selectable::OnUiLayout();
  if (IsFocused() && !IsInteractable()) Deactivate();
}

void InputField::RemapRefs(const RefRemapper& remap) {
  Selectable::RemapRefs(remap);
  remap(TextComponent);
  remap(Placeholder);
}

void InputField::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  ReadSelectableFields(j, context);
  context.ReadRef(j, "textComponent", TextComponent);
  context.ReadRef(j, "placeholder", Placeholder);
  std::string type = fields::String(j, "contentType", "Standard");
  if (type == "Standard") Content = ContentType::Standard;
  else if (type == "IntegerNumber") Content = ContentType::IntegerNumber;
  else throw LayoutError("field \"contentType\": unknown value \"" + type + "\"");
  CharacterLimit = fields::Int(j, "characterLimit", CharacterLimit);
  // Read last, since Filter depends on the content type and limit set above. No event is raised,
  // and Awake does the first display.
  _Text = Filter("", fields::String(j, "text", _Text));
}

void InputField::Awake() {
  Selectable::Awake();
  // Without an assigned text, the first child Text that is not the placeholder is used, as the
  // placeholder may be a Text too.
  if (!TextComponent) {
    std::vector<Text*> texts;
    GetGameObject()->GetComponentsInChildren<Text>(texts, true);
    for (Text* t : texts)
      if (static_cast<Graphic*>(t) != Placeholder.Get()) {
        TextComponent = t;
        break;
      }
  }
  // Typed text is shown as typed: tags in it must not turn into markup.
  if (Text* t = TextComponent.Get()) t->Style.Rich = false;
  ShowText();
}

void InputField::OnDisable() {
  Deactivate();
  Selectable::OnDisable();
}

}  // namespace engine
