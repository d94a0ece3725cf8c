#include "Questions.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {
class SystemQuestions : public Questions
{
public:
    int ask(QWidget *parent, const QString &title, const QString &text,
            const QStringList &buttons) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        // A file name is never read as markup.
        box.setTextFormat(Qt::PlainText);
        QList<QPushButton *> pushed;
        for (int i = 0; i < buttons.size(); ++i)
            pushed.append(box.addButton(buttons.at(i), i + 1 == buttons.size()
                                                           ? QMessageBox::RejectRole
                                                           : QMessageBox::AcceptRole));
        if (pushed.isEmpty())
            return -1;
        box.setDefaultButton(pushed.first());
        box.setEscapeButton(pushed.last());
        box.exec();
        const auto chosen = std::find(pushed.cbegin(), pushed.cend(), box.clickedButton());
        return chosen == pushed.cend() ? int(pushed.size()) - 1 : int(chosen - pushed.cbegin());
    }
};
} // namespace

Questions &Questions::system()
{
    static SystemQuestions questions;
    return questions;
}
