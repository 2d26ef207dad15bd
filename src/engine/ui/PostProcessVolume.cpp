// Reading the post-processing volume and picking the one that applies.
#include "engine/ui/PostProcessVolume.h"

#include "engine/assets/LayoutContext.h"
#include "engine/core/Scene.h"

namespace engine {

// Carries a volume's three intensities from layout fields to the renderer's settings: Deserialize
// fills them, and Current copies them out through Settings.
PostSettings PostProcessVolume::Settings() const {
  PostSettings s;
  s.ChromaticAberration = ChromaticAberration;
  s.LensDistortion = LensDistortion;
  s.Vignette = Vignette;
  return s;
}

// Volumes are not blended: the first one found decides every effect, and the others are ignored.
PostSettings PostProcessVolume::Current(const Scene& scene) {
  auto volumes = scene.FindObjectsOfType<PostProcessVolume>();
  return volumes.empty() ? PostSettings{} : volumes.front()->Settings();
}

void PostProcessVolume::Deserialize(const nlohmann::json& j, LayoutContext&) {
  // Each present value is passed as the fallback for a missing field.
  ChromaticAberration = fields::Float(j, "chromaticAberration", ChromaticAberration);
  LensDistortion = fields::Float(j, "lensDistortion", LensDistortion);
  Vignette = fields::Float(j, "vignette", Vignette);
}

}  // namespace engine
