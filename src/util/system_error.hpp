// Why the operating system refused a file or stream operation, in words a person of this system
// reads: the system's own texts are in English (or in whatever language its locale has).
#pragma once

#include <string>
#include <system_error>

namespace wexo {

// The reason for errno value error_number ("não há espaço livre no disco" for ENOSPC); a
// number without words of its own is named by its number; 0, a failure the system gave no
// reason for.
std::string SystemErrorText(int error_number);
// The same for an error code of the standard library (a file-system operation's).
std::string SystemErrorText(const std::error_code& code);

}  // namespace wexo
