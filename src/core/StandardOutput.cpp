#include "StandardOutput.h"

#include <QStringEncoder>

#include <cerrno>

namespace {
class StreamOutput : public StandardOutput
{
public:
    explicit StreamOutput(std::FILE *stream) : m_stream(stream) {}

    void writeLine(const QString &text) override
    {
        QByteArray bytes = m_encoder.encode(text);
        bytes += '\n';
        errno = 0;
        // The flush is where a full disk or a closed stream shows.
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream) ==
                                 size_t(bytes.size()) &&
                             std::fflush(m_stream) == 0;
        if (written)
            return;
        if (m_error.isEmpty()) {
            m_error = errno != 0 ? qt_error_string(errno)
                                 : QStringLiteral("the stream took only part of a line");
        }
        std::clearerr(m_stream);
    }

    QString error() const override { return m_error; }

private:
    std::FILE *m_stream;
    // The system's 8-bit encoding, as the session files use; each line on its own.
    QStringEncoder m_encoder{QStringConverter::System, QStringConverter::Flag::Stateless};
    QString m_error;
};
} // namespace

StandardOutput &StandardOutput::system()
{
    static StreamOutput output(stdout);
    return output;
}

std::unique_ptr<StandardOutput> StandardOutput::onStream(std::FILE *stream)
{
    return std::make_unique<StreamOutput>(stream);
}
