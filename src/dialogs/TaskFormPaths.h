#pragma once

#include <optional>
#include <string>

// The local file names of the task properties dialog: checks and the names
// it proposes. Paths use "/"; a backslash typed by the user is taken as "/".
namespace karvelo {

// What is wrong with a name typed into a file name box.
enum class FileNameProblem { None, BadCharacters, NoFileName };
// Characters no name may hold are ? * | < > and the double quote; a name
// that is not empty needs a file name after its last "/". An empty name
// passes.
FileNameProblem CheckFileNameText(const std::string& name);

// The name after the last "/" ("." and ".." name folders, not files).
std::string FileNamePart(const std::string& path);
// Everything up to and including the last "/".
std::string FolderPart(const std::string& path);

// The local file a download gets from its address when the local name is
// only a folder: that folder and the address's file name, percent-decoded
// and made safe as a file name. Nothing when the address names a folder or
// the local name already has a file name.
std::optional<std::string> LocalFileForAddress(const std::string& address,
                                               const std::string& localFile);

// An upload's target named after its local file when the address names a
// folder only; other addresses (and any address of a local name without a
// file name) come back unchanged.
std::string UploadAddressFor(const std::string& address, const std::string& localFile);

} // namespace karvelo
