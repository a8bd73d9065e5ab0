// How the diagnostic log names a window of the chat client: by its handle, never by its
// title (which holds a buyer's name).
#pragma once

#include <string>

#include "chatclient/chat_client.h"

namespace ssz {

// "window 0x0001002A".
std::string WindowName(WindowHandle window);

}  // namespace ssz
