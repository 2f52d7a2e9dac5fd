// Giving a finished file its name without losing another file by accident.
//
// A program writes its output under a temporary name in the target's folder, flushes it to disk
// and then names it in one step:
//   - ClaimFileName takes a name only while no file has it (two runs that both found the name
//     free cannot both get it): for names the program chose itself;
//   - ReplaceFile puts the file in place of one of the same name in one step, keeping that
//     file's mode: for a name the user gave.
// Either way SyncFolder then makes the new name survive a power cut.
//
// The temporary name does not grow with the target's name (".<hash>.tmpNNNNNN"), so a target
// name of the longest length the folder allows still works.
#pragma once

#include <cstdio>
#include <string>
#include <system_error>

namespace wexo {

// A new, empty file beside target (in target's folder), created exclusively so that no other
// file is ever truncated; its path goes to temporary. Null, with errno set, when it cannot be
// created.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporary);

// Names the complete file at temporary target unless a file (or anything else) already has
// that name. Returns true when temporary now is target; false, leaving temporary as it was,
// when the name is taken or on another failure (then ec says why; ec is clear when taken).
// REQUIRES: temporary and target lie in the same folder.
bool ClaimFileName(const std::string& temporary, const std::string& target, std::error_code& ec);

// Puts the file at temporary in place of target in one step. When target existed, the new file
// gets its permission bits first. False (ec says why) on failure; temporary is then left.
// REQUIRES: temporary and target lie in the same folder.
bool ReplaceFile(const std::string& temporary, const std::string& target, std::error_code& ec);

// Flushes the folder holding path to disk, so that a name just given survives a power cut.
bool SyncFolderOf(const std::string& path, std::error_code& ec);

}  // namespace wexo
