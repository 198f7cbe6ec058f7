/*
 * Saves the variable's old value before overwriting it and puts it back on destruction, so
 * overlapping instances for one name must end in reverse order.
 */
#pragma once
// An environment variable set for one test, restored afterwards.
#include <stdlib.h>

#include <optional>
#include <string>

namespace ts::ui {

class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = ::getenv(name)) saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (saved_) {
            ::setenv(name_.c_str(), saved_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    std::string name_;
    // Empty means the variable was unset before; one set to nothing holds an empty string.
    std::optional<std::string> saved_;
};

}  // namespace ts::ui
