// The default hit test of a graphic: the point, brought into the rect's local space, lies inside it.
#include "engine/ui/Graphic.h"

namespace engine {

bool Graphic::Raycast(Vec2 world) const { return Transform().ContainsWorldPoint(world); }

}  // namespace engine
