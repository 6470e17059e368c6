#pragma once
// The talom command line.
#include "app/AppOptions.h"

#include <string>
#include <vector>

namespace talom::app {

class CommandLine {
  public:
    enum class Action { Run, Help, Version, ListScenes, Error };
    struct Result {
        Action action = Action::Run;
        AppOptions options;
        std::string error; // what was wrong, for Action::Error
    };

    // Reads the arguments (without the program name).
    static Result Parse(const std::vector<std::string>& args);
    // The --help text.
    static std::string Usage();
};

} // namespace talom::app
