#include "dialogs/PreviewDialog.h"
#include "ui_PreviewDialog.h"

#include "dialogs/Dialogs.h"
#include "system/FileError.h"

#include <QAbstractListModel>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {
// The lines, each file's after a row naming the file. Rows are made when the
// view asks for them, so that tens of thousands of lines open at once: file g's
// row comes before its first line, so it is row firstLine + g.
class LinesModel : public QAbstractListModel
{
public:
    LinesModel(const HandOffPreview &preview, QObject *parent)
        : QAbstractListModel(parent), m_preview(preview),
          m_numberWidth(int(QString::number(preview.lines.size()).size()))
    {}

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_preview.groups.size() + m_preview.lines.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::FontRole))
            return QVariant();
        const int row = index.row();
        // The last file whose row is at or before this one.
        const QList<HandOffPreview::Group> &groups = m_preview.groups;
        int low = 0;
        int high = int(groups.size());
        while (low < high) {
            const int middle = (low + high) / 2;
            if (groups.at(middle).firstLine + middle <= row)
                low = middle + 1;
            else
                high = middle;
        }
        const int g = low - 1;
        if (g < 0)
            return QVariant();
        const HandOffPreview::Group &group = groups.at(g);
        const int line = row - g - 1;
        const bool fileRow = line < group.firstLine;
        if (role == Qt::FontRole) {
            if (!fileRow)
                return QVariant();
            QFont bold = m_font;
            bold.setBold(true);
            return bold;
        }
        if (fileRow) {
            // In one pass: a name may hold "%3" itself.
            return QStringLiteral("Row %1: %2 (%3 %4)")
                .arg(QString::number(group.row + 1), visibleText(group.filePath),
                     QString::number(group.lineCount),
                     group.lineCount == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
        }
        return QStringLiteral("%1  %2")
            .arg(line + 1, m_numberWidth)
            .arg(visibleText(m_preview.lines.at(line)));
    }

    void setFont(const QFont &font) { m_font = font; }

private:
    const HandOffPreview m_preview; // a copy shares the lines with the dialog's
    int m_numberWidth;
    QFont m_font;
};
} // namespace

PreviewDialog::PreviewDialog(const HandOffPreview &preview, QWidget *parent)
    : QDialog(parent), m_preview(preview), ui(new Ui::PreviewDialog)
{
    ui->setupUi(this);
    setWindowTitle(m_preview.profileLabel.isEmpty()
                       ? QStringLiteral("Preview")
                       : QStringLiteral("Preview: ") + m_preview.profileLabel);
    showWarning();
    showPlan();
    ui->PV_QL_Counts->setText(previewCountsText(m_preview));

    const bool anyLines = !m_preview.lines.isEmpty();
    ui->PV_QL_LinesCaption->setVisible(anyLines);
    ui->PV_QTV_Lines->setVisible(anyLines);
    // Commands read best with their columns lined up.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ui->PV_QTV_Lines->setFont(fixed);
    auto *model = new LinesModel(m_preview, this);
    model->setFont(fixed);
    ui->PV_QTV_Lines->setModel(model);
    if (anyLines)
        ui->PV_QTV_Lines->setFocus();
    // The file OK's warning is about comes into view, chosen.
    for (int g = 0; g < m_preview.groups.size() && m_preview.warning.row >= 0; ++g) {
        if (m_preview.groups.at(g).row == m_preview.warning.row) {
            const QModelIndex fileRow = model->index(m_preview.groups.at(g).firstLine + g);
            ui->PV_QTV_Lines->setCurrentIndex(fileRow);
            ui->PV_QTV_Lines->scrollTo(fileRow);
            break;
        }
    }
    ui->PV_QPB_Copy->setEnabled(anyLines);
    ui->PV_QPB_SaveAs->setEnabled(anyLines);
    connect(ui->PV_QPB_Copy, &QPushButton::clicked, this, &PreviewDialog::copyLines);
    connect(ui->PV_QPB_SaveAs, &QPushButton::clicked, this, &PreviewDialog::saveLines);
    fitToScreen();
}

PreviewDialog::~PreviewDialog()
{
    delete ui;
}

void PreviewDialog::showWarning()
{
    HandOffWarning warning = m_preview.warning;
    const bool ready = m_preview.outcome == HandOffPlan::Outcome::Ready;
    // What stops nothing is said in the same place, tinted as a missing file is.
    const QString note = ready ? previewNotesText(m_preview) : QString();
    if (ready)
        warning = {QStringLiteral("Before OK"), note, Qt::PlainText, -1};
    const bool shown = !ready || !note.isEmpty();
    ui->PV_QF_Warning->setVisible(shown);
    if (!shown)
        return;
    // Marked like the message box OK would show, so that it cannot be missed.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->PV_QL_WarningIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    QFont bold = ui->PV_QL_WarningTitle->font();
    bold.setBold(true);
    ui->PV_QL_WarningTitle->setFont(bold);
    ui->PV_QL_WarningTitle->setText(warning.title);
    ui->PV_QL_WarningTitle->setVisible(!warning.title.isEmpty());
    ui->PV_QL_WarningText->setTextFormat(warning.format);
    ui->PV_QL_WarningText->setText(warning.text);
    ui->PV_QF_Warning->setStyleSheet(
        ready
            ? QStringLiteral("#PV_QF_Warning { background: #fff3d6; border: 1px solid #ffaa00; }")
            : QStringLiteral("#PV_QF_Warning { background: #fdecea; border: 1px solid #aa0000; }"));
}

void PreviewDialog::showPlan()
{
    QFormLayout *form = ui->PV_QFL_Plan;
    const bool ready = m_preview.outcome == HandOffPlan::Outcome::Ready;
    const bool starts = ready && m_preview.way != HandOffWay::StandardOutput;
    const bool linesFollow = starts && m_preview.way == HandOffWay::Arguments;
    form->setRowVisible(ui->PV_QL_Way, ready);
    form->setRowVisible(ui->PV_QLE_Program, starts);
    form->setRowVisible(ui->PV_QLE_Arguments, starts);
    form->setRowVisible(ui->PV_QL_ArgumentsNote, linesFollow);
    form->setRowVisible(ui->PV_QLE_SessionFile, ready && m_preview.way == HandOffWay::SessionFile);
    const QStringList environment = previewEnvironmentText(m_preview);
    form->setRowVisible(ui->PV_QLE_WorkingFolder, starts);
    form->setRowVisible(ui->PV_QL_Environment, starts && !environment.isEmpty());
    if (!ready)
        return;
    ui->PV_QLE_WorkingFolder->setText(visibleText(previewWorkingFolderText(m_preview)));
    QStringList shownChanges;
    for (const QString &change : environment)
        shownChanges.append(visibleText(change));
    ui->PV_QL_Environment->setText(shownChanges.join(QLatin1Char('\n')));
    ui->PV_QL_Way->setText(handOffWayText(m_preview.way));
    ui->PV_QLE_Program->setText(visibleText(m_preview.program));
    ui->PV_QLE_Arguments->setText(visibleText(previewArgumentsText(m_preview)));
    ui->PV_QLE_SessionFile->setText(visibleText(m_preview.sessionFile));
    // Long names stay readable from their start.
    for (QLineEdit *field : {ui->PV_QLE_Program, ui->PV_QLE_Arguments, ui->PV_QLE_SessionFile,
                             ui->PV_QLE_WorkingFolder})
        field->setCursorPosition(0);
    if (linesFollow) {
        ui->PV_QL_ArgumentsNote->setText(
            QStringLiteral("followed by the %1 below, one argument each")
                .arg(m_preview.lines.size() == 1
                         ? QStringLiteral("line")
                         : QStringLiteral("%1 lines").arg(m_preview.lines.size())));
    }
}

// Large enough for long command lines, never larger than the screen; the list
// takes what is left over.
void PreviewDialog::fitToScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size() * 9 / 10;
    QSize wanted = sizeHint();
    if (!m_preview.lines.isEmpty())
        wanted = wanted.expandedTo(QSize(760, 560));
    resize(wanted.boundedTo(available));
}

void PreviewDialog::copyLines()
{
    QGuiApplication::clipboard()->setText(linesText(m_preview.lines));
}

void PreviewDialog::saveLines()
{
    const QString path = Seam<FileDialogs>::current().getSaveFileName(
        {this, QStringLiteral("Save the Lines As.."),
         QDir::homePath() + QStringLiteral("/dropvane-lines.txt"),
         QStringLiteral("Text files (*.txt);;All files (*)")});
    if (path.isEmpty())
        return;
    const WholeFileSave saved = saveWholeFile(path, linesFileContent(m_preview.lines));
    if (!saved.saved) {
        ::showWarning(this, QStringLiteral("Can't Save Lines"),
                      cantWriteText(QDir::toNativeSeparators(path), saved.error));
    }
}
