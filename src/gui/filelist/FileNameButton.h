#pragma once

#include <QPushButton>

// The button that shows a file row's name. Its size asks for a name of modest
// length, so that one long name does not widen every row; it shows as much of
// the whole name as its width takes, cut short in the middle, where names of
// a series differ (the start and the end stay).
class FileNameButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // The name as it is, and the file's path for the tooltip; text() keeps what
    // the size is measured on.
    void setName(const QString &name, const QString &path);
    QString name() const { return m_name; }

    // Marks the row of a file that does not exist, as the type box of a row
    // without a command is marked.
    void setMissing(bool missing);
    bool isMissing() const { return m_missing; }
    // Marks the row as a missing file is, with a tooltip of its own (a series
    // with files missing, or with gaps its lines hide); empty text unmarks it.
    void setMark(const QString &toolTip);

    // The name as painted at the button's width now.
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textWidth() const;

    void showToolTip();

    QString m_name;
    QString m_path;
    bool m_missing = false;
    QString m_mark;
};
