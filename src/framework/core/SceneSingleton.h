// The singleton for services that live as a component on a scene object (they need frame or
// fixed-step callbacks): found in the scene or created on a marker object that survives scene
// changes, and no longer handed out once one was destroyed or the application began to quit.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "framework/Log.h"

// The untyped part: what the application tells every scene singleton, and the log texts.
class SceneSingletonBase : public engine::Component {
 public:
  // Name of the object created for T when the scene holds none: this marker, then T's full name.
  static constexpr const char* Marker = "(singleton) ";

  // Sends the application's pause (true: sent to the background, or the desktop window closing)
  // or resume (false) to every active scene singleton of the current scene; nothing without a runtime.
  static void SendApplicationPause(bool paused);
  // Tells every active scene singleton of the current scene that the application is quitting.
  static void SendApplicationQuit();

  // Pause notification; services that must act on it (the saver) override it.
  virtual void OnApplicationPause(bool paused) {}
  // From now on no instance of this class is handed out.
  virtual void OnApplicationQuit() = 0;

 protected:
  // "ns::Name<Arg>" for the type, namespaces kept.
  static std::string FullTypeName(const std::type_info& type);
  static void LogQuitting(const std::type_info& type);
  static void LogTooMany(const std::type_info& type);
  static void LogAlreadyCreated(const std::string& objectName);
};

// T derives from SceneSingleton<T> and has a public parameterless constructor.
//
// The statics of Unity-style singletons are kept per engine runtime (a runtime is one run of the
// application), so a new runtime starts with no instance and the quitting flag down.
template <class T>
class SceneSingleton : public SceneSingletonBase {
 public:
  // Same as GetInstance().
  static T* Instance() { return GetInstance(); }
  // The T of the current scene: the live one already handed out, else the first active one found,
  // else a new one on a new marker object. Null (with a warning) once a T was destroyed or the
  // application began to quit, and null when no runtime is current.
  static T* GetInstance();
  // True once a T was destroyed or the application began to quit (the flag of the current runtime).
  static bool IsQuitting();

  void OnApplicationQuit() override { MarkQuitting(); }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

 protected:
  // A T going away, even at the end of the application, means no T may be handed out again.
  void OnDestroy() final {
    MarkQuitting();
    OnSingletonDestroy();
  }
  // The destroy hook left to T.
  virtual void OnSingletonDestroy() {}

 private:
  // The per-runtime statics of T.
  struct Statics {
    engine::Ref<T> _instance;
    bool _instanceInitialized = false;
    bool applicationIsQuitting = false;
  };

  static Statics* State() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    return &engine::Runtime::Current().template Service<Statics>();
  }
  void MarkQuitting() {
    // Only this object's own runtime is told; a bare scene outside any runtime has no statics.
    Statics* state = State();
    engine::GameObject* owner = GetGameObject();
    if (state && owner && owner->GetScene() == &engine::Runtime::Current().GetScene())
      state->applicationIsQuitting = true;
  }

  // Recursive: creating T runs its Awake, which may ask for the instance again.
  inline static std::recursive_mutex _lock;
};

template <class T>
T* SceneSingleton<T>::GetInstance() {
  Statics* state = State();
  if (!state || state->applicationIsQuitting) {
    LogQuitting(typeid(T));
    return nullptr;
  }
  if (state->_instance && state->_instanceInitialized) return state->_instance.Get();

  std::lock_guard<std::recursive_mutex> guard(_lock);
  if (state->_instance) return state->_instance.Get();

  engine::Scene& scene = engine::Runtime::Current().GetScene();
  std::vector<T*> found = scene.FindObjectsOfType<T>();
  state->_instance = found.empty() ? nullptr : found.front();
  if (found.size() > 1) {
    LogTooMany(typeid(T));
    state->_instanceInitialized = true;
    return state->_instance.Get();
  }
  if (found.empty()) {
    engine::GameObject* object = scene.CreateObject(Marker + FullTypeName(typeid(T)));
    T* created = object->AddComponent<T>();
    state->_instance = created;
    object->DontDestroyOnLoad = true;
  } else {
    LogAlreadyCreated(found.front()->GetGameObject()->Name);
  }
  state->_instanceInitialized = true;
  return state->_instance.Get();
}

template <class T>
bool SceneSingleton<T>::IsQuitting() {
  Statics* state = State();
  return state && state->applicationIsQuitting;
}
