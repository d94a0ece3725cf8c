// A stand-in for a program the tool starts: writes the command line Windows
// handed it and the arguments parsed from it, one a line in UTF-8, to the file
// named by DROPVANE_STANDIN_RECORD. The file appears whole or not at all.
#include <windows.h>

#include <shellapi.h>

#include <string>

static std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

int main()
{
    const wchar_t *record = _wgetenv(L"DROPVANE_STANDIN_RECORD");
    if (!record)
        return 2;
    const wchar_t *commandLine = GetCommandLineW();
    std::string text = utf8(commandLine) + '\n';
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine, &count);
    for (int i = 0; i < count; ++i)
        text += utf8(arguments[i]) + '\n';
    LocalFree(arguments);

    const std::wstring partial = std::wstring(record) + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    return ok && MoveFileExW(partial.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
