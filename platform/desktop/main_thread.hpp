// Hands work to the GTK main thread from any thread. GTK and WebKit objects may only be touched
// there, while command replies arrive on the runtime's worker threads.
#pragma once

#include <functional>

namespace lumra::platform {

void post_to_main_thread(std::function<void()> work);

}  // namespace lumra::platform
