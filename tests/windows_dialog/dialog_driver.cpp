// Works the real cuprena.exe from outside, as a user would through the
// window system: finds its dialogs and controls by id, reads their texts,
// check marks, enabled states and the focus, clicks, types and presses keys,
// answers its message boxes and types a path into its file-open dialog. Keys
// and clicks are real input, through SendInput, wherever they can be.
//
//   cuprena_dialog_driver.exe FOLDER
//   cuprena_dialog_driver.exe --prime
//   cuprena_dialog_driver.exe --open-help
//
// FOLDER holds demo.pcb, the design that the dialog opens; expected.pcb and
// expected-second.pcb, cuprena-cli's outputs for it with the first run's
// settings and with those of the second run below; bad.pcb, a file with a
// header of no design; and "Plane Tool.exe", a copy of cuprena.exe under
// another name. Each case of the table runs in turn, on the one dialog that
// the caller started and at the end on the renamed copy, which the driver
// starts itself; the first failure ends the run with status 1 and says which
// case and what it saw.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files/design_files.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/win32/in_memory_template.h"
#include "ui/help_dialog_template.h"
#include "ui/plane_dialog_template.h"

namespace {

using namespace std::chrono_literals;

struct CaseFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void check(bool condition, const std::string& what) {
    if (!condition) {
        throw CaseFailed(what);
    }
}

std::wstring wide(const std::string& text) {
    std::wstring out(text.size() * 2 + 1, L'\0');
    out.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                            static_cast<int>(out.size()))));
    return out;
}

std::string narrow(const std::wstring& text) {
    std::string out(text.size() * 4 + 1, '\0');
    out.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                            static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

std::string textOf(HWND window) {
    wchar_t buffer[4096];
    const auto length =
        SendMessageW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
    return narrow(std::wstring(buffer, static_cast<std::size_t>(length)));
}

std::string classOf(HWND window) {
    wchar_t name[256];
    return narrow(
        std::wstring(name, static_cast<std::size_t>(GetClassNameW(window, name, std::size(name)))));
}

// Waits up to `seconds` for `found` to give a window.
HWND waitFor(const std::function<HWND()>& found, const std::string& what, int seconds = 30) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (HWND window = found()) {
            return window;
        }
        std::this_thread::sleep_for(10ms);
    }
    throw CaseFailed("no " + what + " appeared");
}

void waitUntil(const std::function<bool()>& done, const std::string& what, int seconds = 30) {
    waitFor([&] { return done() ? HWND(1) : nullptr; }, what, seconds);
}

// A visible dialog (#32770) with this caption, of the process `process` when
// that is not 0.
HWND findDialog(const std::string& caption, DWORD process = 0) {
    struct Search {
        std::wstring caption;
        DWORD process;
        HWND found;
    } search{wide(caption), process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t text[512];
            GetWindowTextW(window, text, std::size(text));
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (IsWindowVisible(window) && classOf(window) == "#32770" && s.caption == text &&
                (s.process == 0 || s.process == owner)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A visible dialog (#32770) that `owner` owns, such as a message box.
HWND ownedDialog(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s.owner &&
                classOf(window) == "#32770") {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND item(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    check(control != nullptr, "no control " + std::to_string(id));
    return control;
}

HWND focusOf(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
}

// Input as messages posted to a control: what the control itself does with
// them, without the window system's routing of the keyboard and the mouse.
// Real input (below) takes over where it can; messages stay for the text that
// no key of the session's keyboard layout types (WM_CHAR carries any
// character, as a paste or an input method does), for putting the focus at a
// case's starting point, for the message boxes answered by a button's id, and
// for the cases that test the controls and the files rather than the way in.

// A click on a button, as the button itself takes it.
void click(HWND dialog, int id) {
    PostMessageW(item(dialog, id), BM_CLICK, 0, 0);
}

// A key pressed and let go on the control that has the focus, or on the
// dialog when none has.
void press(HWND dialog, WPARAM key) {
    HWND target = focusOf(dialog);
    if (target == nullptr) {
        target = dialog;
    }
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

void type(HWND control, const std::string& text) {
    for (const wchar_t c : wide(text)) {
        PostMessageW(control, WM_CHAR, c, 1);
    }
}

void setText(HWND control, const std::string& text) {
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
}

bool isChecked(HWND dialog, int id) {
    return SendMessageW(item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Waits for the program to have handled everything posted so far.
void settle(HWND dialog) {
    SendMessageW(dialog, WM_NULL, 0, 0);
    std::this_thread::sleep_for(100ms);
    SendMessageW(dialog, WM_NULL, 0, 0);
}

// Real input. SendInput puts keys and clicks in the window system's input
// queue, as a keyboard and a mouse do: keys reach the focused control of the
// foreground window, clicks the window under the pointer, each through the
// program's own message loop and the dialog manager's handling of keys.
// Wine's X11 driver delivers them in the virtual X server as well.

// Makes `window` the foreground window. A program in the background may not
// take the foreground for another, so the driver joins the window's input
// for the moment that it asks.
void bringToFront(HWND window) {
    const DWORD theirs = GetWindowThreadProcessId(window, nullptr);
    const DWORD ours = GetCurrentThreadId();
    AttachThreadInput(ours, theirs, TRUE);
    SetForegroundWindow(window);
    AttachThreadInput(ours, theirs, FALSE);
    waitUntil([&] { return GetForegroundWindow() == window; }, "the window in the foreground", 5);
}

void sendInputs(std::vector<INPUT> inputs) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    check(sent == inputs.size(), "SendInput took " + std::to_string(sent) + " of " +
                                     std::to_string(inputs.size()) + " events");
}

INPUT keyEvent(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A key struck on the keyboard, with Shift held when `shifted`.
void strike(WORD key, bool shifted = false) {
    std::vector<INPUT> inputs;
    if (shifted) {
        inputs.push_back(keyEvent(VK_SHIFT, false));
    }
    inputs.push_back(keyEvent(key, false));
    inputs.push_back(keyEvent(key, true));
    if (shifted) {
        inputs.push_back(keyEvent(VK_SHIFT, true));
    }
    sendInputs(std::move(inputs));
}

// True when the session's keyboard layout has a key for each character.
bool typeable(const std::string& text) {
    for (const wchar_t c : wide(text)) {
        if (VkKeyScanW(c) == -1) {
            return false;
        }
    }
    return true;
}

// Types `text` key by key on the keyboard layout of the session.
void typeKeys(const std::string& text) {
    for (const wchar_t c : wide(text)) {
        const SHORT key = VkKeyScanW(c);
        check(key != -1, "no key types this character");
        strike(LOBYTE(key), (HIBYTE(key) & 1) != 0);
    }
}

// A left click in the middle of `control`, at its place on the screen.
void clickAt(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    check(WindowFromPoint(middle) == control,
          "control " + std::to_string(GetDlgCtrlID(control)) + " is covered at its middle");
    // Absolute positions run from 0 to 65535 across the primary screen.
    const auto scale = [](LONG at, int size) {
        return static_cast<LONG>((static_cast<long long>(at) * 65536 + size / 2) / size);
    };
    INPUT inputs[3]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
    }
    inputs[0].mi.dx = scale(middle.x, GetSystemMetrics(SM_CXSCREEN));
    inputs[0].mi.dy = scale(middle.y, GetSystemMetrics(SM_CYSCREEN));
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    sendInputs({std::begin(inputs), std::end(inputs)});
}

struct Message {
    std::string caption;
    std::string text;
};

// Reads the message box that opens over `owner` and presses its button `id`.
Message answerMessageBox(HWND owner, int id) {
    HWND box = waitFor([&] { return ownedDialog(owner); }, "message box");
    Message shown{textOf(box), textOf(GetDlgItem(box, 0xFFFF))};
    click(box, id);
    waitUntil([&] { return !IsWindow(box); }, "end of the message box");
    return shown;
}

// Reads the message box that opens over `owner` and answers it with Enter on
// the keyboard, which presses its default button.
Message answerMessageBoxWithEnter(HWND owner) {
    HWND box = waitFor([&] { return ownedDialog(owner); }, "message box");
    Message shown{textOf(box), textOf(GetDlgItem(box, 0xFFFF))};
    bringToFront(box);
    strike(VK_RETURN);
    waitUntil([&] { return !IsWindow(box); }, "end of the message box after Enter", 5);
    return shown;
}

// Every control where its template puts it, to the pixel, by the dialog's own
// base units. Those live in the program, out of MapDialogRect's reach from
// here, so a hidden twin made from the same template in memory maps them: the
// same template on the same system gives the same font and units, which the
// client areas' sizes confirm.
void checkGeometry(HWND dialog, const DialogTemplate& table) {
    const std::vector<std::uint16_t> memory = buildDialogTemplate(table);
    HWND twin = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    check(twin != nullptr, "the twin dialog could not be made");
    struct Destroy {
        HWND window;
        ~Destroy() { DestroyWindow(window); }
    } destroy{twin};
    RECT client{};
    GetClientRect(dialog, &client);
    RECT whole{0, 0, table.width, table.height};
    MapDialogRect(twin, &whole);
    check(client.right == whole.right && client.bottom == whole.bottom,
          "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
              ", template " + std::to_string(whole.right) + "x" + std::to_string(whole.bottom));
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& control : table.controls) {
        check(child != nullptr, "fewer windows than controls");
        if (control.id != noControlId) {
            check(child == GetDlgItem(dialog, control.id),
                  "control " + std::to_string(control.id) + " out of template order");
        }
        // The dialog manager maps the position and the size each on its own.
        RECT mapped{control.x, control.y, control.width, control.height};
        MapDialogRect(twin, &mapped);
        const RECT expected{mapped.left, mapped.top, mapped.left + mapped.right,
                            mapped.top + mapped.bottom};
        RECT actual{};
        GetWindowRect(child, &actual);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
        check(EqualRect(&expected, &actual),
              std::string("\"") + (control.text ? control.text : "") + "\" at " +
                  std::to_string(actual.left) + "," + std::to_string(actual.top) + " " +
                  std::to_string(actual.right - actual.left) + "x" +
                  std::to_string(actual.bottom - actual.top) + ", template says " +
                  std::to_string(expected.left) + "," + std::to_string(expected.top) + " " +
                  std::to_string(expected.right - expected.left) + "x" +
                  std::to_string(expected.bottom - expected.top));
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file's size and time of writing, read without opening it. While a run may
// be starting, the driver must not open its output even to read it: the
// dialog opens the output sharing nothing, and would refuse it as held.
struct FileStamp {
    bool exists = false;
    ULONGLONG size = 0;
    FILETIME written{};

    bool operator==(const FileStamp& other) const {
        return exists == other.exists && size == other.size &&
               CompareFileTime(&written, &other.written) == 0;
    }
};

FileStamp stampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data)) {
        return {};
    }
    return {true, (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow, data.ftLastWriteTime};
}

// Waits for the run that was started over `before` to put a new `output` in
// place, then checks that it holds `expected`. A message box ends the wait.
void checkRunOutput(HWND dialog, const std::string& output, const FileStamp& before,
                    const std::string& expected) {
    waitUntil(
        [&] {
            if (HWND box = ownedDialog(dialog)) {
                throw CaseFailed("a message: " + textOf(GetDlgItem(box, 0xFFFF)));
            }
            const FileStamp now = stampOf(output);
            return now.exists && !(now == before) && IsWindowEnabled(dialog);
        },
        "a new output");
    // The run is over with it: the new file is whole, and at worst still
    // held for a moment.
    std::string bytes;
    waitUntil([&] { return !(bytes = fileBytes(output)).empty(); }, "the output readable", 5);
    check(bytes == expected, "the output differs from cuprena-cli's");
}

// Chooses `path` in the file-open dialog that Open PCB opened.
// The path is typed with messages, or with `keys` on the keyboard when the
// layout has a key for each of its characters (the scratch folder's path
// may hold others).
void chooseFile(HWND dialog, const std::string& path, bool keys = false) {
    HWND chooser = waitFor([] { return findDialog("Open"); }, "file-open dialog");
    // It opens with the focus in its name field, as the user types.
    HWND field = waitFor([&] { return focusOf(chooser); }, "focus in the file-open dialog");
    check(classOf(field) == "Edit", "the focus is on a " + classOf(field));
    if (keys && typeable(path)) {
        bringToFront(chooser);
        typeKeys(path);
        waitUntil([&] { return textOf(field) == path; }, "the path in the name field", 10);
        strike(VK_RETURN);
    } else {
        setText(field, "");
        type(field, path);
        settle(chooser);
        press(chooser, VK_RETURN);
    }
    waitUntil([&] { return !IsWindow(chooser); }, "end of the file-open dialog");
    settle(dialog);
}

// Opens `path` over the design that is open, answering the question with Yes,
// and returns the message that follows.
Message openAnotherDesign(HWND dialog, const std::string& path) {
    click(dialog, planeControl::openPcb);
    const Message question = answerMessageBox(dialog, IDYES);
    check(question.text == fileMessages::confirmClose, "question \"" + question.text + "\"");
    chooseFile(dialog, path);
    return answerMessageBox(dialog, IDOK);
}

// Starts `program` in `folder`, as a user starts it from there.
PROCESS_INFORMATION start(const std::string& program, const std::string& folder) {
    std::wstring line = L"\"" + wide(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    check(CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         wide(folder).c_str(), &startup, &started) != FALSE,
          "could not start " + program + " (error " + std::to_string(GetLastError()) + ")");
    CloseHandle(started.hThread);
    return started;
}

// True when a program can open the file without sharing: nobody holds it.
bool isFree(const std::string& path) {
    HANDLE file =
        CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

}  // namespace

// Makes wine's own one-time entries of a new prefix (its display devices, the
// shell's settings) by showing a dialog and a file-open dialog that closes at
// once, so that whatever the prefix gains later is the program's doing.
int primePrefix() {
    const std::vector<std::uint16_t> memory = buildDialogTemplate(helpDialogTemplate);
    HWND twin = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    DestroyWindow(twin);
    wchar_t name[MAX_PATH] = L"";
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.lpstrFile = name;
    request.nMaxFile = MAX_PATH;
    request.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
    request.lpfnHook = [](HWND hook, UINT message, WPARAM, LPARAM) -> UINT_PTR {
        if (message == WM_INITDIALOG) {
            PostMessageW(GetParent(hook), WM_COMMAND, IDCANCEL, 0);
        }
        return 0;
    };
    GetOpenFileNameW(&request);
    return twin != nullptr ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--prime") {
        return primePrefix();
    }
    if (argc == 2 && std::string(argv[1]) == "--open-help") {
        // For pictures: Help opened over the main dialog, and left open.
        try {
            HWND main = waitFor([] { return findDialog("Cuprena (Version C)"); }, "main dialog");
            click(main, planeControl::help);
            waitFor([] { return findDialog("Help"); }, "help dialog");
            return 0;
        } catch (const std::exception& error) {
            std::printf("%s\n", error.what());
            return 1;
        }
    }
    if (argc != 2) {
        std::fputs("usage: cuprena_dialog_driver FOLDER | --prime | --open-help\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string input = folder + "\\demo.pcb";
    const std::string output = folder + "\\_emo.pcb";
    using namespace planeControl;

    HWND main = nullptr;
    PROCESS_INFORMATION renamed{};
    HWND second = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"the main dialog opens with its caption",
         [&] {  // The program starts beside the driver, in a new prefix.
             main = waitFor([] { return findDialog("Cuprena (Version C)"); }, "main dialog", 60);
         }},
        {"a new dialog: Run disabled, the focus on Open PCB, the first run's settings",
         [&] {
             check(!IsWindowEnabled(item(main, run)), "Run is enabled");
             check(focusOf(main) == item(main, openPcb), "the focus is not on Open PCB");
             check(textOf(item(main, planeControl::groundEnlargement)) == "10", "ground field");
             check(textOf(item(main, planeControl::powerEnlargement)) == "10", "power field");
             check(isChecked(main, buildGround) && !isChecked(main, buildPower), "plane boxes");
             check(isChecked(main, groundTopLayer) && isChecked(main, powerInternalLayer1),
                   "layer choices");
         }},
        {"template 101 to the pixel", [&] { checkGeometry(main, planeDialogTemplate); }},
        {"typed non-digits are refused",
         [&] {  // Messages: what the field itself takes, whatever sends it.
             HWND field = item(main, planeControl::groundEnlargement);
             setText(field, "");
             type(field, "1x-2 ");
             settle(main);
             check(textOf(field) == "12", "the field took \"" + textOf(field) + "\"");
             setText(field, "10");
         }},
        {"a click puts the focus in a field, typed keys edit it and non-digits are refused",
         [&] {
             HWND field = item(main, planeControl::groundEnlargement);
             bringToFront(main);
             clickAt(field);
             waitUntil([&] { return focusOf(main) == field; }, "the focus in the field", 5);
             strike(VK_END);
             strike(VK_BACK);
             strike(VK_BACK);
             // The last digit arrives after the keys before it.
             typeKeys("1x-2 3");
             waitUntil([&] { return textOf(field).ends_with('3'); }, "the last digit", 5);
             check(textOf(field) == "123", "the field took \"" + textOf(field) + "\"");
             setText(field, "10");
         }},
        {"Tab goes on in template order",
         [&] {
             bringToFront(main);
             PostMessageW(main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(main, openPcb)), TRUE);
             settle(main);
             check(focusOf(main) == item(main, openPcb), "the focus is not on Open PCB");
             strike(VK_TAB);
             waitUntil([&] { return focusOf(main) == item(main, buildGround); },
                       "Tab reaching Build Ground", 5);
             strike(VK_TAB);
             waitUntil([&] { return focusOf(main) == item(main, buildPower); },
                       "Tab reaching Build Power", 5);
             strike(VK_TAB);
             waitUntil([&] { return focusOf(main) == item(main, groundTopLayer); },
                       "Tab reaching the chosen layer", 5);
         }},
        {"the arrow keys choose within a group",
         [&] {
             strike(VK_DOWN);
             waitUntil([&] { return isChecked(main, groundInternalLayer1); }, "Down choosing", 5);
             check(focusOf(main) == item(main, groundInternalLayer1), "Down did not move");
             check(!isChecked(main, groundTopLayer), "Down left the first choice chosen");
             strike(VK_UP);
             waitUntil([&] { return isChecked(main, groundTopLayer); }, "Up choosing back", 5);
             check(!isChecked(main, groundInternalLayer1), "Up left the second choice chosen");
         }},
        {"Help opens template 103 centred over the dialog, Escape closes it",
         [&] {
             clickAt(item(main, help));
             HWND helpBox = waitFor([] { return findDialog("Help"); }, "help dialog");
             check(!IsWindowEnabled(main), "the main dialog is not disabled under Help");
             checkGeometry(helpBox, helpDialogTemplate);
             check(focusOf(helpBox) == item(helpBox, IDOK), "the focus is not on OK");
             RECT a{}, b{};
             GetWindowRect(main, &a);
             GetWindowRect(helpBox, &b);
             check(std::abs((a.left + a.right) - (b.left + b.right)) <= 2 &&
                       std::abs((a.top + a.bottom) - (b.top + b.bottom)) <= 2,
                   "Help is not centred over the dialog");
             bringToFront(helpBox);
             strike(VK_ESCAPE);
             waitUntil([&] { return !IsWindow(helpBox); }, "end of Help");
         }},
        {"Help shows the help text that the program holds",
         [&] {
             click(main, help);
             HWND helpBox = waitFor([] { return findDialog("Help"); }, "help dialog");
             HWND child = GetWindow(helpBox, GW_CHILD);
             int paragraphs = 0;
             for (const ControlTemplate& control : helpDialogTemplate.controls) {
                 check(child != nullptr, "fewer windows than controls");
                 if (control.kind == ControlKind::staticText) {
                     ++paragraphs;
                     check(textOf(child) == control.text, "paragraph " +
                                                              std::to_string(paragraphs) +
                                                              " reads \"" + textOf(child) + "\"");
                 }
                 child = GetWindow(child, GW_HWNDNEXT);
             }
             check(paragraphs > 0, "the help template holds no text");
             press(helpBox, VK_ESCAPE);
             waitUntil([&] { return !IsWindow(helpBox); }, "end of Help");
         }},
        {"Enter presses the focused Help rather than ending the dialog; Enter closes Help",
         [&] {
             bringToFront(main);
             PostMessageW(main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(main, help)), TRUE);
             settle(main);
             check(focusOf(main) == item(main, help), "the focus is not on Help");
             strike(VK_RETURN);
             HWND helpBox = waitFor([] { return findDialog("Help"); }, "help dialog");
             bringToFront(helpBox);
             strike(VK_RETURN);
             waitUntil([&] { return !IsWindow(helpBox); }, "end of Help");
             settle(main);
             check(IsWindowVisible(main) != FALSE, "the main dialog went with Help");
         }},
        {"Open PCB with a typed path enables Run and holds the input without sharing",
         [&] {
             bringToFront(main);
             clickAt(item(main, openPcb));
             chooseFile(main, input, true);
             check(IsWindowEnabled(item(main, run)) != FALSE, "Run is not enabled");
             HANDLE other = CreateFileW(wide(input).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
             const DWORD error = GetLastError();
             if (other != INVALID_HANDLE_VALUE) {
                 CloseHandle(other);
             }
             check(other == INVALID_HANDLE_VALUE && error == ERROR_SHARING_VIOLATION,
                   "a second program could open the input");
         }},
        {"an invalid enlargement is refused with the range and the field focused",
         [&] {
             setText(item(main, planeControl::groundEnlargement), "101");
             bringToFront(main);
             clickAt(item(main, run));
             const Message shown = answerMessageBoxWithEnter(main);
             check(shown.caption == "cuprena", "caption \"" + shown.caption + "\"");
             check(shown.text == "Please enter an integer between 0 and 100.",
                   "text \"" + shown.text + "\"");
             settle(main);
             check(focusOf(main) == item(main, planeControl::groundEnlargement),
                   "the focus is not on the field");
             check(GetFileAttributesW(wide(output).c_str()) == INVALID_FILE_ATTRIBUTES,
                   "an output was written");
             setText(item(main, planeControl::groundEnlargement), "10");
         }},
        {"Run writes what cuprena-cli writes",
         [&] {
             const FileStamp before = stampOf(output);
             check(!before.exists, "an output is there before the first Run");
             bringToFront(main);
             clickAt(item(main, run));
             checkRunOutput(main, output, before, fileBytes(folder + "\\expected.pcb"));
         }},
        {"Open PCB while a design is open asks first; No keeps it",
         [&] {
             click(main, openPcb);
             const Message shown = answerMessageBox(main, IDNO);
             check(shown.text == "You have a PCB file open already.  OK to close?",
                   "text \"" + shown.text + "\"");
             settle(main);
             check(IsWindowEnabled(item(main, run)) != FALSE, "the design was let go");
         }},
        {"a second Run with other settings writes what cuprena-cli writes",
         [&] {
             click(main, buildPower);
             bringToFront(main);
             clickAt(item(main, powerBottomLayer));
             waitUntil([&] { return isChecked(main, powerBottomLayer); }, "a click choosing", 5);
             check(!isChecked(main, powerInternalLayer1), "the click left the old choice chosen");
             setText(item(main, planeControl::groundEnlargement), "12");
             const FileStamp before = stampOf(output);
             click(main, run);
             checkRunOutput(main, output, before, fileBytes(folder + "\\expected-second.pcb"));
         }},
        {"a file whose header is no design's is refused and Run disabled",
         [&] {
             const Message shown = openAnotherDesign(main, folder + "\\bad.pcb");
             check(shown.text == fileMessages::notADesign, "text \"" + shown.text + "\"");
             settle(main);
             check(!IsWindowEnabled(item(main, run)), "Run is enabled");
             check(isFree(folder + "\\bad.pcb"), "the refused file is still held");
         }},
        {"an input whose output is itself (\"_\" first) is refused with code 11",
         [&] {
             // Read before the dialog holds it, sharing nothing.
             const std::string bytes = fileBytes(output);
             const FileStamp before = stampOf(output);
             check(!bytes.empty(), "no output to open");
             click(main, openPcb);
             chooseFile(main, output);
             bringToFront(main);
             clickAt(item(main, run));
             const Message shown = answerMessageBoxWithEnter(main);
             check(shown.text == "Error opening file for writing.  Code: 11",
                   "text \"" + shown.text + "\"");
             check(stampOf(output) == before, "the file changed");
             // Run, clicked, had the focus when the refusal disabled it.
             waitUntil([&] { return !IsWindowEnabled(item(main, run)); }, "Run disabled", 5);
             check(focusOf(main) == item(main, buildGround),
                   "the focus did not move on from Run to the next control");
         }},
        {"Escape quits",
         [&] {
             bringToFront(main);
             strike(VK_ESCAPE);
             waitUntil([&] { return !IsWindow(main); }, "end of the program");
         }},
        {"after Quit the designs are free",
         [&] {
             waitUntil([&] { return isFree(output) && isFree(input); }, "the designs let go");
             check(fileBytes(output) == fileBytes(folder + "\\expected-second.pcb"),
                   "the refused input changed");
         }},
        {"a renamed copy names its message boxes after itself: Enter with an invalid value",
         [&] {
             renamed = start(folder + "\\Plane Tool.exe", folder);
             second =
                 waitFor([&] { return findDialog("Cuprena (Version C)", renamed.dwProcessId); },
                         "dialog of the renamed copy", 60);
             HWND field = item(second, planeControl::groundEnlargement);
             bringToFront(second);
             clickAt(field);
             waitUntil([&] { return focusOf(second) == field; }, "the focus in the field", 5);
             strike(VK_END);
             typeKeys("5");
             waitUntil([&] { return textOf(field) == "105"; }, "\"105\" in the field", 5);
             strike(VK_RETURN);
             const Message shown = answerMessageBoxWithEnter(second);
             check(shown.caption == "Plane Tool", "caption \"" + shown.caption + "\"");
             check(shown.text == "Please enter an integer between 0 and 100.",
                   "text \"" + shown.text + "\"");
             waitUntil([&] { return focusOf(second) == field; }, "the focus back in the field", 5);
             check(IsWindowVisible(second) != FALSE, "the dialog ended");
         }},
        {"Enter in a field with a valid value ends the dialog and the program",
         [&] {
             HWND field = item(second, planeControl::groundEnlargement);
             bringToFront(second);
             // The refusal selected the field's text: typing replaces it.
             typeKeys("25");
             waitUntil([&] { return textOf(field) == "25"; }, "\"25\" in the field", 5);
             strike(VK_RETURN);
             check(WaitForSingleObject(renamed.hProcess, 10000) == WAIT_OBJECT_0,
                   "the program did not end");
             DWORD status = 1;
             GetExitCodeProcess(renamed.hProcess, &status);
             CloseHandle(renamed.hProcess);
             check(status == 0, "the program ended with status " + std::to_string(status));
         }},
    };
    for (const auto& [name, body] : cases) {
        try {
            const auto started = std::chrono::steady_clock::now();
            body();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            std::printf("ok   %s (%.1f s)\n", name, took.count());
        } catch (const std::exception& error) {
            std::printf("FAIL %s: %s\n", name, error.what());
            return 1;
        }
    }
    return 0;
}
