#pragma once

#include <string>

enum class MessageButtons { ok, yesNo };
enum class MessageIcon { exclamation, stop };
enum class MessageAnswer { ok, yes, no };

// Shows `text` in a modal message box over the active window, with the
// application's title as caption; the first button is the default. Returns the
// button pressed (closing the box counts as its last button).
MessageAnswer messageBox(const std::string& text, MessageButtons buttons = MessageButtons::ok,
                         MessageIcon icon = MessageIcon::exclamation);
