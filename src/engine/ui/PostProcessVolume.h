// A post-processing volume: the chromatic aberration, lens distortion and vignette intensities the
// renderer composes the frame with while the volume is active.
#pragma once
#include "engine/core/Object.h"
#include "engine/render/PostEffects.h"

namespace engine {

class PostProcessVolume : public ComponentOf<PostProcessVolume> {
 public:
  float ChromaticAberration = 0;  // 0..1
  float LensDistortion = 0;       // -100..100
  float Vignette = 0;             // 0..1

  // These intensities as the renderer takes them.
  PostSettings Settings() const;
  // The settings of the first active volume in hierarchy order; all effects off when none is active.
  static PostSettings Current(const Scene& scene);

  // Fields: "chromaticAberration", "lensDistortion", "vignette".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;
};

}  // namespace engine
