#include "MessageBoxes.h"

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
} // namespace

MessageBoxes &MessageBoxes::system()
{
    static SystemMessageBoxes boxes;
    return boxes;
}
