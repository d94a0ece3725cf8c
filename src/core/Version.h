#pragma once

#include <QString>

// The version the tool reports in its title and on "--version".
inline const QString dropvaneVersion = QStringLiteral("0.3a");
