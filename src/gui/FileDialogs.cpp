#include "FileDialogs.h"

#include <QFileDialog>

namespace {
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
};
} // namespace

FileDialogs &FileDialogs::system()
{
    static SystemFileDialogs dialogs;
    return dialogs;
}
