// What a component sees while its fields are read from a layout file: typed field readers that
// throw LayoutError, asset lookups, and references to other objects of the same layout by path.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class AssetStore;

// A malformed layout: the message names the file and the node path.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LayoutContext {
 public:
  LayoutContext(AssetStore& assets, std::string file) : _Assets(assets), _File(std::move(file)) {}
  AssetStore& Assets() { return _Assets; }
  const std::string& File() const { return _File; }
  // "Root/Child" of the node whose fields are being read (set by the loader), for error messages.
  const std::string& NodePath() const { return _NodePath; }
  void SetNodePath(std::string path) { _NodePath = std::move(path); }

  // Resolves "A/B" (a path from the layout's root, "" for the root itself) once the whole tree
  // exists and hands the object to `assign`; a path that names nothing is a LayoutError.
  void DeferRef(std::string path, std::function<void(GameObject*)> assign) {
    _Deferred.push_back({std::move(path), std::move(assign), _NodePath});
  }
  // Reads an optional reference field given as a path string into `out`.
  template <class T>
  void ReadRef(const nlohmann::json& fields, const char* key, Ref<T>& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return;
    if (!it->is_string()) throw LayoutError(std::string("field \"") + key + "\" must be a path string");
    DeferRef(it->template get<std::string>(), [&out, key](GameObject* o) {
      if constexpr (std::is_same_v<T, GameObject>) {
        out = Ref<T>(o);
      } else if constexpr (std::is_same_v<T, RectTransform>) {
        out = Ref<T>(&o->Transform());
      } else {
        T* c = o->GetComponent<T>();
        if (!c) throw LayoutError(std::string("field \"") + key + "\": the object has no such component");
        out = Ref<T>(c);
      }
    });
  }

  struct Deferred {
    std::string Path;
    std::function<void(GameObject*)> Assign;
    std::string Where;  // node path of the object that holds the reference
  };
  std::vector<Deferred>& DeferredRefs() { return _Deferred; }

 private:
  AssetStore& _Assets;
  std::string _File;
  std::string _NodePath;
  std::vector<Deferred> _Deferred;
};

// Typed field readers: absent keys give the default; a value of the wrong type throws LayoutError.
namespace fields {
bool Bool(const nlohmann::json& j, const char* key, bool def);
int Int(const nlohmann::json& j, const char* key, int def);
float Float(const nlohmann::json& j, const char* key, float def);
std::string String(const nlohmann::json& j, const char* key, const std::string& def);
// [x, y]
Vec2 Vector2(const nlohmann::json& j, const char* key, Vec2 def);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
Color ColorValue(const nlohmann::json& j, const char* key, Color def);
}  // namespace fields

}  // namespace engine
