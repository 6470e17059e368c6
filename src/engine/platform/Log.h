#pragma once
// The console log. Tests can capture what was logged.
#include <functional>
#include <string>

namespace talom::engine {

class Log {
  public:
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    // Every line goes here as well as to stderr; tests set it to capture lines.
    static inline std::function<void(const std::string& level, const std::string& message)> sink;
    // When false nothing goes to stderr (tests silence expected errors).
    static inline bool toStderr = true;
};

} // namespace talom::engine
