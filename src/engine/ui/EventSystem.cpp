// The pointer event model: press, drag after the threshold, click on release over the pressed object,
// end of drag; and typed text routed to the focused input field.
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// Sends `fn` to every active, enabled component of `object` implementing H.
template <class H, class Fn>
void Send(GameObject* object, Fn fn) {
  if (!object) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : object->Components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  // A handler may destroy its object or disable its siblings: check each before the call.
  for (auto& r : targets)
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : _Runtime(runtime) {
  _InputHook = runtime.AddHook(Phase::Input, [this] { ProcessEvents(); });
}

EventSystem::~EventSystem() {
  _Runtime.RemoveHook(_InputHook);
  SetTextInput(false);
}

void EventSystem::PushPointerDown(Vec2 screen) { _Queue.push_back({Queued::Kind::Down, screen, {}}); }
void EventSystem::PushPointerMove(Vec2 screen) { _Queue.push_back({Queued::Kind::Move, screen, {}}); }
void EventSystem::PushPointerUp(Vec2 screen) { _Queue.push_back({Queued::Kind::Up, screen, {}}); }
void EventSystem::PushText(std::string utf8) { _Queue.push_back({Queued::Kind::Text, {}, std::move(utf8)}); }
void EventSystem::PushKey(EditKey key) { _Queue.push_back({Queued::Kind::Key, {}, {}, key}); }
void EventSystem::PushBack() { _Queue.push_back({Queued::Kind::Back, {}, {}}); }

bool EventSystem::HandleSdlEvent(const SDL_Event& e, Vec2 viewportOrigin) {
  auto toScreen = [&](int x, int y) { return Vec2{static_cast<float>(x), static_cast<float>(y)} - viewportOrigin; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      PushPointerDown(toScreen(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      PushPointerUp(toScreen(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      PushPointerMove(toScreen(e.motion.x, e.motion.y));
      return true;
    case SDL_TEXTINPUT:
      PushText(e.text.text);
      return true;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE) {
        // A held key repeats: one press is one back.
        if (!e.key.repeat) PushBack();
      } else if (e.key.keysym.sym == SDLK_BACKSPACE) PushKey(EditKey::Backspace);
      else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) PushKey(EditKey::Return);
      else return false;
      return true;
    default:
      return false;
  }
}

void EventSystem::ProcessEvents() {
  // Handlers may queue more input (the script runner does); those wait for the next frame.
  std::vector<Queued> queue;
  queue.swap(_Queue);
  for (auto& q : queue) {
    switch (q.Type) {
      case Queued::Kind::Down: Down(q.Pos); break;
      case Queued::Kind::Move: Move(q.Pos); break;
      case Queued::Kind::Up: Up(q.Pos); break;
      case Queued::Kind::Text:
        if (InputField* f = _Focus.Get(); f && f->IsInteractable()) f->Type(q.Utf8);
        break;
      case Queued::Kind::Key:
        if (InputField* f = _Focus.Get(); f && f->IsInteractable()) f->Key(q.Key);
        break;
      case Queued::Kind::Back:
        if (OnBack) {
          std::function<void()> back = OnBack;  // it may replace itself while it runs
          back();
        }
        break;
    }
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  return engine::RaycastAll(_Runtime.GetScene(), screen);
}

GameObject* EventSystem::PressTarget(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return nullptr;
  GameObject* front = hits.front().Object;
  if (GameObject* o = HandlerInParents<IPointerDownHandler>(front)) return o;
  return HandlerInParents<IPointerClickHandler>(front);
}

void EventSystem::Down(Vec2 p) {
  if (_Pressed) Up(_Data.Position);  // a lost release: finish the old press first
  auto hits = RaycastAll(p);
  GameObject* front = hits.empty() ? nullptr : hits.front().Object;
  GameObject* press = HandlerInParents<IPointerDownHandler>(front);
  bool handlesDown = press != nullptr;
  if (!press) press = HandlerInParents<IPointerClickHandler>(front);

  _Data = PointerEventData{};
  _Data.Position = _Data.PressPosition = p;
  _Data.CurrentObject = front;
  _Data.PointerPress = press;
  _Data.PointerDrag = HandlerInParents<IDragHandler>(front);
  _PressObj = press;
  _DragObj = _Data.PointerDrag;
  _Pressed = true;
  _PressFrame = _Runtime.GetClock().FrameCount();

  // Pressing anywhere but on the focused field ends its edit. Ending it runs game code, which may
  // destroy what was pressed: from here on the press is read through its handle.
  if (InputField* f = _Focus.Get(); f && f->GetGameObject() != press) SetFocus(nullptr);
  if (handlesDown) Send<IPointerDownHandler>(_PressObj.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(_Data); });
  Send<IInitializePotentialDragHandler>(_DragObj.Get(),
                                        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_Data); });
}

void EventSystem::Move(Vec2 p) {
  _Data.Delta = p - _Data.Position;
  _Data.Position = p;
  if (!_Pressed) return;
  _Data.PointerPress = _PressObj.Get();
  _Data.PointerDrag = _DragObj.Get();
  GameObject* drag = _DragObj.Get();
  if (!drag) return;
  if (!_Data.Dragging) {
    if ((p - _Data.PressPosition).Length() < DragThreshold) return;
    _Data.Dragging = true;
    auto hits = RaycastAll(p);
    _Data.CurrentObject = hits.empty() ? nullptr : hits.front().Object;
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_Data); });
    // A press on something that is not the drag object ends here: a button in a scroll view does not
    // click after a scroll. The drag object itself keeps its click.
    GameObject* press = _PressObj.Get();
    if (press && press != drag) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_Data); });
      _PressObj = nullptr;
      _Data.PointerPress = nullptr;
    }
    return;
  }
  auto hits = RaycastAll(p);
  _Data.CurrentObject = hits.empty() ? nullptr : hits.front().Object;
  Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(_Data); });
}

void EventSystem::Up(Vec2 p) {
  if (!_Pressed) return;
  _Data.Delta = p - _Data.Position;
  _Data.Position = p;
  auto hits = RaycastAll(p);
  // Held by handle: the release handlers may destroy the object under the pointer.
  Ref<GameObject> front(hits.empty() ? nullptr : hits.front().Object);
  _Data.CurrentObject = front.Get();
  GameObject* press = _PressObj.Get();
  _Data.PointerPress = press;
  _Data.PointerDrag = _DragObj.Get();
  _Pressed = false;  // handlers that ask during the release see it over

  Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_Data); });
  // The click goes to the pressed object only when it is also what handles a click where the pointer
  // was released; a press lost to a drag left no pressed object.
  press = _PressObj.Get();
  if (press && HandlerInParents<IPointerClickHandler>(front.Get()) == press)
    Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(_Data); });
  if (_Data.Dragging)
    Send<IEndDragHandler>(_DragObj.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_Data); });

  _Data.Dragging = false;
  _PressObj = nullptr;
  _DragObj = nullptr;
}

bool EventSystem::WasPressedThisFrame() const { return _PressFrame == _Runtime.GetClock().FrameCount(); }

void EventSystem::SetFocus(InputField* field) {
  if (_Focus.Get() == field) return;
  InputField* old = _Focus.Get();
  _Focus = field;
  // The old field's end of edit runs game code, which may destroy the new field: ask its handle after.
  if (old) old->FocusLost();
  if (InputField* now = _Focus.Get(); now && now == field) now->ShowText();
  SetTextInput(_Focus.Get() != nullptr);
}

void EventSystem::SetTextInput(bool on) {
  if (on == _TextInputOn) return;
  _TextInputOn = on;
  // Without a video subsystem (tests, headless) text arrives through PushText alone.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace engine
