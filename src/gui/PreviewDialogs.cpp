#include "PreviewDialogs.h"

#include "PreviewDialog.h"

namespace {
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

PreviewDialogs &PreviewDialogs::system()
{
    static SystemPreviewDialogs dialogs;
    return dialogs;
}
