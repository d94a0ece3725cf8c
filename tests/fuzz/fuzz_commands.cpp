// Feeds arbitrary settings and file names to command assembly and to the session
// file's content: it must never crash, every line must come from one file, and
// the content must never carry a line break inside a line.
//
// Input: a settings document, then after a NUL byte one record per file: a byte
// that sets its row, a byte with the length of its name, and the name's bytes.
// In the row byte, bit 0 leaves the file out, bits 1 to 4 switch on "Dis",
// "Fun", "Vec" and "Ten", bit 5 reads the name as UTF-16 (so that unpaired
// surrogates come in too), and the rest picks the type among the declared ones.
#include "FuzzNames.h"
#include "handoff/CommandAssembly.h"
#include "handoff/SessionFile.h"
#include "settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// A few profiles are enough to reach every path, and keep each input quick.
constexpr int maxProfiles = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\0');
    const Settings settings = parseSettings(end < 0 ? input : input.left(end));

    QList<FileSnapshot> files;
    for (qsizetype at = end < 0 ? input.size() : end + 1; at + 2 <= input.size();) {
        const auto row = uchar(input.at(at));
        const QByteArray name = input.mid(at + 2, uchar(input.at(at + 1)));
        at += 2 + name.size();
        FileSnapshot file;
        file.include = !(row & 0x01);
        file.dis = row & 0x02;
        file.fun = row & 0x04;
        file.vec = row & 0x08;
        file.ten = row & 0x10;
        file.filePath = nameFrom(name, row & 0x20);
        file.folderPath = file.filePath.section(QLatin1Char('/'), 0, -2);
        if (!settings.fileTypeNames.isEmpty())
            file.typeName = settings.fileTypeNames.at((row >> 6) % settings.fileTypeNames.size());
        files.append(file);
    }

    for (int p = 0; p < settings.profiles.size() && p < maxProfiles; ++p) {
        QList<int> sources;
        const QStringList lines = assembleCommandLines(settings.profiles.at(p), files, &sources);
        if (sources.size() != lines.size())
            __builtin_trap();
        for (int source : std::as_const(sources)) {
            if (source < 0 || source >= files.size() || !files.at(source).include)
                __builtin_trap();
        }
        const SessionFile::Content content = SessionFile::content(lines);
        if (content.badLine < 0) {
            // One line out for each line in: no break inside a line.
            if (content.bytes.count('\n') != lines.size() || content.bytes.contains('\r'))
                __builtin_trap();
        } else if (content.badLine >= lines.size() || content.problem.isEmpty()) {
            __builtin_trap();
        }
    }
    return 0;
}
