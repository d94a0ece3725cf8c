#include "window/DialogKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

class DialogKeys : public QObject
{
public:
    DialogKeys(QWidget *window, QPushButton *ok, QPushButton *cancel,
               std::function<bool()> okApplies)
        : QObject(window), m_window(window), m_ok(ok), m_cancel(cancel),
          m_okApplies(std::move(okApplies))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                button && !button->isCheckable() && m_window->isAncestorOf(button) &&
                button->isEnabled()) {
                button->click();
            } else if (m_ok && m_ok->isEnabled() && m_okApplies()) {
                m_ok->click();
            }
            return true;
        case Qt::Key_Escape:
            if (m_cancel)
                m_cancel->click();
            return true;
        default:
            return false;
        }
    }

private:
    QWidget *m_window;
    QPointer<QPushButton> m_ok;
    QPointer<QPushButton> m_cancel;
    std::function<bool()> m_okApplies;
};

} // namespace

void installDialogKeys(QWidget *window, QPushButton *ok, QPushButton *cancel,
                       std::function<bool()> okApplies)
{
    ok->setToolTip(QObject::tr("Hand the files over to the program (Enter)"));
    cancel->setToolTip(QObject::tr("Quit without handing anything over (Escape)"));
    new DialogKeys(window, ok, cancel, std::move(okApplies));
}
