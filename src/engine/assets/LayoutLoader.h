// The layout reader: JSON text of a ".prefab" into a detached template tree, all or nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class AssetStore;
class ComponentRegistry;

// Builds the tree described by `text`: node keys checked strictly, components created by type name and
// filled from their fields, references resolved by path once the tree exists. Throws LayoutError
// ("<file>: <node path>: <what>") on any fault; then nothing of the tree survives.
std::unique_ptr<GameObject> BuildLayout(const std::string& text, const std::string& file, AssetStore& assets,
                                        const ComponentRegistry& registry);

}  // namespace engine
