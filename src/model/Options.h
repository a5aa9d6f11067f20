#pragma once

#include "model/BmpItem.h"
#include "model/OptionsProperties.h"
#include "model/ProgramPaths.h"
#include "model/Property.h"
#include "model/Scramble.h"
#include "model/SearchItem.h"
#include "model/ServerItem.h"

namespace karvelo {

// The record of one task, and (with TaskType tskNothing) of the settings.
// Its persisted state is exactly the properties of its property list; the
// record owns its collections and string lists.
// Tells one record from every other record of the program's run; it is
// neither stored nor copied, so it outlives no record.
using TaskId = uint64_t;

class TOptions {
public:
    TOptions() : m_Size(-1) {}

    TaskId Id() const { return id_.value; }

    KARVELO_OPTIONS_PROPERTIES(KARVELO_PROPERTY_ACCESSORS)

    // The component name carried by streams (always empty for records).
    const std::string& ComponentName() const { return componentName_; }
    void SetComponentName(std::string name) { componentName_ = std::move(name); }

    // Makes this record equal to source as far as its stream carries it:
    // properties at their default in source keep this record's values.
    void CopyFrom(const TOptions* source);

    // A search or an MP3 search: its hits are its results.
    bool IsSearch() const {
        return m_TaskType == TTaskType::tskSearch || m_TaskType == TTaskType::tskMP3Search;
    }
    // An upload or a download: it moves a file.
    bool IsTransfer() const {
        return m_TaskType == TTaskType::tskDownload || m_TaskType == TTaskType::tskUpload;
    }

    // The task's full URL with user, password and port.
    std::string TaskUrl() const;
    // The search phrase of an MP3 search.
    std::string Mp3Query() const;
    int EnabledAltCount() const;
    // The earliest last search among the engines this task would use.
    TDateTime EarliestSearch(const TSearchCollection& engines) const;
    TDateTime LastSearchTime() const;

    static std::span<const PropertyDesc> Properties();

private:
    KARVELO_OPTIONS_PROPERTIES(KARVELO_PROPERTY_FIELD)
    std::string componentName_;

    static TaskId NextId();
    // Every record made gets a new number, copies included; an assignment
    // keeps the number of the record assigned to.
    struct Identity {
        TaskId value = NextId();
        Identity() = default;
        Identity(const Identity&) : value(NextId()) {}
        Identity& operator=(const Identity&) { return *this; }
    } id_;
};

} // namespace karvelo
