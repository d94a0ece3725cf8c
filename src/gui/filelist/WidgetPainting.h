#pragma once

// Before the toolkit paints a widget that changed, it looks through all the
// widget's siblings for opaque ones lying above it. The file list holds seven
// widgets a row in one parent, so a change to many rows at once (a column
// switched, rows made while the window shows) would cost the square of the
// rows. No opaque widget of this window lies under another, so nothing needs
// that search: it is turned off for this process, before the application object
// is made. The programs the tool starts get the environment without it.
void skipSiblingSearchWhenPainting();
