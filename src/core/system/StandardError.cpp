#include "StandardError.h"

#include <cstdio>

namespace {
class SystemStandardError : public StandardError
{
public:
    void write(const QString &text) override
    {
        // Nowhere left to tell a failure to.
        const QByteArray bytes = text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
};
} // namespace

StandardError &StandardError::system()
{
    static SystemStandardError standardError;
    return standardError;
}
