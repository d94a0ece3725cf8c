#include "MessageBoxes.h"

#include <QMessageBox>

namespace {
class SystemMessageBoxes : public MessageBoxes
{
public:
    int exec(QMessageBox &box) override { return box.exec(); }
};
} // namespace

MessageBoxes &MessageBoxes::system()
{
    static SystemMessageBoxes boxes;
    return boxes;
}
