#include "StandardOutput.h"

#include <QTextStream>

#include <cstdio>

namespace {
class SystemStandardOutput : public StandardOutput
{
public:
    // The system's 8-bit encoding, as the session files use.
    SystemStandardOutput() { m_stream.setEncoding(QStringConverter::System); }

    void writeLine(const QString &text) override
    {
        m_stream << text << '\n';
        m_stream.flush();
    }

private:
    QTextStream m_stream{stdout};
};
} // namespace

StandardOutput &StandardOutput::system()
{
    static SystemStandardOutput output;
    return output;
}
