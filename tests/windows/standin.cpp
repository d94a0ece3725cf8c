// A stand-in for a program the tool starts: writes the command line Windows
// handed it and the arguments parsed from it, one a line in UTF-8, to the file
// named by DROPVANE_STANDIN_RECORD. The file appears whole or not at all. When
// DROPVANE_STANDIN_PLACE names a file, that file gets the folder it runs in and
// then "NAME=value" (or "NAME" alone when unset) for each variable named in
// DROPVANE_STANDIN_VARIABLES, separated by ";".
#include <windows.h>

#include <shellapi.h>

#include <iterator>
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

// Writes the file under a temporary name first, so that it appears whole.
static bool writeWhole(const wchar_t *path, const std::string &text)
{
    const std::wstring partial = std::wstring(path) + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    return ok && MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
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

    const wchar_t *placeRecord = _wgetenv(L"DROPVANE_STANDIN_PLACE");
    if (placeRecord) {
        wchar_t folder[MAX_PATH * 4];
        const DWORD length = GetCurrentDirectoryW(DWORD(std::size(folder)), folder);
        std::string place = (length > 0 ? utf8(folder) : std::string()) + '\n';
        const wchar_t *names = _wgetenv(L"DROPVANE_STANDIN_VARIABLES");
        std::wstring rest = names ? names : L"";
        while (!rest.empty()) {
            const size_t end = rest.find(L';');
            const std::wstring name = rest.substr(0, end);
            rest = end == std::wstring::npos ? std::wstring() : rest.substr(end + 1);
            const wchar_t *value = _wgetenv(name.c_str());
            place += utf8(name.c_str()) + (value ? "=" + utf8(value) : std::string()) + '\n';
        }
        if (!writeWhole(placeRecord, place))
            return 5;
    }
    return writeWhole(record, text) ? 0 : 4;
}
