#include "../Platform.h"

namespace Platform {

// Without drive letters there is nothing to map: dropped paths stay as they are.
DriveMap mappedDrives()
{
    return DriveMap();
}

// The developer folder is a drive-letter path; elsewhere it would be relative and
// make the settings depend on the folder the tool was started from.
QString developerSettingsFile()
{
    return QString();
}

// Executables carry no extension here.
QString executableFileFilter()
{
    return QStringLiteral("Executable (*)");
}

} // namespace Platform
