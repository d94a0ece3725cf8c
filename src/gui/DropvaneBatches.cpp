// The window's part in batches worth keeping: what BatchActions needs of its
// rows, its selector and its status line.
#include "BatchActions.h"
#include "Dropvane.h"
#include "SelectorRows.h"
#include "batch/SettleRule.h"
#include "handoff/HandOff.h"
#include "recent/ProfileLabel.h"
#include "recent/RecentRows.h"
#include "recent/SelectorBoxes.h"
#include "ui_Dropvane.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QStatusBar>

namespace {
// How long the status line says what opening or saving a batch found.
constexpr int batchNewsShownMs = 30000;
} // namespace

void Dropvane::setUpBatchActions()
{
    BatchWindow hooks;
    hooks.rows = [this] { return fileSnapshots(true); };
    hooks.replaceRows = [this](const QList<FileSnapshot> &rows) {
        showFileListPage();
        replaceRows(rows);
    };
    hooks.settings = [this] {
        Settings settings;
        settings.fileTypeNames = fileTypeNames;
        settings.profiles = profiles;
        return settings;
    };
    hooks.profile = [this] { return workingProfileIndex(profiles, currentProfile, hostedMode); };
    hooks.executable = [this] { return hostedMode ? QString() : chosenExecutable(); };
    hooks.choose = [this](int profile, const QString &executable) {
        if (hostedMode || profile < 0)
            return QString();
        if (auto *radio =
                qobject_cast<QRadioButton *>(selectorWidget(ui->MF_QGL_ExeLists, profile, 0)))
            radio->click();
        QString note;
        // The batch's program comes first in its row, but only one the user chose
        // for the profile before: a batch from elsewhere chooses no program.
        if (!executable.isEmpty() && chosenExecutable() != executable) {
            if (recentExecutablesOfRow(recentExecutables, profile, profileNames())
                    .contains(executable)) {
                if (const auto change =
                        rememberExecutable(recentExecutables, currentProfileLabel, executable))
                    saveRecentExecutables(*change);
            } else {
                note = QStringLiteral("The batch names the program %1, which is not remembered "
                                      "for profile \"%2\": choose it with Browse.. to use it.")
                           .arg(QDir::toNativeSeparators(executable), profiles.at(profile).name);
            }
        }
        updateAcceptButton();
        return note;
    };
    hooks.tell = [this](const QString &text) { statusBar()->showMessage(text, batchNewsShownMs); };
    hooks.startFolder = [this] { return lastDir; };
    // The window's state file, as the remembered profile and place have it.
    const QString stateFile = sessionDir + QStringLiteral("Dropvane.ini");
    batchActions = new BatchActions(this, std::move(hooks), stateFile, settingsPath,
                                    settleSecondsOf(stateFile));
    batchActions->addActionsTo(ui->MF_QSA_FileList);
}

bool Dropvane::openBatchFile(const QString &path, int settleSeconds)
{
    return batchActions && batchActions->openBatchFile(path, settleSeconds);
}
