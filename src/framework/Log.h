// The game's static log facade over the engine's log sink.
#pragma once
#include <string>

class Log {
 public:
  static void Error(const std::string& message);
  static void Warning(const std::string& message);
  static void Info(const std::string& message);
  // Wraps the message in a colour tag: "<color=" + color + ">" + message + "</color>".
  static void Info(const std::string& message, const std::string& color);
  static void InfoBlue(const std::string& message) { Info(message, "#0000FF"); }
  static void InfoRed(const std::string& message) { Info(message, "#FF0000"); }
  // Green, despite the name: the colour has always been written this way in our logs.
  static void InfoYellow(const std::string& message) { Info(message, "#00FF00"); }
};
