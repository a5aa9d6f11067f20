#pragma once

#include "model/Options.h"

#include <string>
#include <vector>

namespace karvelo {

// The alternates of a task as the alternate page shows and edits them.
// An entry stands for the address that its scheme, host and path make, in
// lower case; user, password and port do not tell two entries apart.

// Scheme + "://" + host + path of an address, in lower case.
std::string AltMatchKey(const std::string& url);
// The index of the entry that the address stands for; -1 for none.
int FindAltEntry(const TServerCollection& entries, const std::string& url);
// The indexes of the entries the page lists: all but the task's own address.
std::vector<int> ShownAltEntries(const TOptions& task);
// The address an entry shows: its password is hidden behind
// kHiddenPassword unless passwords are shown.
inline constexpr const char* kHiddenPassword = "*****";
std::string ShownAltAddress(const TServerItem& entry, bool showPasswords);
// An address that carries kHiddenPassword (typed from a shown row) keeps
// the password the entry has.
std::string WithKeptPassword(const std::string& url, const TServerItem& entry);
// Makes the address an enabled entry of the task: the entry it stands for
// takes it, else a new one of unknown size is added. True when it was added.
bool PutAltEntry(TOptions& task, const std::string& url);
// Removes the entry that the address stands for; true when there was one.
bool RemoveAltEntry(TOptions& task, const std::string& url);
// A new task made from one of source's addresses takes every alternate of
// source (a download or a search) that names the same file as its own
// address, with what checks and pings learnt about it.
void CopyAltsNamedLike(const TOptions& source, TOptions& target);

} // namespace karvelo
