#include "Process.h"

#include "system/AppEnvironment.h"
#include "system/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
class SystemProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const StartPlace &place) override
    {
        // What the tool set for itself is not the program's to inherit.
        return Platform::startDetached(program, arguments, ownVariables(), place);
    }
};

class SystemProcessExit : public ProcessExit
{
public:
    void exit(int code) override
    {
        std::fflush(nullptr);
        std::exit(code);
    }
};
} // namespace

ProcessStarter &ProcessStarter::system()
{
    static SystemProcessStarter starter;
    return starter;
}

ProcessExit &ProcessExit::system()
{
    static SystemProcessExit processExit;
    return processExit;
}

QProcessEnvironment startEnvironment(const QStringList &leftOut, const StartPlace &place)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : leftOut)
        environment.remove(name);
    for (const EnvironmentChange &change : place.environment) {
        if (change.unset)
            environment.remove(change.name);
        else
            environment.insert(change.name, change.value);
    }
    return environment;
}
