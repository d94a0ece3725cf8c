#pragma once

#include "handoff/HandOffPreview.h"

#include <QDialog>

namespace Ui {
class PreviewDialog;
}

// Shows, read only, what OK would do now: the way, the program and its
// arguments, the session file, the counts, the lines by file, or the warning OK
// would raise instead. The lines can be copied or saved to a file.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewDialog(const HandOffPreview &preview, QWidget *parent = nullptr);
    ~PreviewDialog() override;

private slots:
    void copyLines();
    void saveLines();

private:
    void showWarning();
    void showPlan();
    void fitToScreen();

    HandOffPreview m_preview;
    Ui::PreviewDialog *ui = nullptr;
};
