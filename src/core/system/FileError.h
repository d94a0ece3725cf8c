#pragma once

#include <QString>

class QFileDevice;

// Why a write to a file failed, for the user. This Qt reports a failed flush as
// "Unknown error" although the system's reason ("No space left on device") is
// still in errno then; pass errno as it was right after the failed call.
QString writeFailure(const QFileDevice &file, int systemError);
