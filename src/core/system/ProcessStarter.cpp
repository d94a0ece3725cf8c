#include "ProcessStarter.h"

#include "system/AppEnvironment.h"

#include "system/Platform.h"

namespace {
class SystemProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // What the tool set for itself is not the program's to inherit.
        return Platform::startDetached(program, arguments, ownVariables());
    }
};
} // namespace

ProcessStarter &ProcessStarter::system()
{
    static SystemProcessStarter starter;
    return starter;
}
