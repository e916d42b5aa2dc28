// colour_scheme.exe light|dark: switches the user's light/dark setting for applications as
// Windows's Settings page does: AppsUseLightTheme under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize, then WM_SETTINGCHANGE
// "ImmersiveColorSet" to every top-level window, waiting until each has handled it.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2 || (std::wcscmp(argv[1], L"light") != 0 && std::wcscmp(argv[1], L"dark") != 0))
        return 2;
    const DWORD light = std::wcscmp(argv[1], L"light") == 0 ? 1 : 0;
    if (RegSetKeyValueW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                        L"AppsUseLightTheme", REG_DWORD, &light, sizeof light) != ERROR_SUCCESS)
        return 1;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                            reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 10000,
                            &answer) == 0)
        return 1;
    return 0;
}
