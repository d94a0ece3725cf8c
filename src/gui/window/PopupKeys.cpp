#include "window/PopupKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {
bool isListKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

// The combo box whose open list popup is, or null.
QComboBox *comboOfList(const QWidget *popup)
{
    for (QWidget *parent = popup ? popup->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto *combo = qobject_cast<QComboBox *>(parent))
            return combo;
    }
    return nullptr;
}

class PopupKeys : public QObject
{
public:
    explicit PopupKeys(QWidget *window) : QObject(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Every event of the application passes here: all but two kinds leave at once.
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        QWidget *popup = QApplication::activePopupWidget();
        if (type == QEvent::ShortcutOverride) {
            // Asked again once the list has closed, it is still the list's key.
            if (popup && isListKey(key->key()))
                m_takenByList = key->key();
            return false;
        }
        const int taken = m_takenByList;
        m_takenByList = 0;
        // The list took the key and closed: its press is not the window's.
        if (taken != 0 && key->key() == taken && !popup)
            return true;
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (QComboBox *combo = comboOfList(popup)) {
                // Picked as Return picks it, with the box's own signals.
                QKeyEvent pick(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(combo->view(), &pick);
                return true;
            }
        }
        return false;
    }

private:
    int m_takenByList = 0; // the key an open list took at its shortcut check
};
} // namespace

void keepKeysInOpenLists(QWidget *window)
{
    new PopupKeys(window);
}
