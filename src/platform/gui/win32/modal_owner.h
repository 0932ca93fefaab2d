#pragma once

#include <windows.h>

// The window that a new modal window belongs to: the innermost of our dialogs
// that is running, or else the thread's active window. Null when there is none.
HWND modalOwnerWindow();
