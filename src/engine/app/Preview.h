// Rendering one layout on its own: the preview command and the engine showcase use it to check how
// a layout looks without the game around it.
#pragma once
#include <string>

namespace engine {

class Application;
class GameObject;

// A root canvas (1080 × 1920 reference, matching height when the screen is less than twice as tall as
// wide) with the layout instantiated inside it, stretched over the canvas; null and a log line when the
// layout cannot be loaded.
GameObject* OpenLayoutOnRootCanvas(Application& app, const std::string& layoutPath);
// Opens the layout, lets it run for half a second (so tweens and idle animations move), renders one
// frame and writes it to `outPng`; false with a log line on failure.
bool RenderPreview(Application& app, const std::string& layoutPath, const std::string& outPng);
// Opens the engine showcase layout.
void ShowShowcase(Application& app);

}  // namespace engine
