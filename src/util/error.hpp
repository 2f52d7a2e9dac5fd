// The one exception type of the system: a failure with the exact message text users see.
#pragma once

#include <stdexcept>
#include <string>

namespace wexo {

// Message text in UTF-8, exactly as shown to the user.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace wexo
