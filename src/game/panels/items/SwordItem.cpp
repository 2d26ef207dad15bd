// The rack sword widget: picture, strike, effect shake, drag-to-swap and the tap to its details.
#include "game/panels/items/SwordItem.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/IdleAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/util/RandomHelper.h"
#include "game/config/Config.h"
#include "game/manager/SwordManager.h"

namespace {
// Highlight of the swap partner.
constexpr engine::Color PartnerTint(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
// The strike comes from this far above the target, with a random sideways offset in [−300, 300).
constexpr float StrikeHeight = 500.0f;
constexpr int32_t StrikeSpread = 300;
// How far past the target the sword flies, and how long that takes.
constexpr float StrikeReach = 2000.0f;
// The flight runs after the wind-up, so it comes on top of the time DoAttack returns.
constexpr float StrikeFlight = 0.1f;
constexpr float ReturnDuration = 0.2f;
}  // namespace

// Looks the elements up by name through the item's FUniversalPanel. Without that component it
// stops early, leaving the picture and animation references empty; the methods that use them test
// for null and skip the motion.
void SwordItem::Bind() {
  engine::GameObject* self = GetGameObject();
  _Fp = self->GetComponent<FUniversalPanel>();
  _Rect = &self->Transform();
  _Cam = engine::CameraOf(*self);
  if (!_Fp) {
    Log::Error("剑缺少元素索引: " + self->Name);
    return;
  }
  _Txt = _Fp->GetFObject<engine::Text>("S_Txt");
  _Img = _Fp->GetFObject<engine::Image>("S_Sword");
  if (engine::Image* img = _Img.Get()) _Anim = img->GetGameObject()->GetComponent<engine::IdleAnimation>();
  // An idle animation on the picture wins; one on the item itself is the fallback.
  if (!_Anim) _Anim = self->GetComponent<engine::IdleAnimation>();
}

engine::Image* SwordItem::Picture() const { return _Img.Get(); }

// `_Bound` is set before Bind runs, so a failed lookup is not tried again on the next call. `Info`
// is stored before the table lookup, so an unknown kind still replaces `Info` while the picture
// stays as it was.
void SwordItem::SetInfo(const SwordInfo& info) {
  if (!_Bound) {
    _Bound = true;
    Bind();
  }
  Info = info;
  _Pro = Config::Table().TbSword().GetOrDefault(info.ProID);
  if (!_Pro) {
    Log::Error("剑配置不存在: " + std::to_string(info.ProID));
    return;
  }
  if (engine::Image* img = _Img.Get()) ResLoader::SwitchSprite(img, PathDef::UISwordPath, _Pro->Img);
}

// Queues fade-out and growth (0.25 s), a jump to the start point, fade-in (0.25 s), then the
// flight. The returned 0.5 s therefore ends as the flight begins. Without a picture the same time
// is returned, so a caller's timing does not change.
float SwordItem::DoAttack() {
  engine::Image* img = _Img.Get();
  if (!img) return _PreAttackTime;
  if (engine::IdleAnimation* anim = _Anim.Get()) anim->Pause();

  // The swords fly at the point the layout marks with the item's grandparent.
  engine::GameObject* parent = GetGameObject()->Parent();
  engine::GameObject* grand = parent ? parent->Parent() : nullptr;
  const engine::Vec2 targetWorld = grand ? grand->Transform().Position() : _Rect->Position();
  // The target is turned into the item's local space because the picture is placed and moved in
  // local coordinates.
  const engine::Vec2 target = _Rect->WorldToLocal(targetWorld);
  _AttackTargePos = target;

  const engine::Vec2 start{target.X + static_cast<float>(RandomHelper::NextInt(-StrikeSpread, StrikeSpread)),
                           target.Y + StrikeHeight};
  engine::Vec2 dir{target.X - start.X, target.Y - start.Y};
  const float length = dir.Length();
  // Guards the division against a zero length. With StrikeHeight at 500 the length is at least
  // 500.
  dir = length <= 0.00001f ? engine::Vec2{0, 0} : engine::Vec2{dir.X / length, dir.Y / length};
  // The 90 degrees make a straight downward strike rotation 0: direction (0, -1) gives -90 + 90.
  // With a sideways offset of -300 the direction is (300, -500), about -59 degrees, so the picture
  // turns by about 31.
  const float angle = std::atan2(dir.Y, dir.X) * 180.0f / std::numbers::pi_v<float> + 90.0f;

  engine::RectTransform& rt = img->GetGameObject()->Transform();
  engine::TweenManager& tweens = engine::Tweens();
  const float half = _PreAttackTime * 0.5f;
  engine::Sequence& seq = tweens.NewSequence();
  seq.Append(tweens.Fade(*img, 0, half).SetEase(engine::Ease::OutBounce));
  seq.Join(tweens.Scale(rt, 2.0f, half));
  engine::Ref<engine::Image> picture = _Img;
  // The jump happens while the picture is faded out. The callback holds a reference and tests it,
  // because it runs later, when the picture may be gone.
  seq.AppendCallback([picture, start, angle] {
    if (engine::Image* p = picture.Get()) {
      engine::RectTransform& r = p->GetGameObject()->Transform();
      r.SetLocalPosition(start);
      r.SetRotation(angle);
      r.SetLocalScale({1.5f, 1.5f});
    }
  });
  seq.Append(tweens.Fade(*img, 1, half));
  // StrikeReach is measured from the start point: a straight strike starts 500 above the target
  // and ends 1500 below it.
  seq.Append(tweens.LocalMove(rt, {start.X + StrikeReach * dir.X, start.Y + StrikeReach * dir.Y}, StrikeFlight));
  return _PreAttackTime;
}

void SwordItem::EffectSword(const SwordEffectEvent&) {
  if (engine::Image* img = _Img.Get()) engine::Tweens().ShakeRotation(img->GetGameObject()->Transform(), 0.3f, 45, 10, 90);
}

// Resets rotation, position and scale, which DoAttack changed, and then lets the idle animation
// that DoAttack paused run on.
void SwordItem::FinishAttack() {
  if (engine::Image* img = _Img.Get()) {
    engine::RectTransform& rt = img->GetGameObject()->Transform();
    // No rotation in scene space: undo whatever the parents turn.
    float parentTurn = 0;
    // The sum starts at the item itself and runs to the root. An item turned by 15 under a parent
    // turned by -5 gives 10, so the picture gets -10.
    for (engine::GameObject* p = GetGameObject(); p; p = p->Parent()) parentTurn += p->Transform().Rotation();
    rt.SetRotation(-parentTurn);
    rt.SetLocalPosition({0, 0});
    rt.SetLocalScale({1, 1});
  }
  if (engine::IdleAnimation* anim = _Anim.Get()) anim->Resume();
}

// Before Bind there is no rect to convert with, and the screen point comes back unchanged.
engine::Vec2 SwordItem::PointerLocal(engine::Vec2 screen) const {
  return _Rect ? engine::ScreenToLocal(*_Rect, screen) : screen;
}

void SwordItem::FollowPointer(engine::Vec2 screen) {
  _DragPos = PointerLocal(screen);
  if (engine::Image* img = _Img.Get()) img->GetGameObject()->Transform().SetAnchoredPosition(_DragPos);
}

// Raycasts hit inner elements such as the picture, so the search climbs from the hit until an
// object carries a SwordItem.
SwordItem* SwordItem::OwnerOf(engine::GameObject* element) {
  for (engine::GameObject* o = element; o; o = o->Parent())
    if (SwordItem* item = o->GetComponent<SwordItem>()) return item;
  return nullptr;
}

void SwordItem::SetPictureColor(engine::Color color) {
  if (engine::Image* img = _Img.Get()) img->SetColor(color);
}

void SwordItem::OnBeginDrag(engine::PointerEventData& data) {
  if (!_Bound) return;
  if (engine::IdleAnimation* anim = _Anim.Get()) anim->Pause();
  // Measured from the press: the toolkit only begins a drag once the pointer has already moved, and a
  // drag released without a further step must still not count as a tap.
  _DragStartPosition = data.PressPosition;
  const engine::Vec2 moved{data.Position.X - _DragStartPosition.X, data.Position.Y - _DragStartPosition.Y};
  // A press at (100, 100) now at (108, 109) has moved about 12, more than the threshold of 10, and
  // counts as a drag. Exactly 10 does not.
  _OnDrag = moved.Length() > _DragThreshold;
  FollowPointer(data.Position);
}

void SwordItem::OnDrag(engine::PointerEventData& data) {
  if (!_Bound) return;
  const engine::Vec2 moved{data.Position.X - _DragStartPosition.X, data.Position.Y - _DragStartPosition.Y};
  // Once set, the flag stays set until OnEndDrag, even if the pointer returns to where it was
  // pressed.
  if (!_OnDrag && moved.Length() > _DragThreshold) _OnDrag = true;
  FollowPointer(data.Position);
  _Results = engine::Runtime::Current().Service<engine::EventSystem>().RaycastAll(data.Position);
  for (const engine::RaycastResult& hit : _Results) {
    SwordItem* owner = OwnerOf(hit.Object);
    // The dragged picture lies under the pointer too, so this item is passed over. Skipping the
    // current partner keeps its shake from restarting at each move.
    if (owner && owner != this && owner != _SwapSword.Get()) {
      SelectSwapSword(owner);
      break;
    }
  }
}

// Passing null just clears the highlight. The old partner is whitened before the new one is
// tinted, so at most one sword carries the tint from here.
void SwordItem::SelectSwapSword(SwordItem* item) {
  if (SwordItem* previous = _SwapSword.Get()) previous->SetPictureColor(engine::Color::White());
  _SwapSword = item;
  if (!item) return;
  item->SetPictureColor(PartnerTint);
  if (engine::Image* img = item->_Img.Get()) engine::Tweens().ShakeScale(img->GetGameObject()->Transform(), 0.2f, 0.5f, 10, 90);
}

void SwordItem::OnEndDrag(engine::PointerEventData& data) {
  if (!_Bound) return;
  _OnDrag = false;
  _Results = engine::Runtime::Current().Service<engine::EventSystem>().RaycastAll(data.Position);
  // The highlight is removed before the swap, while the reference to the partner is still held.
  if (SwordItem* partner = _SwapSword.Get()) partner->SetPictureColor(engine::Color::White());
  _SwapSword = nullptr;
  // What lies under the pointer at release decides, not the last highlighted partner.
  for (const engine::RaycastResult& hit : _Results) {
    SwordItem* owner = OwnerOf(hit.Object);
    if (owner && owner != this) {
      SwordManager::Instance().SwapCard(Info, owner->Info);
      break;
    }
  }
  engine::Image* img = _Img.Get();
  if (!img) return;
  engine::Ref<engine::IdleAnimation> anim = _Anim;
  // The idle animation resumes once the picture is back at its place, so the two do not move it at
  // the same time. The callback captures the animation reference, not `this`.
  engine::Tweens().AnchorMove(img->GetGameObject()->Transform(), {0, 0}, ReturnDuration).OnComplete([anim] {
    if (engine::IdleAnimation* a = anim.Get()) a->Resume();
  });
}

void SwordItem::OnPointerClick(engine::PointerEventData&) {
  // A click delivered while the drag flag is still set belongs to a drag and opens nothing.
  if (_OnDrag) return;
  if (!_Bound) return;  // no sword shown yet
  if (!OpenDesc) {
    Log::Warning("剑详情未接入");
    return;
  }
  // The item's position is passed, not the picture's, since the picture may be away from its
  // place.
  const engine::Vec2 pos = GetGameObject()->Transform().Position();
  OpenDesc(Info.ID, pos);
}
