#include "StandardStreams.h"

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
        write(bytes);
    }

    void writeLines(const QStringList &texts) override
    {
        // In pieces of about a megabyte: the first lines go out before the last
        // are encoded, and a huge batch is never held twice.
        constexpr qsizetype piece = 1 << 20;
        QByteArray bytes;
        bytes.reserve(piece + 4096);
        for (const QString &text : texts) {
            bytes += m_encoder.encode(text);
            bytes += '\n';
            if (bytes.size() >= piece) {
                if (!write(bytes, false))
                    return;
                bytes.clear();
            }
        }
        write(bytes);
    }

    // The C stream makes each line feed a CR LF on Windows (it is in text mode),
    // as for the lines above.
    void writeBytes(const QByteArray &lines) override { write(lines); }

    QString error() const override { return m_error; }

private:
    // false once a write failed; the flush is where a full disk or a closed
    // stream shows.
    bool write(const QByteArray &bytes, bool flush = true)
    {
        if (!m_error.isEmpty())
            return false;
        errno = 0;
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream) ==
                                 size_t(bytes.size()) &&
                             (!flush || std::fflush(m_stream) == 0);
        if (!written) {
            m_error = errno != 0 ? qt_error_string(errno)
                                 : QStringLiteral("the stream took only part of the text");
            std::clearerr(m_stream);
        }
        return written;
    }

    std::FILE *m_stream;
    // The system's 8-bit encoding, as the session files use; each line on its own.
    QStringEncoder m_encoder{QStringConverter::System, QStringConverter::Flag::Stateless};
    QString m_error;
};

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

StandardOutput &StandardOutput::system()
{
    static StreamOutput output(stdout);
    return output;
}

std::unique_ptr<StandardOutput> StandardOutput::onStream(std::FILE *stream)
{
    return std::make_unique<StreamOutput>(stream);
}

StandardError &StandardError::system()
{
    static SystemStandardError standardError;
    return standardError;
}

QString programMessage(const QString &text)
{
    return QStringLiteral("dropvane: ") + text + QLatin1Char('\n');
}
