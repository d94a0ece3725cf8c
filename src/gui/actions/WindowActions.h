#pragma once

#include <functional>

class ListEdits;
class QMainWindow;
class QPushButton;
class QWidget;

// The window's actions, made from the core table of actions and keys (object
// name, text, keys), each connected straight to the unit that carries it out:
// the list's commands to edits, Preview to preview. The file list's actions
// form its context menu; Preview is in the menu of OK's button. The drop page's
// buttons trigger the actions of their name.
void addWindowActions(QMainWindow *window, QWidget *fileList, QPushButton *ok, ListEdits *edits,
                      std::function<void()> preview);
