// Layout files into template trees. Every fault is reported with the file and the node path, and the
// partly built tree is dropped with the exception, so a refused layout creates nothing.
#include "engine/assets/LayoutLoader.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LayoutContext.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using json = nlohmann::json;

const std::set<std::string> NodeKeys{"name", "active", "rect", "components", "children"};
const std::set<std::string> RectKeys{"anchorMin", "anchorMax", "pivot", "pos", "size", "z", "rotation", "scale"};

class Builder {
 public:
  Builder(const std::string& file, AssetStore& assets, const ComponentRegistry& registry)
      : _File(file), _Registry(registry), _Context(assets, file) {}

  std::unique_ptr<GameObject> Build(const json& root) {
    auto tree = Node(root, "");
    ResolveRefs(*tree);
    return tree;
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw LayoutError(_File + ": " + where + ": " + what);
  }

  std::unique_ptr<GameObject> Node(const json& j, const std::string& parentPath) {
    std::string where = parentPath.empty() ? "(root)" : parentPath + "/(unnamed)";
    if (!j.is_object()) Fail(where, "a node must be an object, not " + j.dump());
    auto name = j.find("name");
    if (name == j.end()) Fail(where, "the node has no \"name\"");
    if (!name->is_string()) Fail(where, "\"name\" must be a string, not " + name->dump());
    const std::string& nodeName = name->get_ref<const std::string&>();
    // Reference paths are names joined by '/', so a name holding one could never be referred to.
    if (nodeName.find('/') != std::string::npos) Fail(where, "\"name\" must not contain '/': \"" + nodeName + "\"");
    std::string path = parentPath.empty() ? nodeName : parentPath + "/" + nodeName;

    for (auto it = j.begin(); it != j.end(); ++it)
      if (!NodeKeys.count(it.key())) Fail(path, "unknown key \"" + it.key() + "\"");

    auto object = std::make_unique<GameObject>(nodeName);
    try {
      object->SetActive(fields::Bool(j, "active", true));
    } catch (const LayoutError& e) {
      Fail(path, e.what());
    }
    if (auto rect = j.find("rect"); rect != j.end() && !rect->is_null()) ReadRect(*rect, object->Transform(), path);

    if (auto comps = j.find("components"); comps != j.end() && !comps->is_null()) {
      if (!comps->is_array()) Fail(path, "\"components\" must be an array, not " + comps->dump());
      for (const json& c : *comps) AddComponentFrom(c, *object, path);
    }
    if (auto children = j.find("children"); children != j.end() && !children->is_null()) {
      if (!children->is_array()) Fail(path, "\"children\" must be an array, not " + children->dump());
      for (const json& c : *children) {
        // Adopt under a parent that belongs to no scene only links the child into the detached tree: no
        // hooks run, nothing enters a scene.
        _Staging.Adopt(Node(c, path), object.get());
      }
    }
    return object;
  }

  void ReadRect(const json& r, RectTransform& t, const std::string& path) {
    if (!r.is_object()) Fail(path, "\"rect\" must be an object, not " + r.dump());
    for (auto it = r.begin(); it != r.end(); ++it)
      if (!RectKeys.count(it.key())) Fail(path, "unknown key \"" + it.key() + "\" in \"rect\"");
    try {
      t.SetAnchors(fields::Vector2(r, "anchorMin", t.AnchorMin()), fields::Vector2(r, "anchorMax", t.AnchorMax()));
      t.SetPivot(fields::Vector2(r, "pivot", t.Pivot()));
      t.SetAnchoredPosition(fields::Vector2(r, "pos", t.AnchoredPosition()));
      t.SetSizeDelta(fields::Vector2(r, "size", t.SizeDelta()));
      t.SetLocalZ(fields::Float(r, "z", t.LocalZ()));
      t.SetRotation(fields::Float(r, "rotation", t.Rotation()));
      t.SetLocalScale(fields::Vector2(r, "scale", t.LocalScale()));
    } catch (const LayoutError& e) {
      Fail(path, std::string("\"rect\": ") + e.what());
    }
  }

  void AddComponentFrom(const json& c, GameObject& object, const std::string& path) {
    if (!c.is_object()) Fail(path, "a component must be an object, not " + c.dump());
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) Fail(path, "a component needs a \"type\" string");
    const std::string& typeName = type->get_ref<const std::string&>();
    std::unique_ptr<Component> made = _Registry.Create(typeName);
    if (!made) Fail(path, "unknown component type \"" + typeName + "\"");
    Component* component = object.AddComponent(std::move(made));  // detached: no hooks run
    _Context.SetNodePath(path);
    try {
      component->Deserialize(c, _Context);
    } catch (const std::exception& e) {
      // Field readers throw without context; a component's own json access throws json errors.
      Fail(path, typeName + ": " + e.what());
    }
  }

  static void FindAll(GameObject& from, std::string_view path, std::vector<GameObject*>& out) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    for (auto& child : from.Children()) {
      if (child->Name != name) continue;
      if (slash == std::string_view::npos) out.push_back(child.get());
      else FindAll(*child, path.substr(slash + 1), out);
    }
  }

  void ResolveRefs(GameObject& root) {
    for (auto& ref : _Context.DeferredRefs()) {
      std::vector<GameObject*> found;
      if (ref.Path.empty()) found.push_back(&root);
      else FindAll(root, ref.Path, found);
      if (found.empty()) Fail(ref.Where, "reference \"" + ref.Path + "\" names nothing in the layout");
      // Two objects on one path: binding the first silently would be a layout bug nobody sees.
      if (found.size() > 1)
        Fail(ref.Where, "reference \"" + ref.Path + "\" is ambiguous (" + std::to_string(found.size()) +
                            " objects have that path)");
      try {
        ref.Assign(found.front());
      } catch (const std::exception& e) {
        Fail(ref.Where, "reference \"" + ref.Path + "\": " + e.what());
      }
    }
  }

  const std::string& _File;
  const ComponentRegistry& _Registry;
  LayoutContext _Context;
  Scene _Staging;
};

// Follows the parse so that text the reader refuses (bad syntax, or a number too large for it such as
// 1e999) is reported at the node it sits in, as every other fault of a layout is.
class ParsePath {
 public:
  bool Step(json::parse_event_t event, const json& parsed) {
    using E = json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start: {
        // A node is the root object or an object held in a "children" array.
        bool node = event == E::object_start &&
                    (_Stack.empty() || (!_Stack.back().Object && _Stack.back().Key == "children"));
        _Stack.push_back({event == E::object_start, node, _Stack.empty() ? "" : _Stack.back().Key, ""});
        break;
      }
      case E::object_end:
      case E::array_end:
        if (!_Stack.empty()) _Stack.pop_back();
        break;
      case E::key:
        if (!_Stack.empty() && parsed.is_string()) _Stack.back().Key = parsed.get<std::string>();
        break;
      case E::value:
        if (!_Stack.empty() && _Stack.back().Object && _Stack.back().Key == "name" && parsed.is_string())
          _Stack.back().Name = parsed.get<std::string>();
        break;
    }
    return true;
  }
  // "Root/Child/Grandchild" up to the node being read; empty before the root.
  std::string Text() const {
    std::string path;
    for (const Frame& f : _Stack) {
      if (!f.Node) continue;
      if (!path.empty()) path += "/";
      path += f.Name.empty() ? "(unnamed)" : f.Name;
    }
    return path;
  }

 private:
  struct Frame {
    bool Object;
    bool Node;
    std::string Key;  // object: the key being read; array: the key that holds it
    std::string Name;
  };
  std::vector<Frame> _Stack;
};

}  // namespace

std::unique_ptr<GameObject> BuildLayout(const std::string& text, const std::string& file, AssetStore& assets,
                                        const ComponentRegistry& registry) {
  json root;
  ParsePath path;
  try {
    root = json::parse(text, [&path](int, json::parse_event_t event, json& parsed) { return path.Step(event, parsed); });
  } catch (const json::exception& e) {
    std::string where = path.Text();
    throw LayoutError(file + ": " + (where.empty() ? "" : where + ": ") + "not valid JSON (" + e.what() + ")");
  }
  return Builder(file, assets, registry).Build(root);
}

}  // namespace engine
