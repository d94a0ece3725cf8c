#include "status/SettingsStatus.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

SettingsStatus::SettingsStatus(const QString &settingsPath, const QList<SettingsIssue> &issues,
                               QWidget *parent)
    : QToolButton(parent), m_path(settingsPath), m_issues(issues)
{
    setObjectName(QStringLiteral("MF_QTB_SettingsStatus"));
    setAutoRaise(true);
    showCounts();
    connect(this, &QToolButton::clicked, this, &SettingsStatus::showProblems);
}

void SettingsStatus::markFirst(const QString &problem)
{
    if (problem.isEmpty())
        return;
    m_issues.prepend({0, problem});
    showCounts();
}

void SettingsStatus::showCounts()
{
    // A stop of the Tab key when there is a list to open (Return or Space opens it).
    setFocusPolicy(m_issues.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    if (m_path.isEmpty()) {
        setText(tr("No settings file"));
    } else {
        const QString name = QFileInfo(m_path).fileName();
        setText(m_issues.isEmpty() ? name
                : m_issues.size() == 1
                    ? tr("%1: 1 problem").arg(name)
                    : tr("%1: %2 problems").arg(name, QString::number(m_issues.size())));
        setToolTip(tr("Settings in use: %1").arg(QDir::toNativeSeparators(m_path)));
    }
}

void SettingsStatus::showProblems()
{
    if (m_issues.isEmpty())
        return;
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("SettingsProblems"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Problems in %1").arg(QFileInfo(m_path).fileName()));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(tr("Dropvane reads these as written; correct them in the "
                                    "settings file to have them do what you meant."),
                                 dialog));
    auto *text = new QPlainTextEdit(dialog);
    text->setReadOnly(true);
    // Long lines wrap rather than scroll sideways.
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QStringList lines;
    for (const SettingsIssue &issue : std::as_const(m_issues))
        lines.append(settingsIssueLine(QDir::toNativeSeparators(m_path), issue));
    text->setPlainText(lines.join(QLatin1Char('\n')));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->resize(720, 320);
    dialog->show();
}
