#pragma once

#include <QString>

// A reason as a message takes it in, after a colon or in parentheses: the
// system's words ("No such file or directory"), the XML reader's ("Premature
// end of document.") or ours ("It is not a regular file."), without the full
// stop that some of them close with, so that the message's own punctuation is
// its only sentence end. Every message built from a reason takes it through
// here.
QString reasonClause(const QString &reason);
