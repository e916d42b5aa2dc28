// A stand-in dwmapi.dll for the Wine tests: it writes down every call the program makes to the
// functions Qt imports, with the values passed, which Wine's relay trace does not show. Loaded
// before Wine's own with WINEDLLOVERRIDES=dwmapi=n,b from beside the program.
//   - DwmSetWindowAttribute: one line "set HWND ATTRIBUTE VALUE" (VALUE: the first 4 bytes as
//     a number, as BOOL and DWORD attributes are), S_OK as Wine's stub answers.
//   - DwmGetWindowAttribute: the value last set for that window and attribute, as Windows
//     answers; Wine's stub refuses every attribute (E_NOTIMPL), and so does this for one never
//     set. One line "get HWND ATTRIBUTE VALUE" or "get HWND ATTRIBUTE refused".
//   - DwmEnableBlurBehindWindow: "blur HWND", E_NOTIMPL as Wine's stub.
// The lines go to the file TAVELNOR_DWM_LOG names, opened and closed for each, so that a test
// reads them while the program runs.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Setting
{
    HWND window;
    DWORD attribute;
    DWORD size;
    unsigned char value[16];
};

Setting settings[64];
int settingCount = 0;
CRITICAL_SECTION lock;

void record(const char *line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"TAVELNOR_DWM_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    CloseHandle(file);
}

unsigned long firstWord(const void *value, DWORD size)
{
    unsigned long word = 0;
    std::memcpy(&word, value, size < 4 ? size : 4);
    return word;
}

Setting *find(HWND window, DWORD attribute)
{
    for (int i = 0; i < settingCount; ++i)
        if (settings[i].window == window && settings[i].attribute == attribute)
            return &settings[i];
    return nullptr;
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        InitializeCriticalSection(&lock);
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    if (value == nullptr || size == 0)
        return E_INVALIDARG;
    char line[96];
    std::snprintf(line, sizeof line, "set %p %lu %lu\n", static_cast<void *>(window), attribute,
                  firstWord(value, size));
    EnterCriticalSection(&lock);
    Setting *setting = find(window, attribute);
    if (setting == nullptr && settingCount < 64)
        setting = &settings[settingCount++];
    if (setting != nullptr && size <= sizeof setting->value) {
        setting->window = window;
        setting->attribute = attribute;
        setting->size = size;
        std::memcpy(setting->value, value, size);
    }
    record(line);
    LeaveCriticalSection(&lock);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    DwmGetWindowAttribute(HWND window, DWORD attribute, PVOID value, DWORD size)
{
    char line[96];
    HRESULT result = E_NOTIMPL;
    EnterCriticalSection(&lock);
    const Setting *setting = find(window, attribute);
    if (setting != nullptr && value != nullptr && size == setting->size) {
        std::memcpy(value, setting->value, size);
        result = S_OK;
        std::snprintf(line, sizeof line, "get %p %lu %lu\n", static_cast<void *>(window), attribute,
                      firstWord(value, size));
    } else {
        std::snprintf(line, sizeof line, "get %p %lu refused\n", static_cast<void *>(window), attribute);
    }
    record(line);
    LeaveCriticalSection(&lock);
    return result;
}

__declspec(dllexport) HRESULT WINAPI DwmEnableBlurBehindWindow(HWND window, const void *)
{
    char line[64];
    std::snprintf(line, sizeof line, "blur %p\n", static_cast<void *>(window));
    record(line);
    return E_NOTIMPL;
}

} // extern "C"
