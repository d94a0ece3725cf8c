#include "ProcessStarter.h"

#include "Platform.h"

namespace {
class SystemProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return Platform::startDetached(program, arguments);
    }
};
} // namespace

ProcessStarter &ProcessStarter::system()
{
    static SystemProcessStarter starter;
    return starter;
}
