// Pointer and text input for the UI: a queue of pointer down / move / up at screen pixels and of
// typed text, processed in the Input phase through the hit queries; the handler interfaces any
// component can implement; the focused input field.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

union SDL_Event;

namespace engine {

class Runtime;
class InputField;

// What a handler learns about the pointer. Positions are screen pixels, y down from the top-left.
struct PointerEventData {
  Vec2 Position;
  Vec2 PressPosition;
  Vec2 Delta;                     // since the previous pointer event
  bool Dragging = false;
  GameObject* PointerPress = nullptr;    // the pressed object, null once it lost the press
  GameObject* PointerDrag = nullptr;     // the drag object
  GameObject* CurrentObject = nullptr;   // the front-most hit at Position
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Told on pointer-down that a drag may follow (scroll views stop their inertia here).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
// Implementing this makes an object a drag object.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Keys an input field edits with besides typed text.
enum class EditKey { Backspace, Return };

class EventSystem {
 public:
  // Pointer movement, in screen pixels, after which a press becomes a drag.
  static constexpr float DragThreshold = 10.0f;

  // Adds the Input hook to `runtime`.
  explicit EventSystem(Runtime& runtime);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;

  // Queue input for the next Input phase (positions in screen pixels, y down from the top-left).
  void PushPointerDown(Vec2 screen);
  void PushPointerMove(Vec2 screen);
  void PushPointerUp(Vec2 screen);
  void PushText(std::string utf8);
  void PushKey(EditKey key);
  // Queues a press of the back key (Android's back, Escape on a desktop).
  void PushBack();
  // What the back key does, run in the Input phase; the engine knows no screens, so whoever owns them
  // sets it. Empty: the key does nothing.
  std::function<void()> OnBack;
  // Queues what a window event means for the UI (left mouse button, motion, text input, backspace,
  // return and the back key); touches arrive as SDL's mouse events. Mouse positions are window pixels, made relative to
  // `viewportOrigin` (where the game's screen starts in the window). Returns true when the event was taken.
  bool HandleSdlEvent(const SDL_Event& event, Vec2 viewportOrigin = {});
  // Runs every queued event now, in order (the Input hook calls it).
  void ProcessEvents();

  // The hit list at a screen pixel, front-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  // The object a press at the screen pixel would reach: the nearest ancestor-or-self of the front-most
  // hit that handles pointer-down, else click; null when nothing would take it.
  GameObject* PressTarget(Vec2 screen) const;

  bool IsPointerPressed() const { return _Pressed; }
  // True in the frame whose Input phase processed a pointer-down (per-frame "tapped outside" checks).
  bool WasPressedThisFrame() const;
  Vec2 PointerPosition() const { return _Data.Position; }
  Vec2 PressPosition() const { return _Data.PressPosition; }
  bool IsDragging() const { return _Pressed && _Data.Dragging; }
  GameObject* PressedObject() const { return _PressObj.Get(); }

  // The input field receiving typed text, or null.
  InputField* Focused() const { return _Focus.Get(); }
  // Moves the focus (null clears it); the field losing it ends its edit. SDL text input follows.
  void SetFocus(InputField* field);

 private:
  struct Queued {
    enum class Kind { Down, Move, Up, Text, Key, Back } Type;
    Vec2 Pos;
    std::string Utf8;
    EditKey Key = EditKey::Return;
  };
  void Down(Vec2 p);
  void Move(Vec2 p);
  void Up(Vec2 p);
  void SetTextInput(bool on);

  Runtime& _Runtime;
  int _InputHook = 0;
  long long _PressFrame = -1;
  std::vector<Queued> _Queue;
  bool _Pressed = false, _TextInputOn = false;
  PointerEventData _Data;
  Ref<GameObject> _PressObj, _DragObj;
  Ref<InputField> _Focus;
};

// True when an active, enabled component of `object` implements handler interface H.
template <class H>
bool Handles(const GameObject& object) {
  for (auto& c : object.Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}
// The nearest ancestor-or-self of `object` that handles H, or null.
template <class H>
GameObject* HandlerInParents(GameObject* object) {
  for (GameObject* o = object; o; o = o->Parent())
    if (Handles<H>(*o)) return o;
  return nullptr;
}

}  // namespace engine
