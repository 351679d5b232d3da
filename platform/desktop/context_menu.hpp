// The web view's right-click menu: editing only. WebKit's own menu would offer Reload, opening
// links and images in windows the program does not have, and saving files to disk.
#pragma once

#include <webkit2/webkit2.h>

namespace lumra::platform {

// Leaves only copy, cut, paste and select all (and copying a link's address or an image) in
// `menu`. True when nothing is left, so no menu should be shown at all.
bool keep_editing_entries(WebKitContextMenu* menu);

}  // namespace lumra::platform
