// The game's names for the toolkit's picture, text input, text and toggle: they add nothing, so that
// layouts and the element index can name them by these types.
#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class XImage : public engine::ComponentOf<XImage, engine::Image> {};
class XInput : public engine::ComponentOf<XInput, engine::InputField> {};
class XText : public engine::ComponentOf<XText, engine::Text> {};
class XToggle : public engine::ComponentOf<XToggle, engine::Toggle> {};
