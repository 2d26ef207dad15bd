// The default hit test of a graphic: the point, brought into the rect's local space, lies inside it.
#include "engine/ui/Graphic.h"

namespace engine {

bool Graphic::Raycast(Vec2 world) const {
  const RectTransform& rt = Transform();
  return rt.LocalRect().Contains(rt.WorldToLocal(world));
}

}  // namespace engine
