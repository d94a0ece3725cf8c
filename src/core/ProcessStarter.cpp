#include "ProcessStarter.h"

#include <QProcess>

namespace {
class SystemProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};
} // namespace

ProcessStarter &ProcessStarter::system()
{
    static SystemProcessStarter starter;
    return starter;
}
