#include "platform/gui/wait_cursor.h"

#include <windows.h>

namespace {

// Wait cursors nest; the outermost one puts back the cursor it replaced.
int depth = 0;
HCURSOR replaced = nullptr;

}  // namespace

WaitCursor::WaitCursor() {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (depth++ == 0) {
        replaced = previous;
    }
}

WaitCursor::~WaitCursor() {
    if (--depth == 0) {
        SetCursor(replaced != nullptr ? replaced : LoadCursor(nullptr, IDC_ARROW));
    }
}
