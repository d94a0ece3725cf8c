#include "dialogs/Dialogs.h"

#include "dialogs/PreviewDialog.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
class SystemMessageBoxes : public MessageBoxes
{
public:
    void warning(QWidget *parent, const QString &title, const QString &text,
                 Qt::TextFormat format) override
    {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(format);
        box.exec();
    }
};

class SystemFileDialogs : public FileDialogs
{
public:
    QString getOpenFileName(const OpenFileRequest &request) override
    {
        QString selectedFilter = request.selectedFilter;
        return QFileDialog::getOpenFileName(request.parent, request.caption, request.directory,
                                            request.filter,
                                            selectedFilter.isEmpty() ? nullptr : &selectedFilter);
    }

    QStringList getOpenFileNames(const OpenFileRequest &request) override
    {
        QString selectedFilter = request.selectedFilter;
        return QFileDialog::getOpenFileNames(request.parent, request.caption, request.directory,
                                             request.filter,
                                             selectedFilter.isEmpty() ? nullptr : &selectedFilter);
    }

    QString getSaveFileName(const SaveFileRequest &request) override
    {
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.suggestedPath,
                                            request.filter);
    }

    QString getExistingDirectory(const OpenFileRequest &request) override
    {
        return QFileDialog::getExistingDirectory(request.parent, request.caption,
                                                 request.directory);
    }
};

class SystemPreviewDialogs : public PreviewDialogs
{
public:
    void show(QWidget *parent, const HandOffPreview &preview) override
    {
        PreviewDialog dialog(preview, parent);
        dialog.exec();
    }
};
} // namespace

MessageBoxes &MessageBoxes::system()
{
    static SystemMessageBoxes boxes;
    return boxes;
}

FileDialogs &FileDialogs::system()
{
    static SystemFileDialogs dialogs;
    return dialogs;
}

PreviewDialogs &PreviewDialogs::system()
{
    static SystemPreviewDialogs dialogs;
    return dialogs;
}
