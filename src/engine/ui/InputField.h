// A one-line text input: takes the focus when pressed, receives SDL text input while focused (plain
// or whole numbers, up to a character limit), shows its text through a child Text with a caret, and
// reports value changes and the end of an edit.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public ComponentOf<InputField, Selectable> {
 public:
  enum class ContentType { Standard, IntegerNumber };

  Ref<Text> TextComponent;  // shows the text
  Ref<Graphic> Placeholder; // shown while the text is empty
  ContentType Content = ContentType::Standard;
  int CharacterLimit = 0;   // characters (not bytes); 0 = no limit
  Signal<const std::string&> OnValueChanged;
  Signal<const std::string&> OnEndEdit;

  const std::string& GetText() const { return _Text; }
  // Replaces the text (filtered by the content type, cut at the limit) and reports when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool IsFocused() const;
  // Takes the focus (when interactable), so typed text arrives here.
  void Activate();
  // Gives up the focus; the edit ends and OnEndEdit reports the text.
  void Deactivate();

  // Appends typed text, dropping what the content type refuses and what passes the limit.
  void Type(const std::string& utf8);
  // Backspace deletes the last character; return ends the edit.
  void Key(EditKey key);

  void OnPointerDown(PointerEventData& data) override;
  void OnUiLayout() override;
  void RemapRefs(const RefRemapper& remap) override;
  // Fields: the button's, plus "text", "textComponent", "placeholder" (paths), "contentType"
  // ("Standard" or "IntegerNumber"), "characterLimit".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  // Called by the event system when the focus leaves this field.
  void FocusLost();
  std::string Filter(const std::string& current, const std::string& added) const;
  void Change(std::string text, bool notify);
  void ShowText();
  std::string _Text;
};

}  // namespace engine
