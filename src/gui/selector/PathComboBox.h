#pragma once

#include <QComboBox>

// A combo box for file paths. Its width does not follow its longest path: it
// shows what fits, elided in the middle so that both the root and the file name
// stay visible, and the whole current path in its tooltip. The open list shows
// whole paths, each with its own tooltip too.
class PathComboBox : public QComboBox
{
    Q_OBJECT

public:
    // Characters the box makes room for, whatever the paths are.
    static constexpr int shownCharacters = 24;

    explicit PathComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void describeItems(int first, int last);
    void describeCurrent();

    mutable QSize m_sizeHint; // depends on the font and the style alone
};

// Text for a tooltip that shows as written, even when it looks like markup.
QString plainToolTip(const QString &text);
