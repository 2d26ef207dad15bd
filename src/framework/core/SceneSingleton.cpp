// Application notices to the scene singletons, and the lines they write when handing out goes wrong.
#include "framework/core/SceneSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<engine::Ref<SceneSingletonBase>> LiveSingletons() {
  std::vector<engine::Ref<SceneSingletonBase>> out;
  // An empty list makes both senders do nothing when no runtime is current.
  if (!engine::Runtime::HasCurrent()) return out;
  for (SceneSingletonBase* s : engine::Runtime::Current().GetScene().FindObjectsOfType<SceneSingletonBase>())
    out.emplace_back(s);
  return out;
}

}  // namespace

void SceneSingletonBase::SendApplicationPause(bool paused) {
  // Handles, so a service destroyed by an earlier one's notice is skipped rather than called.
  for (auto& s : LiveSingletons())
    if (SceneSingletonBase* p = s.Get()) p->OnApplicationPause(paused);
}

void SceneSingletonBase::SendApplicationQuit() {
  // Works through handles as the pause notice does. The default handler only raises the type's
  // quitting flag and destroys nothing.
  for (auto& s : LiveSingletons())
    if (SceneSingletonBase* p = s.Get()) p->OnApplicationQuit();
}

std::string SceneSingletonBase::FullTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into a string and then
  // released with free. On failure the raw type name is used, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  return name;
}

// Also written when no runtime is current, because GetInstance handles that case and a raised
// quitting flag in one branch.
void SceneSingletonBase::LogQuitting(const std::type_info& type) {
  Log::Warning("[Singleton] Instance '" + FullTypeName(type) +
               "' was already destroyed on application quit; it is not created again, returning null.");
}

// GetInstance carries on after this message with the first instance found and leaves the others in
// the scene.
void SceneSingletonBase::LogTooMany(const std::type_info& type) {
  Log::Error("[Singleton] There should never be more than one " + FullTypeName(type) +
             " singleton in the scene! Reopening the scene might fix it.");
}

void SceneSingletonBase::LogAlreadyCreated(const std::string& objectName) {
  Log::Info("[Singleton] Using instance already created: " + objectName);
}
