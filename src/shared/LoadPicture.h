#pragma once

#include "shared/ImageType.h"
#include "shared/Picture.h"

#include <QMovie>
#include <memory>
#include <string>

namespace karvelo {

// Loads a picture file of the given type into the picture. A GIF held in the
// caller's slot is stopped and freed first; a newly loaded GIF is stored in
// the slot, where the caller keeps it while it is shown so that it animates.
// Returns true when a picture was loaded; never throws and shows no message.
bool LoadPicture(const std::string& path, TMyFileType type, TPicture& picture,
                 std::unique_ptr<QMovie>& gif);

} // namespace karvelo
